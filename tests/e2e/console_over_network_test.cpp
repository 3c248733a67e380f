// The console's handlers, tick and port over TCP on the loopback address: the simulated decoder
// serving TCP itself, and the same decoder on a pseudo-terminal behind Debian's ser2net.

#include <gtest/gtest.h>

#include <QTimer>
#include <algorithm>
#include <set>

#include "commands/comando.h"
#include "seams/port_texts.h"
#include "tests/e2e/console_over_pty.h"
#include "tests/e2e/decoder_line.h"
#include "tests/e2e/sim_test_support.h"
#include "tests/support/event_loop.h"
#include "tests/support/loopback_server.h"
#include "ui/logic/auto_test.h"
#include "ui/logic/port_menu.h"

namespace zb::e2e {
namespace {

using Ms = std::int64_t;

class ConsoleOverNetwork : public ConsoleOverLine, public testing::WithParamInterface<Route> {
  protected:
    void StartSim(sim::RunnerOptions options = QuietDecoder()) {
        decoder_ = std::make_unique<DecoderLine>(GetParam(), std::move(options));
        ASSERT_EQ(decoder_->Error(), "");
    }
    void OpenPort() { ConsoleOverLine::OpenPort(decoder_->Device()); }
    sim::SimRunner& Sim() { return decoder_->Sim(); }

    std::size_t Passings() {
        std::size_t n = 0;
        for (int type : {80, 81, 83, 84, 90}) n += Decoded(type).size();
        return n;
    }
    // What the window's Timer1 does on every tick.
    void WindowTick() {
        Timer1Tick(console_);
        FollowPort(console_, view_.openChecked, port_.TakeFailure());
    }

    std::unique_ptr<DecoderLine> decoder_;
};

std::string Name(const testing::TestParamInfo<Route>& info) {
    return RouteName(info.param);
}

TEST_P(ConsoleOverNetwork, CommandsTheBatchAndTheAutomaticTestAreAnswered) {
    StartSim();
    OpenPort();
    for (int command : {1, 2, 5, 9, 12, 17}) {
        SCOPED_TRACE(command);
        ASSERT_TRUE(ComandoClick(console_, command));
        ASSERT_TRUE(TickUntil([&] { return HasDecoded(command + 128); }));
        EXPECT_NE(Decoded(command + 128).front().find("CS=Ok "), std::string::npos);
    }
    EXPECT_EQ(LogLines().size(), 18u);

    op_.answers = {"5"};
    ComandoClick(console_, 6);
    ASSERT_TRUE(TickUntil([&] { return HasDecoded(134); }));
    ComandoClick(console_, 100);
    const std::vector<int> batch = {131, 139, 141, 142, 147, 181, 227};
    ASSERT_TRUE(TickUntil([&] {
        return Decoded(134).size() == 2 &&
               std::all_of(batch.begin(), batch.end(), [&](int t) { return HasDecoded(t); });
    }));
    EXPECT_EQ(Sim().DecoderNumber(), 1);

    view_.checked[Ctl::CheckDO] = view_.checked[Ctl::CheckVF] = true;
    view_.texts[Ctl::Cicli] = "1";
    view_.texts[Ctl::Pausa] = "50";
    QTimer timer1;  // Timer1 runs whenever the test lets events in, as in the window
    QObject::connect(&timer1, &QTimer::timeout, [this] { Timer1Tick(console_); });
    timer1.start(100);
    Command1Click(console_);
    timer1.stop();
    ASSERT_TRUE(TickUntil([&] { return Decoded(133).size() == 2 && Decoded(129).size() == 2; }));
    EXPECT_FALSE(HasDecoded(255));
    EXPECT_TRUE(op_.messages.empty());
}

// No DTR line over the network: the sequence stops at its first pulse with the port's text.
TEST_P(ConsoleOverNetwork, TheDtrSequenceEndsWithItsOneWarning) {
    StartSim();
    OpenPort();
    op_.answers = {"5", "10", "10"};
    ComandoClick(console_, 23);
    ASSERT_EQ(op_.messages.size(), 1u);
    EXPECT_EQ(op_.messages[0].text, "porta COM1 (" + decoder_->Device() + "): " + port_text::kDtr);
    EXPECT_EQ(op_.messages[0].icon, Operator::Icon::Warning);
    EXPECT_TRUE(port_.PortOpen());
    ASSERT_TRUE(ComandoClick(console_, 1));
    EXPECT_TRUE(TickUntil([&] { return HasDecoded(129); }));
}

TEST_P(ConsoleOverNetwork, ABurstOfAThousandPassingsIsDecodedInOrderNoneLost) {
    sim::RunnerOptions options = QuietDecoder();
    options.sim.autoSend = true;
    StartSim(options);
    OpenPort();
    Sim().Post([](sim::SimDecoder& d, sim::FaultInjector&, Ms now) { return d.Burst(now, 1000); });
    ASSERT_TRUE(TickUntil([&] { return Passings() >= 1000; }, 30000));
    TickFor(200);
    EXPECT_EQ(Passings(), 1000u);
    std::vector<long> numbers = Progressives(Journal());
    ASSERT_FALSE(numbers.empty());
    for (std::size_t i = 0; i < numbers.size(); ++i)
        ASSERT_EQ(numbers[i], static_cast<long>(i + 1));
}

TEST_P(ConsoleOverNetwork, TheServerGoingAwayClosesThePortOnceAndTheConsoleGoesOn) {
    sim::RunnerOptions options = QuietDecoder();
    options.sim.autoSend = true;
    options.sim.rate = 50;
    StartSim(options);
    OpenPort();
    ASSERT_TRUE(TickUntil([&] { return Progressives(Journal()).size() >= 3; }));
    decoder_->Stop();
    for (int i = 0; i < 30; ++i, pacer_.Idle(10)) WindowTick();
    EXPECT_FALSE(port_.PortOpen());
    ASSERT_EQ(op_.messages.size(), 1u);
    EXPECT_EQ(op_.messages[0].text, decoder_->LostText());
    EXPECT_FALSE(view_.openChecked);
    EXPECT_FALSE(view_.buttonsVisible);
    std::vector<long> numbers = Progressives(Journal());
    EXPECT_EQ(numbers.back(), static_cast<long>(numbers.size()));

    const double before = test::CpuMilliseconds();
    test::RunConsole(1000, [this] { WindowTick(); });
    EXPECT_LT(test::CpuMilliseconds() - before, 100.0);
    EXPECT_EQ(op_.messages.size(), 1u);
    EXPECT_FALSE(ComandoClick(console_, 1));
}

INSTANTIATE_TEST_SUITE_P(Loopback, ConsoleOverNetwork,
                         testing::Values(Route::SimListen, Route::Ser2net), Name);

struct FaultOnRoute {
    Route route;
    sim::FaultKind kind;
};
void PrintTo(const FaultOnRoute& c, std::ostream* os) {
    *os << RouteName(c.route) << " " << sim::FaultName(c.kind);
}

class NetworkFaultRecovery : public ConsoleOverLine,
                             public testing::WithParamInterface<FaultOnRoute> {
  protected:
    std::unique_ptr<DecoderLine> decoder_;
};

// A line fault on the decoder's side arrives through the server as it is; the console recovers
// as on a local port.
TEST_P(NetworkFaultRecovery, TheNextSoundMessageIsDecoded) {
    sim::RunnerOptions options = QuietDecoder();
    options.sim.autoSend = true;
    options.sim.passingTypes = {80};
    decoder_ = std::make_unique<DecoderLine>(GetParam().route, options);
    ASSERT_EQ(decoder_->Error(), "");
    OpenPort(decoder_->Device());
    ExpectRecoveryFrom(decoder_->Sim(), GetParam().kind);
}

std::vector<FaultOnRoute> EveryFaultOnEveryRoute() {
    std::vector<FaultOnRoute> all;
    for (Route route : {Route::SimListen, Route::Ser2net})
        for (sim::FaultKind kind : {sim::FaultKind::Split, sim::FaultKind::LineEnd,
                                    sim::FaultKind::Noise, sim::FaultKind::UnknownType,
                                    sim::FaultKind::BadChecksum, sim::FaultKind::DroppedByte})
            all.push_back({route, kind});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Loopback, NetworkFaultRecovery,
                         testing::ValuesIn(EveryFaultOnEveryRoute()),
                         [](const testing::TestParamInfo<FaultOnRoute>& info) {
                             return RouteName(info.param.route) + "_" +
                                    sim::FaultName(info.param.kind);
                         });

// A server that sends half a message and goes: the console says so once and goes on. The held
// bytes stay in BufferRx, as opening and closing never touch it, so the rest of the message,
// read after the port is opened again, completes it.
TEST_F(ConsoleOverLine, APeerVanishingMidMessageLeavesItsBytesHeld) {
    test::LoopbackServer server;
    ASSERT_TRUE(server.ok());
    OpenPort(server.Address());
    ASSERT_TRUE(server.Accept());
    // The decoder's answer to command 01 (type 129), to be cut after its first six bytes.
    sim::SimDecoder decoder(QuietDecoder().sim);
    const std::vector<std::string> answers = decoder.Receive(sim::test::Frame(1, 1), 0);
    ASSERT_EQ(answers.size(), 1u);
    const std::string& answer = answers[0];
    server.Write(answer.substr(0, 6));
    server.CloseClient();
    for (int i = 0; i < 20; ++i, pacer_.Idle(10)) {
        Timer1Tick(console_);
        FollowPort(console_, view_.openChecked, port_.TakeFailure());
    }
    ASSERT_EQ(op_.messages.size(), 1u);
    EXPECT_EQ(op_.messages[0].text,
              "porta COM1 (" + server.Address() + "): " + port_text::kTcpLost);
    EXPECT_EQ(console_.state.BufferRx, answer.substr(0, 6));
    EXPECT_NE(view_.Text(Ctl::txtComodo).find("msg ricevuto :  0 129 1 90 98 83   lunghezza msg=6"),
              std::string::npos);
    EXPECT_FALSE(HasDecoded(129));

    MnuOpenClick(console_);
    ASSERT_TRUE(port_.PortOpen());
    ASSERT_TRUE(server.Accept());
    server.Write(answer.substr(6));
    ASSERT_TRUE(TickUntil([&] { return HasDecoded(129); }));
    EXPECT_NE(Decoded(129).front().find("Dati=(ZbSim 2.14) "), std::string::npos);
    EXPECT_EQ(console_.state.BufferRx, "");
}

}  // namespace
}  // namespace zb::e2e
