#pragma once

// The console's port on whatever device its number stands for: a local serial device
// (QtSerialPort) or a network address tcp://HOST:PORT (TcpSerialPort), picked each time the
// port opens. Both keep the number, the settings text and the flow control, so either takes
// over with the same values; the local port judges them first, so a network port takes
// exactly what a local one takes.

#include <string>

#include "seams/serial_port.h"
#include "serial/port_resolver.h"
#include "serial/qt_serial_port.h"
#include "serial/tcp_port.h"

namespace zb {

class DevicePort : public SerialPort {
  public:
    explicit DevicePort(PortResolver& resolver, int connectWaitMs = TcpSerialPort::kConnectWaitMs);

    int CommPort() const override { return local_.CommPort(); }
    void SetCommPort(int number) override;
    std::string Settings() const override { return local_.Settings(); }
    void SetSettings(const std::string& text) override;
    bool PortOpen() const override { return active_->PortOpen(); }
    void SetPortOpen(bool open) override;
    int Handshaking() const override { return local_.Handshaking(); }
    void SetHandshaking(int mode) override;
    void SetInputLen(int length) override;
    int InBufferCount() override { return active_->InBufferCount(); }
    std::string Input() override { return active_->Input(); }
    void Output(const std::string& frame) override { active_->Output(frame); }
    int OutBufferCount() override { return active_->OutBufferCount(); }
    void SetDTREnable(bool high) override;
    std::string TakeFailure() override { return active_->TakeFailure(); }

  private:
    SerialPort& Other() { return active_ == &local_ ? static_cast<SerialPort&>(network_) : local_; }

    PortResolver& resolver_;
    QtSerialPort local_;
    TcpSerialPort network_;
    SerialPort* active_ = &local_;  // the one that opened last: it holds the traffic
};

}  // namespace zb
