#pragma once

// What QSerialPort does not offer, done on the port's native handle.

#include <QtGlobal>
#include <string>

namespace zb::native {

// Sets flow control 0 none, 1 XON/XOFF, 2 RTS/CTS, 3 both on an open port. False when the
// device or the platform refuses (where the platform has no native way, only mode 3 fails).
bool SetFlow(qintptr handle, int mode);
// Whether the platform can do mode 3 at all.
bool CanFlowBoth();

// Whether the device really runs with these data bits, parity letter and stop bits: some
// devices (a pseudo-terminal) take any settings and keep their own. True where the platform
// cannot tell.
bool FramingInForce(qintptr handle, int dataBits, char parity, bool twoStopBits);

// Bytes the driver still holds for sending (not counting QSerialPort's own buffer).
qint64 DriverOutQueue(qintptr handle);

enum class Input { Nothing, Data, HungUp };
// Looks, without waiting, whether the device has bytes to read or has hung up.
Input PollInput(qintptr handle);

// Whether the current user may read and write the device.
bool Accessible(const std::string& device);

}  // namespace zb::native
