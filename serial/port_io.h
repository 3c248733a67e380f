#pragma once

// What the console's port backends (QSerialPort, TCP) share: the name a failure text starts
// with, the 16-bit counts the console reads, and how one Input takes its bytes.

#include <QIODevice>
#include <algorithm>
#include <string>

namespace zb::port_io {

// "porta COM3 (/dev/ttyUSB0)", "porta COM3 (tcp://127.0.0.1:4001)"; "porta COM3" without a
// device.
inline std::string PortLabel(int number, const std::string& device) {
    std::string name = "porta COM" + std::to_string(number);
    return device.empty() ? name : name + " (" + device + ")";
}

// A count as the console reads it: 16-bit.
inline int Count(qint64 count) {
    return static_cast<int>(std::clamp<qint64>(count, 0, 65535));
}

// One Input's bytes: `inputLen` at most, everything when it is 0.
inline std::string TakeHeld(std::string& held, int inputLen) {
    const std::size_t n = inputLen > 0 ? std::min<std::size_t>(inputLen, held.size()) : held.size();
    std::string bytes = held.substr(0, n);
    held.erase(0, n);
    return bytes;
}

inline std::string TakeWaiting(QIODevice& device, int inputLen) {
    const QByteArray bytes = inputLen > 0 ? device.read(inputLen) : device.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace zb::port_io
