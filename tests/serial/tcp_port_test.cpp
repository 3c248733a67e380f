// The console's port on a network address, against real TCP servers on the loopback address:
// the test plays the device server. The port is the one the console uses (DevicePort), so the
// pick by device name is exercised too.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>
#include <optional>

#include "fakes/fakes.h"
#include "seams/port_texts.h"
#include "serial/device_port.h"
#include "tests/serial/pty.h"
#include "tests/support/event_loop.h"
#include "tests/support/loopback_server.h"

namespace zb {
namespace {

using test::CpuMilliseconds;
using test::LoopbackServer;
using test::RunConsole;

class TcpPortTest : public ::testing::Test {
  protected:
    // Points Com1 at `device` and opens it; the text of the refusal, "" when open.
    std::string Open(const std::string& device) {
        resolver.Override(1, device);
        try {
            port.SetPortOpen(true);
        } catch (const PortError& e) {
            return e.what();
        }
        return "";
    }
    // Opens Com1 on the server and takes the connection on the server's side.
    void Connect(LoopbackServer& to) {
        ASSERT_TRUE(to.ok());
        ASSERT_EQ(Open(to.Address()), "");
        ASSERT_TRUE(port.PortOpen());
        ASSERT_TRUE(to.Accept());
    }
    // Polls until `count` bytes wait in the port, without the event loop.
    bool Await(int count) {
        for (int i = 0; i < 400; ++i, ::usleep(5000))
            if (port.InBufferCount() >= count) return true;
        return false;
    }
    std::string Label(const std::string& device) const { return "porta COM1 (" + device + "): "; }

    MemorySettingsStore store;
    PortResolver resolver{store, [] { return std::vector<SystemPort>{}; }};
    DevicePort port{resolver, 1000};
};

class TcpPortOnHost : public TcpPortTest, public ::testing::WithParamInterface<const char*> {};

// The getters alone move the bytes: the event loop never runs here.
TEST_P(TcpPortOnHost, BytesGoBothWaysByPollingAlone) {
    const std::string host = GetParam();
    LoopbackServer server(host == "localhost" ? "127.0.0.1" : host);
    if (!server.ok()) GTEST_SKIP() << "no loopback address " << host << " on this machine";
    std::string device = server.Address();
    if (host == "localhost") device = "tcp://localhost:" + std::to_string(server.port());
    ASSERT_EQ(Open(device), "");
    ASSERT_TRUE(server.Accept());

    const std::string frame("\x00\x01\x01\x00\x00\x00\x01\r\n", 9);
    port.Output(frame);
    EXPECT_EQ(server.Read(frame.size(), [&] { port.OutBufferCount(); }), frame);
    EXPECT_EQ(port.OutBufferCount(), 0);

    std::string big(100000, '\x80');  // more than one read of the socket takes
    server.Write(big);
    std::string got;
    for (int i = 0; i < 400 && got.size() < big.size(); ++i, ::usleep(2000))
        if (port.InBufferCount() > 0) got += port.Input();
    EXPECT_EQ(got, big);
    EXPECT_EQ(port.InBufferCount(), 0);
    EXPECT_TRUE(port.PortOpen());
}

INSTANTIATE_TEST_SUITE_P(Loopback, TcpPortOnHost,
                         ::testing::Values("127.0.0.1", "::1", "localhost"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param[0] == ':'   ? "IPv6"
                                                : info.param[0] == 'l' ? "HostName"
                                                                       : "IPv4");
                         });

struct Refusal {
    const char* name;
    std::string device;  // "{closed}", "{silent}": a loopback port of that kind
    const char* cause;
};
void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.device;
}

class TcpPortRefusal : public TcpPortTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(TcpPortRefusal, NamesTheAddressAndTheCauseAndLeavesThePortClosed) {
    std::optional<test::SilentListener> silent;
    std::string device = GetParam().device;
    if (device == "{closed}") device = test::ClosedLoopbackAddress();
    if (device == "{silent}") {
        silent.emplace();
        ASSERT_TRUE(silent->ok()) << "the listening queue did not fill";
        device = silent->Address();
    }
    EXPECT_EQ(Open(device), Label(device) + GetParam().cause);
    EXPECT_FALSE(port.PortOpen());
    EXPECT_EQ(port.InBufferCount(), 0);
    EXPECT_EQ(port.TakeFailure(), "");
    EXPECT_THROW(port.Output("x"), PortError);
}

// A name with a label longer than 63 characters is refused by the resolver itself, without
// asking a name server.
INSTANTIATE_TEST_SUITE_P(
    EveryCause, TcpPortRefusal,
    ::testing::Values(Refusal{"NameNotFound", "tcp://" + std::string(64, 'z') + ".example:4001",
                              port_text::kTcpHostNotFound},
                      Refusal{"ConnectionRefused", "{closed}", port_text::kTcpRefused},
                      Refusal{"NoAnswerInTime", "{silent}", port_text::kTcpNoAnswer},
                      Refusal{"PortZero", "tcp://127.0.0.1:0", port_text::kTcpPortRange},
                      Refusal{"PortAboveRange", "tcp://127.0.0.1:65536", port_text::kTcpPortRange},
                      Refusal{"PortNotANumber", "tcp://127.0.0.1:telnet", port_text::kTcpPortRange},
                      Refusal{"MissingPort", "tcp://127.0.0.1", port_text::kTcpNoPort},
                      Refusal{"EmptyPort", "tcp://[::1]:", port_text::kTcpNoPort},
                      Refusal{"MissingHost", "tcp://:4001", port_text::kTcpBadAddress},
                      Refusal{"IPv6WithoutBrackets", "tcp://::1:4001", port_text::kTcpBadAddress}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// The wait for an answer lets the console's timer run and costs no processor time.
TEST_F(TcpPortTest, ConnectWaitRunsTheEventLoopWithoutSpinning) {
    test::SilentListener silent;
    ASSERT_TRUE(silent.ok());
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ++ticks;
        EXPECT_EQ(port.InBufferCount(), 0);  // the console's tick, inside the wait
        EXPECT_FALSE(port.PortOpen());
    });
    tick.start(100);
    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = CpuMilliseconds();
    EXPECT_EQ(Open(silent.Address()), Label(silent.Address()) + port_text::kTcpNoAnswer);
    const double cpu = CpuMilliseconds() - cpuBefore;
    EXPECT_GE(clock.elapsed(), 900);  // the port was made with a 1000 ms wait
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_GE(ticks, 5);
    EXPECT_LT(cpu, 300.0);
}

TEST_F(TcpPortTest, LineSettingsAndFlowAreKeptAndReportedAsForALocalPort) {
    LoopbackServer server;
    Connect(server);
    EXPECT_NO_THROW(port.SetSettings("19200,E,7,2"));
    EXPECT_NO_THROW(port.SetHandshaking(2));
    EXPECT_EQ(port.Settings(), "19200,e,7,2");
    EXPECT_EQ(port.Handshaking(), 2);
    // Refused as a local port refuses them, the values in force kept.
    EXPECT_THROW(port.SetSettings("9600,x,8,1"), PortError);
    EXPECT_THROW(port.SetHandshaking(4), PortError);
    EXPECT_EQ(port.Settings(), "19200,e,7,2");
    EXPECT_EQ(port.Handshaking(), 2);
    port.Output("ok");
    EXPECT_EQ(server.Read(2, [&] { port.OutBufferCount(); }), "ok");
}

TEST_F(TcpPortTest, DtrIsRefusedWithThePortsTextWhileOpen) {
    LoopbackServer server;
    EXPECT_NO_THROW(port.SetDTREnable(true));  // closed: nothing to drive yet
    Connect(server);
    try {
        port.SetDTREnable(true);
        FAIL() << "a network connection drove DTR";
    } catch (const PortError& e) {
        EXPECT_EQ(std::string(e.what()), Label(server.Address()) + port_text::kDtr);
    }
    EXPECT_TRUE(port.PortOpen());
}

TEST_F(TcpPortTest, TheNumberChangesOnlyWhileClosed) {
    LoopbackServer server;
    Connect(server);
    try {
        port.SetCommPort(2);
        FAIL();
    } catch (const PortError& e) {
        EXPECT_EQ(std::string(e.what()), Label(server.Address()) + port_text::kNumberWhileOpen);
    }
    EXPECT_EQ(port.CommPort(), 1);
    try {
        port.SetPortOpen(true);
        FAIL();
    } catch (const PortError& e) {
        EXPECT_EQ(std::string(e.what()), Label(server.Address()) + port_text::kAlreadyOpen);
    }
}

// One number on a pseudo-terminal, another on the network: the port opens whichever the number
// stands for, and the traffic goes there.
TEST_F(TcpPortTest, TheDeviceOfTheNumberPicksLocalOrNetwork) {
    test::Pty pty;
    LoopbackServer server;
    ASSERT_TRUE(pty.ok() && server.ok());
    resolver.Override(1, pty.path());
    resolver.Override(2, server.Address());
    port.SetPortOpen(true);
    port.Output("to pty");
    EXPECT_EQ(pty.Read(6, [&] { port.OutBufferCount(); }), "to pty");
    port.SetPortOpen(false);

    port.SetCommPort(2);
    port.SetPortOpen(true);
    ASSERT_TRUE(server.Accept());
    port.Output("to tcp");
    EXPECT_EQ(server.Read(6, [&] { port.OutBufferCount(); }), "to tcp");
    pty.Write("not for us");
    server.Write("for us");
    ASSERT_TRUE(Await(6));
    EXPECT_EQ(port.Input(), "for us");
    port.SetPortOpen(false);

    port.SetCommPort(1);
    port.SetPortOpen(true);
    ASSERT_TRUE(Await(10));
    EXPECT_EQ(port.Input(), "not for us");
}

// How the server goes away.
struct Loss {
    const char* name;
    std::string before;  // what the server sends first
    bool reset;          // drops the connection with a reset instead of closing it
};
void PrintTo(const Loss& l, std::ostream* os) {
    *os << l.name;
}

class TcpPortLoss : public TcpPortTest, public ::testing::WithParamInterface<Loss> {};

// The console's tick polls while the event loop runs: the port closes, says why once, hands
// out what had arrived, and costs no processor time afterwards.
TEST_P(TcpPortLoss, IsADeviceThatVanished) {
    LoopbackServer server;
    Connect(server);
    const Loss& loss = GetParam();
    server.Write(loss.before);
    if (!loss.before.empty()) {
        ASSERT_TRUE(Await(static_cast<int>(loss.before.size())));
    }
    loss.reset ? server.ResetClient() : server.CloseClient();

    std::string received, failure;
    int failures = 0;
    auto tick = [&] {
        while (port.InBufferCount() > 0) received += port.Input();
        std::string text = port.TakeFailure();
        if (text.empty()) return;
        ++failures;
        failure = text;
    };
    RunConsole(300, tick);
    EXPECT_FALSE(port.PortOpen());
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(failure, Label(server.Address()) + port_text::kTcpLost);
    EXPECT_EQ(received, loss.before);

    const double before = CpuMilliseconds();
    RunConsole(1000, tick);
    const double cpu = CpuMilliseconds() - before;
    RecordProperty("cpu_ms_per_second", std::to_string(cpu));
    EXPECT_LT(cpu, 100.0);
    EXPECT_EQ(failures, 1);
}

INSTANTIATE_TEST_SUITE_P(
    HowTheServerGoes, TcpPortLoss,
    ::testing::Values(Loss{"AcceptsAndAtOnceCloses", "", false},
                      Loss{"ClosesMidMessage", std::string("\x00\x81\x01ZbS", 6), false},
                      Loss{"Resets", "", true}),
    [](const ::testing::TestParamInfo<Loss>& info) { return std::string(info.param.name); });

// Only the getters run (the event loop never does): the next send says why, once.
TEST_F(TcpPortTest, GettersAloneNoticeTheLossAndTheNextSendSaysWhyOnce) {
    LoopbackServer server;
    Connect(server);
    server.CloseClient();
    for (int i = 0; i < 200 && port.PortOpen(); ++i, ::usleep(5000)) port.InBufferCount();
    EXPECT_FALSE(port.PortOpen());
    try {
        port.Output("x");
        FAIL() << "a frame went to a lost connection";
    } catch (const PortError& e) {
        EXPECT_EQ(std::string(e.what()), Label(server.Address()) + port_text::kTcpLost);
    }
    try {
        port.Output("x");
        FAIL();
    } catch (const PortError& e) {
        EXPECT_EQ(std::string(e.what()), Label(server.Address()) + port_text::kNotOpen);
    }
}

TEST_F(TcpPortTest, OpeningAgainAfterALossConnectsAfresh) {
    LoopbackServer server;
    Connect(server);
    server.Write("old");
    ASSERT_TRUE(Await(3));
    server.CloseClient();
    RunConsole(200, [] {});
    EXPECT_FALSE(port.PortOpen());
    port.SetPortOpen(true);
    ASSERT_TRUE(server.Accept());
    EXPECT_TRUE(port.PortOpen());
    EXPECT_EQ(port.TakeFailure(), "");
    EXPECT_EQ(port.InBufferCount(), 0);  // what the lost connection left is past
    port.Output("new");
    EXPECT_EQ(server.Read(3, [&] { port.OutBufferCount(); }), "new");
}

}  // namespace
}  // namespace zb
