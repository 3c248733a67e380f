// A device that goes away while the port is open (the far side of the pseudo-terminal is
// closed, as when a USB adapter is pulled out): the port closes itself, says why once, and
// polling it afterwards costs next to no processor time.

#include <gtest/gtest.h>

#include <functional>

#include "fakes/fakes.h"
#include "seams/port_texts.h"
#include "serial/qt_serial_port.h"
#include "tests/serial/pty.h"
#include "tests/support/event_loop.h"

namespace zb {
namespace {

using test::CpuMilliseconds;
using test::RunConsole;

class VanishedDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        resolver.Override(1, pty.path());
        port.SetPortOpen(true);
        ASSERT_TRUE(port.PortOpen());
    }

    // Processor time, in ms, of one second of the console running.
    double CpuOfOneSecond(const std::function<void()>& tick) {
        const double before = CpuMilliseconds();
        RunConsole(1000, tick);
        const double cpu = CpuMilliseconds() - before;
        RecordProperty("cpu_ms_per_second", std::to_string(cpu));
        return cpu;
    }

    std::string Expected() const { return "porta COM1 (" + pty.path() + "): " + port_text::kGone; }

    test::Pty pty;
    MemorySettingsStore store;
    PortResolver resolver{store, [] { return std::vector<SystemPort>{}; }};
    QtSerialPort port{resolver};
};

// The console's tick asks for waiting bytes while the event loop runs in between.
TEST_F(VanishedDeviceTest, TickPollingClosesThePortWithoutSpinning) {
    int ticks = 0, ticksUntilClosed = 0;
    auto tick = [&] {
        ++ticks;
        EXPECT_EQ(port.InBufferCount(), 0);
        if (!ticksUntilClosed && !port.PortOpen()) ticksUntilClosed = ticks;
    };
    RunConsole(150, tick);
    ASSERT_TRUE(port.PortOpen());
    ticks = 0;
    pty.CloseMaster();
    RunConsole(500, tick);
    EXPECT_FALSE(port.PortOpen());
    EXPECT_GE(ticksUntilClosed, 1);
    EXPECT_LE(ticksUntilClosed, 2);
    EXPECT_LT(CpuOfOneSecond(tick), 100.0);
    EXPECT_EQ(port.TakeFailure(), Expected());
    EXPECT_EQ(port.TakeFailure(), "");  // once
}

// Only the event loop runs (no getter is called): the port still closes by itself.
TEST_F(VanishedDeviceTest, EventLoopAloneClosesThePortWithoutSpinning) {
    pty.CloseMaster();
    RunConsole(300, [] {});
    EXPECT_FALSE(port.PortOpen());
    EXPECT_LT(CpuOfOneSecond([] {}), 100.0);
    EXPECT_EQ(port.TakeFailure(), Expected());
}

// Only the getters run (the event loop never does).
TEST_F(VanishedDeviceTest, GettersAloneCloseThePortAndTheNextSendSaysWhyOnce) {
    pty.CloseMaster();
    EXPECT_EQ(port.InBufferCount(), 0);
    EXPECT_FALSE(port.PortOpen());
    try {
        port.Output("x");
        FAIL() << "a frame went to a vanished device";
    } catch (const PortError& e) {
        EXPECT_EQ(std::string(e.what()), Expected());
    }
    try {
        port.Output("x");
        FAIL();
    } catch (const PortError& e) {
        EXPECT_EQ(std::string(e.what()), "porta COM1 (" + pty.path() + "): " + port_text::kNotOpen);
    }
}

TEST_F(VanishedDeviceTest, BytesThatArrivedBeforeAreStillHandedOut) {
    pty.Write("last words\r\n");
    for (int i = 0; i < 200 && port.InBufferCount() < 12; ++i) ::usleep(5000);
    pty.CloseMaster();
    RunConsole(300, [] {});
    ASSERT_FALSE(port.PortOpen());
    EXPECT_EQ(port.InBufferCount(), 12);
    EXPECT_EQ(port.Input(), "last words\r\n");
    EXPECT_EQ(port.InBufferCount(), 0);
    EXPECT_EQ(port.TakeFailure(), Expected());
}

TEST_F(VanishedDeviceTest, OpeningAgainClearsTheOldFailure) {
    pty.CloseMaster();
    port.InBufferCount();
    test::Pty other;
    ASSERT_TRUE(other.ok());
    resolver.Override(1, other.path());
    port.SetPortOpen(true);
    EXPECT_TRUE(port.PortOpen());
    EXPECT_EQ(port.TakeFailure(), "");
    port.Output("ok");
    EXPECT_EQ(other.Read(2, [&] { port.OutBufferCount(); }), "ok");
}

}  // namespace
}  // namespace zb
