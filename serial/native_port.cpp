#include "serial/native_port.h"

#ifdef Q_OS_UNIX
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace zb::native {

#if defined(Q_OS_UNIX) && defined(CRTSCTS)

bool CanFlowBoth() {
    return true;
}

bool SetFlow(qintptr handle, int mode) {
    termios tio{};
    if (::tcgetattr(static_cast<int>(handle), &tio) != 0) return false;
    const bool soft = mode == 1 || mode == 3;
    const bool hard = mode == 2 || mode == 3;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    if (soft) tio.c_iflag |= IXON | IXOFF;
    tio.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
    if (hard) tio.c_cflag |= CRTSCTS;
    return ::tcsetattr(static_cast<int>(handle), TCSANOW, &tio) == 0;
}

#else

bool CanFlowBoth() {
    return false;
}

bool SetFlow(qintptr, int mode) {
    return mode != 3;
}

#endif

#ifdef Q_OS_UNIX

bool FramingInForce(qintptr handle, int dataBits, char parity, bool twoStopBits) {
    termios tio{};
    if (::tcgetattr(static_cast<int>(handle), &tio) != 0) return false;
    const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    if (dataBits < 5 || dataBits > 8 || (tio.c_cflag & CSIZE) != sizes[dataBits - 5]) return false;
    if (((tio.c_cflag & CSTOPB) != 0) != twoStopBits) return false;
    if (((tio.c_cflag & PARENB) != 0) != (parity != 'n')) return false;
    if (parity == 'e' || parity == 'o') return ((tio.c_cflag & PARODD) != 0) == (parity == 'o');
    return true;
}

qint64 DriverOutQueue(qintptr handle) {
    int queued = 0;
    if (::ioctl(static_cast<int>(handle), TIOCOUTQ, &queued) != 0) return 0;
    return queued;
}

Input PollInput(qintptr handle) {
    pollfd p{static_cast<int>(handle), POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) return Input::Nothing;
    if (p.revents & POLLIN) return Input::Data;
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) return Input::HungUp;
    return Input::Nothing;
}

bool Accessible(const std::string& device) {
    return ::access(device.c_str(), R_OK | W_OK) == 0;
}

#else

qint64 DriverOutQueue(qintptr) {
    return 0;
}
Input PollInput(qintptr) {
    return Input::Data;
}
bool Accessible(const std::string&) {
    return true;
}

#endif

}  // namespace zb::native
