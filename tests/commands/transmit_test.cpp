#include "commands/transmit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/commands/bench.h"

namespace zb {
namespace {

using test::Bench;
using test::Hex;
using ::testing::ElementsAre;

TEST(AttendiTest, RoundsHalfEvenAndNeverWaitsForNothing) {
    RecordingPacer pacer;
    Attendi(pacer, 0);
    Attendi(pacer, -5);
    Attendi(pacer, 0.4);
    Attendi(pacer, 2.5);
    Attendi(pacer, 3.5);
    Attendi(pacer, 250);
    Attendi(pacer, 1e30);
    EXPECT_THAT(pacer.sleeps, ElementsAre(2, 4, 250, 2147483647));
}

TEST(InviaMessaggioTest, Command01GoesOutAndIsReported) {
    Bench b;
    ASSERT_TRUE(ComandoClick(b.console, 1));
    ASSERT_EQ(b.port.written.size(), 1u);
    EXPECT_EQ(Hex(b.port.written[0]), "00 01 01 00 00 00 01 0D 0A");
    EXPECT_EQ(Hex(b.console.state.MsgInvio), "00 01 01 00 00 00 01 0D 0A");
    EXPECT_EQ(b.view.Text(Ctl::txtDatiRicevuti),
              "11/12/2026 18:44:25 : Send : (0) (1) (1) (0) (0) (0) (1) (13) (10) \r\n");
    auto report = b.view.Lines(Ctl::txtDatiInviati);
    ASSERT_EQ(report.size(), 11u);
    EXPECT_EQ(report[0], "");
    EXPECT_EQ(report[3], "StartMessage=(0) ");
    EXPECT_EQ(report[5], "Reader=(1) ");
    EXPECT_EQ(report[6], "CheckSum=(0)  (0)  (0)  (1) ");
    EXPECT_EQ(report[9], "");
    EXPECT_EQ(report[10], ":␀:␁:␁:␀:␀:␀:␁:␍:␊");
    // the two 50 ms pauses around the write
    EXPECT_THAT(b.pacer.sleeps, ElementsAre(50, 50));
}

TEST(InviaMessaggioTest, EveryParameterlessCommandAtEveryDecoderNumber) {
    for (int command : {1, 2, 5, 7, 8, 9, 11, 12, 17, 50, 52, 54}) {
        for (int decoder = 1; decoder <= 250; ++decoder) {
            Bench b;
            b.console.state.IdDecoder = std::string(1, static_cast<char>(decoder));
            ComandoClick(b.console, command);
            ASSERT_EQ(b.port.written.size(), 1u);
            const std::string& f = b.port.written[0];
            ASSERT_EQ(f.size(), 9u);
            unsigned sum = static_cast<unsigned>(command + decoder);
            EXPECT_EQ(Hex(f), Hex(std::string("\0", 1) + static_cast<char>(command) +
                                  static_cast<char>(decoder) + std::string("\0\0", 2) +
                                  static_cast<char>((sum / 2) >> 8) +
                                  static_cast<char>((sum / 2) & 0xFF) + "\r\n"));
        }
    }
}

TEST(InviaMessaggioTest, TwoSendsKeepOnlyTheLastReportAndStackTheJournal) {
    Bench b;
    ComandoClick(b.console, 1);
    ComandoClick(b.console, 5);
    auto journal = b.view.Lines(Ctl::txtDatiRicevuti);
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_NE(journal[0].find("(0) (5) (1)"), std::string::npos);
    EXPECT_NE(journal[1].find("(0) (1) (1)"), std::string::npos);
    EXPECT_NE(b.view.Text(Ctl::txtDatiInviati).find("Tipo Messaggio inviato = 5 "),
              std::string::npos);
    EXPECT_EQ(b.view.Text(Ctl::txtDatiInviati).find("Tipo Messaggio inviato = 1 "),
              std::string::npos);
}

TEST(InviaMessaggioTest, DrainWaitLetsEventsRunUntilTheBufferEmpties) {
    Bench b;
    b.port.pendingOut = 9;
    b.port.drainAfterReads = 4;
    int ticks = 0;
    b.pacer.onEvents = [&] { ++ticks; };
    ComandoClick(b.console, 1);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(b.view.Text(Ctl::txtDatiInviati).empty());
}

TEST(InviaMessaggioTest, PortThatNeverDrainsIsGivenUpAfterTheBound) {
    Bench b;
    b.port.pendingOut = 9;  // flow control held: never drains
    const auto start = b.clock.tick;
    ComandoClick(b.console, 1);
    const int waited = b.clock.tick - start - 100;  // less the two 50 ms pauses
    EXPECT_GE(waited, DrainBoundMs(9, "9600,n,8,1"));
    EXPECT_LE(waited, DrainBoundMs(9, "9600,n,8,1") + 10);
    // the report is still written
    EXPECT_NE(b.view.Text(Ctl::txtDatiInviati).find("CheckSum valore assoluto=(1)"),
              std::string::npos);
}

TEST(InviaMessaggioTest, DrainBoundFollowsLengthAndSpeed) {
    EXPECT_EQ(DrainBoundMs(9, "9600,n,8,1"), 1000);
    EXPECT_EQ(DrainBoundMs(1000, "110,n,8,1"), 4 * 109091);
    EXPECT_EQ(DrainBoundMs(9, "rubbish"), 1000);
}

TEST(InviaMessaggioTest, ClosedPortWarnsAndPutsNothingInTheJournal) {
    Bench b;
    b.port.SetPortOpen(false);
    EXPECT_FALSE(ComandoClick(b.console, 1));
    ASSERT_EQ(b.op.messages.size(), 1u);
    EXPECT_EQ(b.op.messages[0].caption, "Zb Test");
    EXPECT_EQ(b.op.messages[0].icon, Operator::Icon::Warning);
    EXPECT_EQ(b.op.messages[0].text, "porta COM1: la porta non è aperta");
    EXPECT_EQ(b.view.Text(Ctl::txtDatiRicevuti), "");
    EXPECT_THAT(b.pacer.sleeps, ElementsAre(50));  // no drain wait, no second pause
    EXPECT_EQ(b.pacer.idles, 0);
}

TEST(InviaMessaggioTest, DeviceVanishingDuringTheDrainIsReportedOnce) {
    Bench b;
    b.port.pendingOut = 9;
    b.pacer.onEvents = [&] { b.port.Vanish("porta COM1 (/dev/ttyUSB0): scollegata"); };
    EXPECT_TRUE(ComandoClick(b.console, 1));
    EXPECT_EQ(b.pacer.idles, 1);
    ASSERT_EQ(b.op.messages.size(), 1u);
    EXPECT_EQ(b.op.messages[0].text, "porta COM1 (/dev/ttyUSB0): scollegata");
    EXPECT_EQ(b.port.TakeFailure(), "");
}

TEST(InviaMessaggioTest, FailureAlreadyToldByATickIsNotToldAgain) {
    Bench b;
    b.port.pendingOut = 9;
    b.pacer.onEvents = [&] {
        b.port.Vanish("porta COM1 (/dev/ttyUSB0): scollegata");
        b.port.TakeFailure();  // the window's tick shows it
    };
    ComandoClick(b.console, 1);
    EXPECT_TRUE(b.op.messages.empty());
}

}  // namespace
}  // namespace zb
