#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <QTimer>

#include "commands/comando.h"
#include "tests/e2e/console_over_pty.h"
#include "ui/logic/auto_test.h"

namespace zb::e2e {
namespace {

using Ms = std::int64_t;

TEST_F(ConsoleOverPty, EveryCommandWithoutParametersIsAnsweredDecodedAndLogged) {
    StartSim();
    OpenPort();
    for (int command : {1, 2, 5, 7, 8, 9, 11, 12, 17, 50, 54, 55}) {
        SCOPED_TRACE(command);
        ASSERT_TRUE(ComandoClick(console_, command));
        ASSERT_TRUE(TickUntil([&] { return HasDecoded(command + 128); }));
        std::string line = Decoded(command + 128).front();
        EXPECT_NE(line.find("Decod=(1) "), std::string::npos) << line;
        EXPECT_NE(line.find("CS=Ok "), std::string::npos) << line;
        auto log = LogLines();
        auto at = std::find(log.begin(), log.end(), line);
        ASSERT_NE(at, log.end()) << line;
        ASSERT_LT(at + 2, log.end());
        EXPECT_NE(at[1].find(" - ll="), std::string::npos);
        EXPECT_EQ(at[2], " ");
    }
    EXPECT_TRUE(HasDecoded(255) == false);
    EXPECT_NE(Decoded(129).front().find("Dati=(ZbSim 2.14) "), std::string::npos);

    // 52 is answered with type 180, which the console drops: seen only in the raw view.
    ASSERT_TRUE(ComandoClick(console_, 52));
    ASSERT_TRUE(TickUntil([&] {
        return view_.Text(Ctl::txtComodo).find("msg ricevuto :  0 180 1 1") != std::string::npos;
    }));
    TickFor(100);
    EXPECT_FALSE(HasDecoded(180));
}

TEST_F(ConsoleOverPty, Command04WithAndWithoutItsAnswers) {
    StartSim();
    OpenPort();
    op_.answers = {"1500", "200", "200"};
    ComandoClick(console_, 4);
    ASSERT_TRUE(TickUntil([&] { return HasDecoded(132); }));
    EXPECT_NE(Decoded(132).front().find("Eseguito=(1) "), std::string::npos);

    op_.answers = {};  // the first prompt cancelled: the frame goes out without parameters
    ComandoClick(console_, 4);
    ASSERT_TRUE(TickUntil([&] { return HasDecoded(255); }));
    EXPECT_NE(
        Decoded(255).front().find("MSG orig=(4) Errore=(4)   parametro obb mancanteParametro=(1) "),
        std::string::npos);

    op_.answers = {"5101", "200", "200"};
    ComandoClick(console_, 4);
    ASSERT_TRUE(TickUntil([&] { return Decoded(255).size() == 2; }));
    EXPECT_NE(Decoded(255).back().find("Errore=(5)   valore param fuori rangeParametro=(1) "),
              std::string::npos);
}

TEST_F(ConsoleOverPty, Command06ThenACommandToTheNewNumber) {
    StartSim();
    OpenPort();
    op_.answers = {"7"};
    ComandoClick(console_, 6);
    ASSERT_TRUE(TickUntil([&] { return HasDecoded(134); }));
    EXPECT_NE(Decoded(134).front().find("Decod=(7) "), std::string::npos);
    ComandoClick(console_, 1);
    ASSERT_TRUE(TickUntil([&] { return HasDecoded(129); }));
    EXPECT_NE(Decoded(129).front().find("Decod=(7) "), std::string::npos);
    EXPECT_EQ(sim_->DecoderNumber(), 7);
}

TEST_F(ConsoleOverPty, DefaultSetUpBatchIsAnsweredEightTimes) {
    StartSim();
    OpenPort();
    op_.answers = {"5"};
    ComandoClick(console_, 6);  // the batch carries the number in force
    ASSERT_TRUE(TickUntil([&] { return HasDecoded(134); }));
    ComandoClick(console_, 100);
    const std::vector<int> answers = {131, 139, 141, 142, 147, 181, 227};
    ASSERT_TRUE(TickUntil([&] {
        return Decoded(134).size() == 2 &&
               std::all_of(answers.begin(), answers.end(), [&](int t) { return HasDecoded(t); });
    }));
    EXPECT_FALSE(HasDecoded(255));
    for (int type : answers) EXPECT_NE(Decoded(type).front().find("Decod=(5) "), std::string::npos);
    EXPECT_NE(Decoded(134).back().find("Decod=(1) "), std::string::npos);
    EXPECT_EQ(console_.state.IdDecoder, std::string(1, '\1'));
    EXPECT_EQ(sim_->DecoderNumber(), 1);
}

TEST_F(ConsoleOverPty, AutomaticTestOfTwoCyclesGetsEveryQueryAnsweredMeanwhile) {
    StartSim();
    OpenPort();
    for (Ctl box : {Ctl::CheckDO, Ctl::CheckVF, Ctl::CheckMD, Ctl::CheckPM})
        view_.checked[box] = true;
    view_.texts[Ctl::Cicli] = "2";
    view_.texts[Ctl::Pausa] = "100";
    // Timer1 runs whenever the test lets events in, as in the window.
    QTimer timer1;
    QObject::connect(&timer1, &QTimer::timeout, [this] { Timer1Tick(console_); });
    timer1.start(100);
    Command1Click(console_);
    timer1.stop();
    const std::vector<int> answers = {133, 129, 130, 137};
    std::size_t answeredDuringTheRun = 0;
    for (int type : answers) answeredDuringTheRun += Decoded(type).size();
    EXPECT_GE(answeredDuringTheRun, 4u);  // decoded while the run let events in
    ASSERT_TRUE(TickUntil([&] {
        return std::all_of(answers.begin(), answers.end(),
                           [&](int t) { return Decoded(t).size() == 2; });
    }));
    EXPECT_FALSE(HasDecoded(255));
    std::string log = view_.Text(Ctl::txt_TA_Inviati);
    EXPECT_EQ(log,
              "\r\nprogr. 00000002 - msg 05 consulta data ora"
              "\r\nprogr. 00000002 - msg 01 versione firmware"
              "\r\nprogr. 00000002 - msg 02 memoria disponibile"
              "\r\nprogr. 00000002 - msg 09 interroga transiti\r\n\r\nFINE");
}

TEST_F(ConsoleOverPty, ABurstOfAThousandPassingsIsDecodedInOrderNoneLostOrDoubled) {
    sim::RunnerOptions options = QuietDecoder();
    options.sim.autoSend = true;
    StartSim(options);
    OpenPort();
    sim_->Post([](sim::SimDecoder& d, sim::FaultInjector&, Ms now) { return d.Burst(now, 1000); });
    auto passings = [&] {
        std::size_t n = 0;
        for (int type : {80, 81, 83, 84, 90}) n += Decoded(type).size();
        return n;
    };
    ASSERT_TRUE(TickUntil([&] { return passings() >= 1000; }, 30000));
    TickFor(200);
    EXPECT_EQ(passings(), 1000u);
    EXPECT_EQ(sim_->PassingsSent(), 1000u);
    std::vector<long> numbers = Progressives(Journal());
    ASSERT_FALSE(numbers.empty());
    for (std::size_t i = 0; i < numbers.size(); ++i)
        ASSERT_EQ(numbers[i], static_cast<long>(i + 1));
    EXPECT_EQ(LogLines().size(), 3000u);
}

class FaultRecovery : public ConsoleOverPty, public testing::WithParamInterface<sim::FaultKind> {};

TEST_P(FaultRecovery, TheNextSoundMessageIsDecoded) {
    sim::RunnerOptions options = QuietDecoder();
    options.sim.autoSend = true;
    options.sim.passingTypes = {80};
    StartSim(options);
    OpenPort();
    ExpectRecoveryFrom(*sim_, GetParam());
}

INSTANTIATE_TEST_SUITE_P(EveryKind, FaultRecovery,
                         testing::Values(sim::FaultKind::Split, sim::FaultKind::LineEnd,
                                         sim::FaultKind::Noise, sim::FaultKind::UnknownType,
                                         sim::FaultKind::BadChecksum, sim::FaultKind::DroppedByte),
                         [](const testing::TestParamInfo<sim::FaultKind>& info) {
                             return std::string(sim::FaultName(info.param));
                         });

}  // namespace
}  // namespace zb::e2e
