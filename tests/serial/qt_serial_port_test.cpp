// QtSerialPort against a real pseudo-terminal. The tests never run the event loop unless they
// say so: the console only polls, and bytes must move all the same.

#include <gtest/gtest.h>

#include <string>

#include "fakes/fakes.h"
#include "seams/port_texts.h"
#include "serial/qt_serial_port.h"
#include "tests/serial/pty.h"
#include "tests/support/hex.h"

namespace zb {
namespace {

using test::Pty;

class QtSerialPortTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        resolver.Override(1, pty.path());
    }
    void Open() {
        port.SetCommPort(1);
        port.SetPortOpen(true);
        ASSERT_TRUE(port.PortOpen());
    }
    std::string Label() const { return "porta COM1 (" + pty.path() + ")"; }
    termios DeviceTermios() const {
        termios tio{};
        ::tcgetattr(pty.slave(), &tio);
        return tio;
    }

    Pty pty;
    MemorySettingsStore store;
    PortResolver resolver{store, [] { return std::vector<SystemPort>{}; }};
    QtSerialPort port{resolver};
};

std::string AllByteValues() {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes;
}

TEST_F(QtSerialPortTest, FrameWrittenArrivesOnTheOtherSide) {
    Open();
    const std::string frame = test::Bytes("00 01 01 00 00 00 01 0D 0A") + AllByteValues();
    port.Output(frame);
    std::string got = pty.Read(frame.size(), [&] { port.OutBufferCount(); });
    EXPECT_EQ(test::Hex(got), test::Hex(frame));
    EXPECT_EQ(port.OutBufferCount(), 0);
}

TEST_F(QtSerialPortTest, LargeOutputDrainsByPollingAlone) {
    Open();
    std::string big;
    for (int i = 0; i < 200; ++i) big += AllByteValues();  // more than one kernel buffer
    port.Output(big);
    std::string got = pty.Read(
        big.size(), [&] { port.OutBufferCount(); }, 5000);
    EXPECT_EQ(got.size(), big.size());
    EXPECT_TRUE(got == big);
    EXPECT_EQ(port.OutBufferCount(), 0);
}

TEST_F(QtSerialPortTest, ReceivedBytesAreCountedReturnedAndRemoved) {
    Open();
    const std::string sent = AllByteValues() + "\r\n";
    pty.Write(sent);
    int waiting = 0;
    for (int i = 0; i < 200 && waiting < static_cast<int>(sent.size()); ++i) {
        waiting = port.InBufferCount();
        if (waiting < static_cast<int>(sent.size())) ::usleep(5000);
    }
    EXPECT_EQ(waiting, static_cast<int>(sent.size()));
    EXPECT_EQ(test::Hex(port.Input()), test::Hex(sent));
    EXPECT_EQ(port.InBufferCount(), 0);
    EXPECT_EQ(port.Input(), "");
}

TEST_F(QtSerialPortTest, InputLenLimitsOneReading) {
    Open();
    port.SetInputLen(3);
    pty.Write("ABCDE");
    for (int i = 0; i < 200 && port.InBufferCount() < 5; ++i) ::usleep(5000);
    EXPECT_EQ(port.Input(), "ABC");
    EXPECT_EQ(port.Input(), "DE");
    EXPECT_THROW(port.SetInputLen(-1), PortError);
}

TEST_F(QtSerialPortTest, ClosedPortCountsNothingAndRefusesTraffic) {
    EXPECT_FALSE(port.PortOpen());
    EXPECT_EQ(port.InBufferCount(), 0);
    Open();
    pty.Write("XYZ");
    for (int i = 0; i < 200 && port.InBufferCount() < 3; ++i) ::usleep(5000);
    port.SetPortOpen(false);
    EXPECT_FALSE(port.PortOpen());
    EXPECT_EQ(port.InBufferCount(), 0);  // closing drops what was waiting
    EXPECT_NO_THROW(port.SetPortOpen(false));
    for (auto call :
         {+[](QtSerialPort& p) { p.Output("x"); }, +[](QtSerialPort& p) { (void)p.Input(); },
          +[](QtSerialPort& p) { (void)p.OutBufferCount(); }}) {
        try {
            call(port);
            ADD_FAILURE() << "a closed port took traffic";
        } catch (const PortError& e) {
            EXPECT_EQ(std::string(e.what()), Label() + ": " + port_text::kNotOpen);
        }
    }
}

TEST_F(QtSerialPortTest, SecondOpenOfTheSameDeviceIsRefusedAsInUse) {
    Open();
    QtSerialPort second(resolver);
    try {
        second.SetPortOpen(true);
        FAIL() << "the device was opened twice";
    } catch (const PortError& e) {
        EXPECT_EQ(std::string(e.what()), Label() + ": " + port_text::kInUse);
    }
    EXPECT_FALSE(second.PortOpen());
    EXPECT_TRUE(port.PortOpen());
    port.SetPortOpen(false);
    EXPECT_NO_THROW(second.SetPortOpen(true));          // free again once closed
    EXPECT_THROW(second.SetPortOpen(true), PortError);  // already open
    EXPECT_TRUE(second.PortOpen());
}

TEST_F(QtSerialPortTest, MissingDeviceAndUnmappedNumberAreRefused) {
    resolver.Override(2, "/dev/zb-no-such-device");
    port.SetCommPort(2);
    try {
        port.SetPortOpen(true);
        FAIL();
    } catch (const PortError& e) {
        EXPECT_EQ(std::string(e.what()),
                  std::string("porta COM2 (/dev/zb-no-such-device): ") + port_text::kNotFound);
    }
    port.SetCommPort(7);
    try {
        port.SetPortOpen(true);
        FAIL();
    } catch (const PortError& e) {
        EXPECT_EQ(std::string(e.what()), std::string("porta COM7: ") + port_text::kNoDevice);
    }
    EXPECT_FALSE(port.PortOpen());
}

TEST_F(QtSerialPortTest, CommPortIsWrittenOnlyWhileClosedAndInRange) {
    Open();
    try {
        port.SetCommPort(2);
        FAIL();
    } catch (const PortError& e) {
        EXPECT_EQ(std::string(e.what()), Label() + ": " + port_text::kNumberWhileOpen);
    }
    EXPECT_EQ(port.CommPort(), 1);
    port.SetPortOpen(false);
    for (int bad : {0, -1, 256}) {
        EXPECT_THROW(port.SetCommPort(bad), PortError) << bad;
        EXPECT_EQ(port.CommPort(), 1);
    }
    port.SetCommPort(50);
    EXPECT_EQ(port.CommPort(), 50);
}

struct SettingsCase {
    const char* text;
    const char* normal;  // nullptr: refused
    bool ptyCanDo;       // a pseudo-terminal carries only 8 data bits without parity
};

class SettingsTextTest : public QtSerialPortTest,
                         public ::testing::WithParamInterface<std::tuple<SettingsCase, bool>> {};

TEST_P(SettingsTextTest, ReadBackInNormalFormOrRefusedUnchanged) {
    const auto& [c, open] = GetParam();
    if (open) Open();
    port.SetSettings("4800,n,8,2");
    if (c.normal && (c.ptyCanDo || !open)) {
        port.SetSettings(c.text);
        EXPECT_EQ(port.Settings(), c.normal);
        return;
    }
    try {
        port.SetSettings(c.text);
        FAIL() << "took " << c.text;
    } catch (const PortError& e) {
        const std::string text = e.what();
        EXPECT_EQ(text.rfind(Label() + ": ", 0), 0u) << text;
        if (c.normal) {
            EXPECT_NE(text.find(port_text::kSettingsRefused), std::string::npos);
        }
    }
    EXPECT_EQ(port.Settings(), "4800,n,8,2");
    EXPECT_EQ(port.PortOpen(), open);
    if (open) {
        termios tio = DeviceTermios();  // the device keeps the old settings too
        EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B4800));
    }
}

const SettingsCase kSettingsCases[] = {
    {"9600,N,8,1", "9600,n,8,1", true},
    {" 115200 , n , 8 , 2 ", "115200,n,8,2", true},
    {"12345,n,8,1", "12345,n,8,1", true},  // a speed outside the usual list
    {"19200,E,7,2", "19200,e,7,2", false},
    {"1200,o,5,1", "1200,o,5,1", false},
    {"9600,x,8,1", nullptr, false},  // parity letter
    {"9600,n,9,1", nullptr, false},  // data bits
    {"9600,n,3,1", nullptr, false},
    {"9600,n,4,1", nullptr, false},    // the line cannot carry 4 data bits
    {"9600,n,8,3", nullptr, false},    // stop bits
    {"9600,n,8,1.5", nullptr, false},  // not on this system
    {"0,n,8,1", nullptr, false},       // speed
    {"-9600,n,8,1", nullptr, false},
    {"9600,n,8", nullptr, false},  // field count
    {"", nullptr, false},
    {"9600;n;8;1", nullptr, false},
};

INSTANTIATE_TEST_SUITE_P(ClosedAndOpen, SettingsTextTest,
                         ::testing::Combine(::testing::ValuesIn(kSettingsCases),
                                            ::testing::Bool()));

TEST_F(QtSerialPortTest, SettingsWrittenWhileOpenReachTheDevice) {
    Open();
    port.SetSettings("19200,n,8,2");
    termios tio = DeviceTermios();
    EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B19200));
    EXPECT_TRUE(tio.c_cflag & CSTOPB);

    port.SetSettings("2400,n,8,1");
    tio = DeviceTermios();
    EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B2400));
    EXPECT_FALSE(tio.c_cflag & CSTOPB);
}

TEST_F(QtSerialPortTest, SettingsWrittenWhileClosedApplyAtOpen) {
    port.SetSettings("38400,n,8,2");
    Open();
    termios tio = DeviceTermios();
    EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B38400));
    EXPECT_TRUE(tio.c_cflag & CSTOPB);
}

TEST_F(QtSerialPortTest, OpeningWithSettingsTheDeviceCannotDoFails) {
    port.SetSettings("9600,e,7,1");  // taken while closed
    try {
        port.SetPortOpen(true);
        FAIL() << "opened with settings the device ignores";
    } catch (const PortError& e) {
        EXPECT_EQ(std::string(e.what()),
                  Label() + ": " + port_text::kSettingsRefused + " (\"9600,e,7,1\")");
    }
    EXPECT_FALSE(port.PortOpen());
    port.SetSettings("9600,n,8,1");
    Open();
}

struct FlowCase {
    int mode;
    bool xon, rtscts;
};

TEST_F(QtSerialPortTest, HandshakingSetsTheLineWhileOpenAndAtOpen) {
    const FlowCase cases[] = {
        {3, true, true}, {1, true, false}, {2, false, true}, {0, false, false}, {3, true, true}};
    auto check = [&](const FlowCase& c) {
        termios tio = DeviceTermios();
        EXPECT_EQ((tio.c_iflag & IXON) != 0, c.xon) << c.mode;
        EXPECT_EQ((tio.c_iflag & IXOFF) != 0, c.xon) << c.mode;
        EXPECT_EQ((tio.c_cflag & CRTSCTS) != 0, c.rtscts) << c.mode;
    };
    port.SetHandshaking(3);
    Open();
    check({3, true, true});
    for (const FlowCase& c : cases) {
        port.SetHandshaking(c.mode);
        EXPECT_EQ(port.Handshaking(), c.mode);
        check(c);
    }
    port.SetSettings("57600,n,8,1");  // a new speed keeps both kinds of flow control
    check({3, true, true});
    for (int bad : {-1, 4}) {
        EXPECT_THROW(port.SetHandshaking(bad), PortError);
        EXPECT_EQ(port.Handshaking(), 3);
    }
}

TEST_F(QtSerialPortTest, DtrThatThePtyCannotDriveIsRefusedWithThePortsText) {
    EXPECT_NO_THROW(port.SetDTREnable(true));  // closed: kept for the opening
    Open();
    try {
        port.SetDTREnable(false);
        FAIL() << "a pseudo-terminal drove DTR";
    } catch (const PortError& e) {
        EXPECT_EQ(std::string(e.what()), Label() + ": " + port_text::kDtr);
    }
    EXPECT_TRUE(port.PortOpen());
    port.Output("still works\r\n");
    EXPECT_EQ(pty.Read(13, [&] { port.OutBufferCount(); }), "still works\r\n");
}

}  // namespace
}  // namespace zb
