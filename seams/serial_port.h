#pragma once

#include <stdexcept>
#include <string>

namespace zb {

// A write the port refuses (no such port, port in use, a settings text it cannot take, a
// write on a closed port). Carries the text shown to the operator; the property that was
// being written keeps its previous value.
class PortError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The serial port as the console sees it: a set of properties, polled, never evented.
// Every setter either succeeds or throws PortError and leaves the property unchanged.
class SerialPort {
  public:
    virtual ~SerialPort() = default;

    // Port number, 1 = first port. Writable only while the port is closed.
    virtual int CommPort() const = 0;
    virtual void SetCommPort(int number) = 0;

    // "speed,parity,data,stop" read back in normal form: 9600,n,8,1 / 1.5 with a point.
    virtual std::string Settings() const = 0;
    virtual void SetSettings(const std::string& text) = 0;

    // True opens the port with the current number, settings and flow control.
    virtual bool PortOpen() const = 0;
    virtual void SetPortOpen(bool open) = 0;

    // 0 none, 1 XON/XOFF, 2 RTS/CTS, 3 both.
    virtual int Handshaking() const = 0;
    virtual void SetHandshaking(int mode) = 0;

    // 0: Input() returns everything waiting.
    virtual void SetInputLen(int length) = 0;

    // Received bytes waiting; 0, and no failure, while the port is closed.
    virtual int InBufferCount() = 0;
    // All waiting bytes (one char per byte), removed from the port.
    virtual std::string Input() = 0;
    // Queues the frame and returns at once. Needs an open port.
    virtual void Output(const std::string& frame) = 0;
    // Queued bytes not yet sent.
    virtual int OutBufferCount() = 0;

    virtual void SetDTREnable(bool high) = 0;

    // The text of a failure that closed the port by itself (the device went away) since the
    // last call, handed out once; "" when there was none. The window polls it to tell the
    // operator once and to follow the closed port.
    virtual std::string TakeFailure() { return {}; }
};

}  // namespace zb
