#include "ui/logic/auto_test.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fakes/fakes.h"

namespace zb {
namespace {

using ::testing::ElementsAre;

struct AutoTestTest : ::testing::Test, FakeConsole {
    AutoTestTest() {
        port.SetPortOpen(true);
        console.state.IdDecoder = "\x01";
        view.texts[Ctl::Cicli] = "2";
        view.texts[Ctl::Pausa] = "100";
        for (Ctl box : {Ctl::CheckVF, Ctl::CheckMD, Ctl::CheckPM, Ctl::CheckDO})
            view.checked[box] = true;
    }
    // The command number of every frame that went out.
    std::vector<int> Commands() const {
        std::vector<int> commands;
        for (const std::string& frame : port.written) commands.push_back(frame.at(1));
        return commands;
    }
    // The pauses of the test itself: every third sleep (the sender sleeps 50 ms twice per frame).
    std::vector<int> TestPauses() const {
        std::vector<int> pauses;
        for (std::size_t i = 2; i < pacer.sleeps.size(); i += 3) pauses.push_back(pacer.sleeps[i]);
        return pauses;
    }
};

TEST_F(AutoTestTest, ClosedPortIsToldAndTheLogKeptAsItIs) {
    port.SetPortOpen(false);
    view.texts[Ctl::txt_TA_Inviati] = "vecchio";
    Command1Click(console);
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].text, "porta chiusa");
    EXPECT_EQ(op.messages[0].caption, "Zb Test");
    EXPECT_EQ(op.messages[0].icon, Operator::Icon::None);
    EXPECT_EQ(view.texts[Ctl::txt_TA_Inviati], "vecchio");
    EXPECT_TRUE(port.written.empty());
}

TEST_F(AutoTestTest, TwoCyclesSendTheQueriesInTheirOrderWithPausesAndLogTheLastCycle) {
    Command1Click(console);
    EXPECT_THAT(Commands(), ElementsAre(5, 1, 2, 9, 5, 1, 2, 9));
    EXPECT_THAT(pacer.sleeps.size(), 24u);
    EXPECT_THAT(TestPauses(), ElementsAre(100, 100, 100, 100, 100, 100, 100, 100));
    EXPECT_EQ(pacer.eventRuns, 8);
    EXPECT_EQ(view.texts[Ctl::txt_TA_Inviati],
              "\r\nprogr. 00000002 - msg 05 consulta data ora"
              "\r\nprogr. 00000002 - msg 01 versione firmware"
              "\r\nprogr. 00000002 - msg 02 memoria disponibile"
              "\r\nprogr. 00000002 - msg 09 interroga transiti"
              "\r\n\r\nFINE");
    EXPECT_FALSE(console.state.TestRunning);
}

TEST_F(AutoTestTest, FieldsThatAreNoNumbersAreReplacedBeforeTheRun) {
    view.texts[Ctl::Pausa] = "abc";
    view.texts[Ctl::Cicli] = "x";
    view.checked[Ctl::CheckMD] = view.checked[Ctl::CheckPM] = view.checked[Ctl::CheckDO] = false;
    Command1Click(console);
    EXPECT_EQ(view.texts[Ctl::Pausa], "0");
    EXPECT_EQ(view.texts[Ctl::Cicli], "5");
    EXPECT_THAT(Commands(), ElementsAre(1, 1, 1, 1, 1));
    EXPECT_THAT(pacer.sleeps, ::testing::Each(50));  // only the sender's own pauses

    view.texts[Ctl::Cicli] = "";
    Command1Click(console);
    EXPECT_EQ(view.texts[Ctl::Cicli], "5");
}

TEST_F(AutoTestTest, NoCycleForZeroOrNegativeCounts) {
    for (const char* cycles : {"0", "-3"}) {
        view.texts[Ctl::Cicli] = cycles;
        view.texts[Ctl::txt_TA_Inviati] = "prima";
        Command1Click(console);
        EXPECT_EQ(view.texts[Ctl::txt_TA_Inviati], "prima\r\n\r\nFINE");
    }
    EXPECT_TRUE(port.written.empty());
}

TEST_F(AutoTestTest, NoBoxTickedOnlyEmptiesTheLog) {
    for (Ctl box : {Ctl::CheckVF, Ctl::CheckMD, Ctl::CheckPM, Ctl::CheckDO})
        view.checked[box] = false;
    view.texts[Ctl::txt_TA_Inviati] = "prima";
    Command1Click(console);
    EXPECT_EQ(view.texts[Ctl::txt_TA_Inviati], "\r\n\r\nFINE");
    EXPECT_TRUE(port.written.empty());
    EXPECT_TRUE(pacer.sleeps.empty());
    EXPECT_EQ(pacer.eventRuns, 0);
}

TEST_F(AutoTestTest, StopTakesEffectAtTheEndOfTheCycle) {
    pacer.onEvents = [this] {
        if (port.written.size() == 1) Command3Click(console);
    };
    Command1Click(console);
    EXPECT_THAT(Commands(), ElementsAre(5, 1, 2, 9));
    EXPECT_THAT(view.texts[Ctl::txt_TA_Inviati], ::testing::EndsWith("transiti\r\n\r\nFINE"));
    EXPECT_TRUE(console.state.StopCiclo);
}

TEST_F(AutoTestTest, BoxesAndPauseAreReadAtEveryUseTheCountOnce) {
    pacer.onEvents = [this] {
        if (port.written.size() == 1) {
            view.checked[Ctl::CheckPM] = false;
            view.texts[Ctl::Pausa] = "7";
            view.texts[Ctl::Cicli] = "9";
        }
    };
    Command1Click(console);
    EXPECT_THAT(Commands(), ElementsAre(5, 1, 2, 5, 1, 2));
    EXPECT_THAT(TestPauses(), ElementsAre(100, 7, 7, 7, 7, 7));
}

TEST_F(AutoTestTest, ASecondClickDuringARunIsRefused) {
    int clicks = 0;
    pacer.onEvents = [this, &clicks] {
        ++clicks;
        Command1Click(console);
    };
    Command1Click(console);
    EXPECT_EQ(clicks, 8);
    EXPECT_THAT(Commands(), ElementsAre(5, 1, 2, 9, 5, 1, 2, 9));
    EXPECT_EQ(console.state.Progressivo, 3);
    // once the run is over a click starts a new one
    pacer.onEvents = nullptr;
    Command1Click(console);
    EXPECT_EQ(port.written.size(), 16u);
}

TEST_F(AutoTestTest, PortClosedDuringTheRunEndsItAfterTheCurrentMessage) {
    pacer.onEvents = [this] {
        if (port.written.size() == 2) port.SetPortOpen(false);
    };
    Command1Click(console);
    EXPECT_THAT(Commands(), ElementsAre(5, 1));
    EXPECT_EQ(view.texts[Ctl::txt_TA_Inviati],
              "\r\nprogr. 00000001 - msg 05 consulta data ora"
              "\r\nprogr. 00000001 - msg 01 versione firmware"
              "\r\n\r\nFINE");
    EXPECT_FALSE(console.state.TestRunning);
}

TEST_F(AutoTestTest, PortFailingDuringTheRunIsToldOnceAndEndsIt) {
    pacer.onEvents = [this] {
        if (port.written.size() == 1) port.failOutput = true;
    };
    Command1Click(console);
    EXPECT_THAT(Commands(), ElementsAre(5));
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].text, "porta COM1: errore di scrittura sul dispositivo");
    EXPECT_EQ(op.messages[0].icon, Operator::Icon::Warning);
    EXPECT_THAT(view.texts[Ctl::txt_TA_Inviati], ::testing::EndsWith("data ora\r\n\r\nFINE"));
}

TEST_F(AutoTestTest, PausesOutsideTheFieldsReachAreBounded) {
    view.checked[Ctl::CheckMD] = view.checked[Ctl::CheckPM] = view.checked[Ctl::CheckDO] = false;
    view.texts[Ctl::Cicli] = "1";
    const std::pair<const char*, int> cases[] = {
        {"-5", -1}, {"9E+99", 99999}, {"2.5", 2}, {"1e3", 1000}};
    for (const auto& [pause, expected] : cases) {
        SCOPED_TRACE(pause);
        pacer.sleeps.clear();
        view.texts[Ctl::Pausa] = pause;
        Command1Click(console);
        if (expected < 0) {
            EXPECT_THAT(pacer.sleeps, ElementsAre(50, 50));
        } else {
            EXPECT_THAT(pacer.sleeps, ElementsAre(50, 50, expected));
        }
    }
}

TEST_F(AutoTestTest, HugeCycleCountsAreBounded) {
    for (Ctl box : {Ctl::CheckVF, Ctl::CheckMD, Ctl::CheckPM, Ctl::CheckDO})
        view.checked[box] = false;
    view.texts[Ctl::Cicli] = "1E+99";
    Command1Click(console);
    EXPECT_EQ(console.state.Progressivo, kMaxCycles + 1);
}

TEST_F(AutoTestTest, ALogGrownPastItsLimitIsEmptiedAtTheEndOfTheCycle) {
    view.texts[Ctl::Cicli] = "1";
    pacer.onEvents = [this] {
        if (port.written.size() == 4) view.texts[Ctl::txt_TA_Inviati] += std::string(65001, 'x');
    };
    Command1Click(console);
    EXPECT_EQ(view.texts[Ctl::txt_TA_Inviati], "\r\n\r\nFINE");
}

}  // namespace
}  // namespace zb
