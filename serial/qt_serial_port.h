#pragma once

// The console's serial port on QSerialPort. Polled: every getter moves pending bytes in and
// out itself, so reading and writing progress even when the caller lets the event loop run
// only now and then.
//
// A device that fails while open (USB adapter pulled out, the far side of a pseudo-terminal
// closed) is closed at once; its failure text is kept for whoever asks first: TakeFailure(),
// or the next Input / Output / OutBufferCount, which throws it once. Bytes that had arrived
// before the failure are still handed out by InBufferCount / Input.

#include <memory>
#include <string>

#include "protocol/port_settings.h"
#include "seams/serial_port.h"
#include "serial/port_resolver.h"

class QSerialPort;

namespace zb {

class QtSerialPort : public SerialPort {
  public:
    explicit QtSerialPort(PortResolver& resolver);
    ~QtSerialPort() override;
    QtSerialPort(const QtSerialPort&) = delete;
    QtSerialPort& operator=(const QtSerialPort&) = delete;

    int CommPort() const override { return commPort_; }
    void SetCommPort(int number) override;
    std::string Settings() const override { return settings_.NormalForm(); }
    void SetSettings(const std::string& text) override;
    bool PortOpen() const override;
    void SetPortOpen(bool open) override;
    int Handshaking() const override { return handshaking_; }
    void SetHandshaking(int mode) override;
    void SetInputLen(int length) override;
    int InBufferCount() override;
    std::string Input() override;
    void Output(const std::string& frame) override;
    int OutBufferCount() override;
    void SetDTREnable(bool high) override;

    // The text of a failure that closed the port by itself, and forgets it; "" when none.
    std::string TakeFailure() override;

    static constexpr int kHighestNumber = 255;

  private:
    std::string Name() const;  // "porta COM3 (/dev/ttyUSB0)"
    [[noreturn]] void Refuse(const std::string& why) const;
    [[noreturn]] void ThrowPendingOrClosed();
    void Pump();
    void CloseFailedDevice();
    bool ApplySettings(const PortSettings& settings);
    bool ApplyHandshaking(int mode);
    bool OpenWithRetries();
    void OpenDevice();

    PortResolver& resolver_;
    std::unique_ptr<QSerialPort> port_;
    std::string device_;  // the device of the open port
    int commPort_ = 1;
    PortSettings settings_{};
    int handshaking_ = 0;
    int inputLen_ = 0;
    bool dtr_ = false;
    bool failed_ = false;   // the device reported a failure not handled yet
    std::string failure_;   // text of the failure that closed the port
    std::string leftover_;  // bytes received before that failure
};

}  // namespace zb
