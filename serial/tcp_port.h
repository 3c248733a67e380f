#pragma once

// The console's serial port on a network address, tcp://HOST:PORT: a serial device server in
// raw TCP mode, or anything that passes the decoder's bytes over one TCP connection.
//
// Opening connects, waiting at most the connect wait; the event loop runs meanwhile (timers
// and painting go on, the operator's input waits), so the window never freezes. Polled like
// the local port: every getter moves pending bytes in and out itself, without waiting.
//
// The device server sets the serial line itself: the settings text and the flow control are
// kept and reported as for a local port but go nowhere. There is no DTR line to drive.
//
// A connection the far side closes or resets is a device that went away: the port closes,
// keeps its failure text for whoever asks first (TakeFailure(), or the next Input / Output /
// OutBufferCount, which throws it once), and still hands out the bytes that had arrived.

#include <memory>
#include <string>

#include "protocol/port_settings.h"
#include "seams/serial_port.h"
#include "serial/port_resolver.h"

class QTcpSocket;

namespace zb {

class TcpSerialPort : public SerialPort {
  public:
    static constexpr int kConnectWaitMs = 5000;

    explicit TcpSerialPort(PortResolver& resolver, int connectWaitMs = kConnectWaitMs);
    ~TcpSerialPort() override;
    TcpSerialPort(const TcpSerialPort&) = delete;
    TcpSerialPort& operator=(const TcpSerialPort&) = delete;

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
    std::string TakeFailure() override;

  private:
    std::string Name() const;  // "porta COM3 (tcp://127.0.0.1:4001)"
    [[noreturn]] void Refuse(const std::string& why) const;
    [[noreturn]] void ThrowPendingOrClosed();
    void Connect(const std::string& device);
    void Pump();
    void NoticeLoss();

    PortResolver& resolver_;
    int connectWaitMs_;
    std::unique_ptr<QTcpSocket> socket_;
    std::string device_;  // the address of the open port
    int commPort_ = 1;
    PortSettings settings_{};
    int handshaking_ = 0;
    int inputLen_ = 0;
    bool open_ = false;        // connected, and not yet found lost
    bool connecting_ = false;  // inside the connect wait
    std::string failure_;      // text of the loss that closed the port
    std::string leftover_;     // bytes received before that loss
};

}  // namespace zb
