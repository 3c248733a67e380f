// The native port functions on a real device, read back through the operating system's own
// view of the line. On Unix the device is a pseudo-terminal opened here. On Windows it is the
// COM port named by ZB_TEST_COM_PORT: the Windows check maps a pseudo-terminal to one under Wine,
// whose serial layer turns the device control block into the terminal's settings.

#include "serial/native/native_port.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#if defined(__APPLE__)
#include <util.h>
#else
#include <pty.h>
#endif
#include <termios.h>
#include <unistd.h>
#endif

namespace zb::native {
namespace {

// What the operating system says the line does.
struct LineFlow {
    bool xonOut = false;  // stops sending on XOFF
    bool xonIn = false;   // sends XOFF when its buffer fills
    bool ctsOut = false;  // sends only while CTS is up
};

class Device {
  public:
    Device() {
#ifdef _WIN32
        const char* name = std::getenv("ZB_TEST_COM_PORT");
        if (!name || !*name) {
            missing_ = "no COM port named in ZB_TEST_COM_PORT";
            return;
        }
        handle_ =
            ::CreateFileA((std::string("\\\\.\\") + name).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                          nullptr, OPEN_EXISTING, 0, nullptr);
        if (handle_ == INVALID_HANDLE_VALUE) {
            handle_ = nullptr;
            missing_ = std::string("cannot open ") + name;
        }
#else
        if (::openpty(&master_, &handle_, nullptr, nullptr, nullptr) != 0) {
            handle_ = -1;
            missing_ = "no pseudo-terminal";
        }
#endif
    }
    ~Device() {
#ifdef _WIN32
        if (handle_) ::CloseHandle(handle_);
#else
        if (handle_ >= 0) ::close(handle_);
        if (master_ >= 0) ::close(master_);
#endif
    }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Empty when the device is open.
    const std::string& Missing() const {
        return missing_;
    }
    Handle handle() const {
        return handle_;
    }

    LineFlow Flow() const {
#ifdef _WIN32
        DCB dcb{};
        dcb.DCBlength = sizeof dcb;
        EXPECT_TRUE(::GetCommState(handle_, &dcb));
        return {dcb.fOutX != 0, dcb.fInX != 0, dcb.fOutxCtsFlow != 0};
#else
        termios tio{};
        EXPECT_EQ(::tcgetattr(handle_, &tio), 0);
        return {(tio.c_iflag & IXON) != 0, (tio.c_iflag & IXOFF) != 0,
                (tio.c_cflag & CRTSCTS) != 0};
#endif
    }

    // Asks the device for a framing, as QSerialPort would; the device may keep its own.
    void AskFraming(int dataBits, bool evenParity, bool twoStopBits) {
#ifdef _WIN32
        DCB dcb{};
        dcb.DCBlength = sizeof dcb;
        ASSERT_TRUE(::GetCommState(handle_, &dcb));
        dcb.ByteSize = static_cast<BYTE>(dataBits);
        dcb.fParity = evenParity;
        dcb.Parity = evenParity ? EVENPARITY : NOPARITY;
        dcb.StopBits = twoStopBits ? TWOSTOPBITS : ONESTOPBIT;
        ASSERT_TRUE(::SetCommState(handle_, &dcb));
#else
        termios tio{};
        ASSERT_EQ(::tcgetattr(handle_, &tio), 0);
        tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB);
        tio.c_cflag |= dataBits == 7 ? CS7 : CS8;
        if (evenParity) tio.c_cflag |= PARENB;
        if (twoStopBits) tio.c_cflag |= CSTOPB;
        ASSERT_EQ(::tcsetattr(handle_, TCSANOW, &tio), 0);
#endif
    }

  private:
    std::string missing_;
#ifdef _WIN32
    Handle handle_ = nullptr;
#else
    Handle handle_ = -1;
    int master_ = -1;
#endif
};

PortSettings Framing(int dataBits, char parity, const char* stopBits) {
    PortSettings s;
    s.dataBits = dataBits;
    s.parity = parity;
    s.stopBits = stopBits;
    return s;
}

TEST(NativePort, EachFlowModeReachesTheLineAndLeavesNothingOfTheModeBefore) {
    Device device;
    if (!device.Missing().empty()) GTEST_SKIP() << device.Missing();
    ASSERT_TRUE(CanFlowBoth());
    struct Case {
        int mode;
        bool xon;
        bool cts;
    };
    // 3 first and last: each other mode must take back what 3 set.
    const Case cases[] = {{3, true, true},  {0, false, false}, {3, true, true},  {1, true, false},
                          {2, false, true}, {3, true, true},   {0, false, false}};
    for (const Case& c : cases) {
        ASSERT_TRUE(SetFlow(device.handle(), c.mode)) << c.mode;
        const LineFlow flow = device.Flow();
        EXPECT_EQ(flow.xonOut, c.xon) << "mode " << c.mode;
        EXPECT_EQ(flow.xonIn, c.xon) << "mode " << c.mode;
        EXPECT_EQ(flow.ctsOut, c.cts) << "mode " << c.mode;
    }
}

// A pseudo-terminal takes any framing and keeps 8 data bits without parity; stop bits it keeps as
// asked. FramingInForce must compare with what the device holds, field by field.
TEST(NativePort, FramingInForceComparesEachFieldWithWhatTheDeviceHolds) {
    Device device;
    if (!device.Missing().empty()) GTEST_SKIP() << device.Missing();
    device.AskFraming(7, true, true);
    EXPECT_TRUE(FramingInForce(device.handle(), Framing(8, 'n', "2")));
    EXPECT_FALSE(FramingInForce(device.handle(), Framing(7, 'e', "2")));
    EXPECT_FALSE(FramingInForce(device.handle(), Framing(7, 'n', "2")));
    EXPECT_FALSE(FramingInForce(device.handle(), Framing(8, 'e', "2")));
    EXPECT_FALSE(FramingInForce(device.handle(), Framing(8, 'n', "1")));
    device.AskFraming(8, false, false);
    EXPECT_TRUE(FramingInForce(device.handle(), Framing(8, 'n', "1")));
    EXPECT_FALSE(FramingInForce(device.handle(), Framing(8, 'n', "2")));
    EXPECT_FALSE(FramingInForce(device.handle(), Framing(8, 'o', "1")));
}

}  // namespace
}  // namespace zb::native
