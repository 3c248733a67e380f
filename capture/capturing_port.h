#pragma once

// A serial port that records what crosses it in a capture: every piece Input() returns, as it
// came, and every frame Output() has taken. Everything else passes straight through.

#include <functional>
#include <string>

#include "capture/capture_file.h"
#include "seams/clock.h"
#include "seams/serial_port.h"

namespace zb {

class CapturingPort : public SerialPort {
  public:
    // `device` names the device of a port number, for the header. The header is written when
    // the port first opens, with the device and settings it opened with; a writer that is not
    // open records nothing.
    CapturingPort(SerialPort& port, CaptureWriter& writer, Clock& clock,
                  std::function<std::string(int commPort)> device);

    int CommPort() const override { return port_.CommPort(); }
    void SetCommPort(int number) override { port_.SetCommPort(number); }
    std::string Settings() const override { return port_.Settings(); }
    void SetSettings(const std::string& text) override { port_.SetSettings(text); }
    bool PortOpen() const override { return port_.PortOpen(); }
    void SetPortOpen(bool open) override;
    int Handshaking() const override { return port_.Handshaking(); }
    void SetHandshaking(int mode) override { port_.SetHandshaking(mode); }
    void SetInputLen(int length) override { port_.SetInputLen(length); }
    int InBufferCount() override { return port_.InBufferCount(); }
    std::string Input() override;
    void Output(const std::string& frame) override;
    int OutBufferCount() override { return port_.OutBufferCount(); }
    void SetDTREnable(bool high) override { port_.SetDTREnable(high); }
    std::string TakeFailure() override { return port_.TakeFailure(); }

  private:
    SerialPort& port_;
    CaptureWriter& writer_;
    Clock& clock_;
    std::function<std::string(int)> device_;
};

}  // namespace zb
