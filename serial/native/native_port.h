#pragma once

// What QSerialPort does not offer, done on the port's native handle (a file descriptor on Unix,
// a HANDLE on Windows). Every function is defined for every platform, each platform's code
// inside its body, so a platform left out fails to compile rather than to link.

#include <cstdint>
#include <string>

#include "protocol/port_settings.h"

namespace zb::native {

// QSerialPort::Handle: no Qt here, so that the Windows check can build and run this without it.
#ifdef _WIN32
using Handle = void*;  // HANDLE
#else
using Handle = int;  // file descriptor
#endif

// Sets flow control 0 none, 1 XON/XOFF, 2 RTS/CTS, 3 both on an open port. False when the
// device or the platform refuses (where the platform has no native way, only mode 3 fails).
// QSerialPort's own setters may undo mode 3: call this after them.
bool SetFlow(Handle handle, int mode);
// Whether the platform can do mode 3 at all.
bool CanFlowBoth();

// Whether the device really runs with the data bits, parity and stop bits of `settings`: some
// devices (a pseudo-terminal) take any settings and keep their own.
bool FramingInForce(Handle handle, const PortSettings& settings);

// Bytes the driver still holds for sending (not counting QSerialPort's own buffer).
std::int64_t DriverOutQueue(Handle handle);

enum class Input { Nothing, Data, HungUp };
// Looks, without waiting, whether the device has bytes to read or has hung up.
Input PollInput(Handle handle);

// Whether the current user may read and write the device.
bool Accessible(const std::string& device);

}  // namespace zb::native
