#include "serial/native/native_port.h"

#if defined(_WIN32)
#include <windows.h>
#elif defined(__unix__) || defined(__APPLE__)
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#else
#error "native serial port functions: no implementation for this platform"
#endif

namespace zb::native {
namespace {

bool SoftFlow(int mode) {
    return mode == 1 || mode == 3;
}
bool HardFlow(int mode) {
    return mode == 2 || mode == 3;
}

#ifdef _WIN32
bool ReadDcb(Handle handle, DCB& dcb) {
    dcb = DCB{};
    dcb.DCBlength = sizeof dcb;
    return ::GetCommState(handle, &dcb) != 0;
}
#endif

}  // namespace

bool CanFlowBoth() {
#if defined(_WIN32) || defined(CRTSCTS)
    return true;
#else
    return false;
#endif
}

bool SetFlow(Handle handle, int mode) {
#if defined(_WIN32)
    // The device control block holds both kinds of flow control side by side.
    DCB dcb;
    if (!ReadDcb(handle, dcb)) return false;
    dcb.fOutX = dcb.fInX = SoftFlow(mode) ? TRUE : FALSE;
    dcb.fOutxCtsFlow = HardFlow(mode) ? TRUE : FALSE;
    if (HardFlow(mode))
        dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
    else if (dcb.fRtsControl == RTS_CONTROL_HANDSHAKE)
        dcb.fRtsControl = RTS_CONTROL_DISABLE;  // as QSerialPort leaves it without RTS/CTS
    return ::SetCommState(handle, &dcb) != 0;
#elif defined(CRTSCTS)
    termios tio{};
    if (::tcgetattr(handle, &tio) != 0) return false;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    if (SoftFlow(mode)) tio.c_iflag |= IXON | IXOFF;
    tio.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
    if (HardFlow(mode)) tio.c_cflag |= CRTSCTS;
    return ::tcsetattr(handle, TCSANOW, &tio) == 0;
#else
    // Without a native way QSerialPort's own setting stands; only both at once is out of reach.
    (void)handle;
    return mode != 3;
#endif
}

bool FramingInForce(Handle handle, const PortSettings& settings) {
#if defined(_WIN32)
    DCB dcb;
    if (!ReadDcb(handle, dcb)) return false;
    struct ParityCode {
        char letter;
        BYTE code;
    };
    constexpr ParityCode kParities[] = {{'n', NOPARITY},
                                        {'o', ODDPARITY},
                                        {'e', EVENPARITY},
                                        {'m', MARKPARITY},
                                        {'s', SPACEPARITY}};
    bool parityOk = false;
    for (const ParityCode& p : kParities)
        if (p.letter == settings.parity) parityOk = dcb.Parity == p.code;
    const BYTE stop = settings.stopBits == "2"     ? TWOSTOPBITS
                      : settings.stopBits == "1.5" ? ONE5STOPBITS
                                                   : ONESTOPBIT;
    return parityOk && dcb.ByteSize == settings.dataBits && dcb.StopBits == stop;
#else
    termios tio{};
    if (::tcgetattr(handle, &tio) != 0) return false;
    const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    const int dataBits = settings.dataBits;
    if (dataBits < 5 || dataBits > 8 || (tio.c_cflag & CSIZE) != sizes[dataBits - 5]) return false;
    if (((tio.c_cflag & CSTOPB) != 0) != (settings.stopBits == "2")) return false;
    const char parity = settings.parity;
    if (((tio.c_cflag & PARENB) != 0) != (parity != 'n')) return false;
    if (parity == 'e' || parity == 'o') return ((tio.c_cflag & PARODD) != 0) == (parity == 'o');
    return true;
#endif
}

std::int64_t DriverOutQueue(Handle handle) {
#if defined(_WIN32)
    // Also clears the device's error flags; QSerialPort then reports a line error it meets
    // later as an unknown one, which the console ignores either way.
    COMSTAT status{};
    DWORD errors = 0;
    if (!::ClearCommError(handle, &errors, &status)) return 0;
    return status.cbOutQue;
#else
    int queued = 0;
    if (::ioctl(handle, TIOCOUTQ, &queued) != 0) return 0;
    return queued;
#endif
}

Input PollInput(Handle handle) {
#if defined(_WIN32)
    // QSerialPort's overlapped reads notice a device that has gone; let it look for bytes.
    (void)handle;
    return Input::Data;
#else
    pollfd p{handle, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) return Input::Nothing;
    if (p.revents & POLLIN) return Input::Data;
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) return Input::HungUp;
    return Input::Nothing;
#endif
}

bool Accessible(const std::string& device) {
#if defined(_WIN32)
    // A COM port has no access rights of its own: refused access means another program has it.
    (void)device;
    return true;
#else
    return ::access(device.c_str(), R_OK | W_OK) == 0;
#endif
}

}  // namespace zb::native
