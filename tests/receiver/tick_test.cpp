// The tick: its order, the raw view, framing at CR LF, dispatch, recovery, status and upkeep.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "receiver/decoded_line.h"
#include "receiver/status.h"
#include "tests/receiver/rig.h"

namespace zb::test {
namespace {

const char* kExecuted131 = "00 83 01 01 00 00 00 85 0D 0A";
const char* kLine131 =
    "Recv : SM=(0) Cmd=(131) Decod=(1) eseguito=(1) CS(133) CR=(13) LF=(10) CS=Ok 133";
const char* kHeadOnly134 = "00 86 01 00 00 00 87 0D 0A";
const char* kLine134 = "Recv : SM=(0) Cmd=(134) Decod=(1) CS(135) CR=(13) LF=(10) CS=Ok 135";
// A passing whose bytes 12 and 13 are CR LF (progressive number 0x00000D0A = 3338).
const char* kPassingWithCrLf =
    "00 50 01 1A 0C 0B 12 2D 03 00 00 0D 0A 00 00 30 39 00 00 04 D2 00 03 02 00 00 00 00 02 1F "
    "0D 0A";
const char* kLinePassingWithCrLf =
    "Recv : SM=(0) Cmd=(80) AA=(26) MM=(12) GG=(11) HH=(18) MM=(45) SS=(3) Time=(1234) "
    "Prg=(3338) TXT=(12345) Rind=(3) Bat=(2) CS(543) CS=Ok 543";

TEST(Reception, IdleTickTouchesOnlyStatusAndUpkeep) {
    ReceiverRig rig;
    rig.view.texts[Ctl::txtComodo] = "old";
    rig.console.state.BufferRx = "\x01\x02";
    rig.console.state.MsgRicevuto = Bytes("00 83 01 0D 0A");  // waits for its rest
    rig.Tick();
    EXPECT_EQ(rig.view.texts[Ctl::txtComodo], "old");
    EXPECT_EQ(rig.console.state.BufferRx, "\x01\x02");
    EXPECT_EQ(rig.console.state.MsgRicevuto, Bytes("00 83 01 0D 0A"));
    EXPECT_EQ(rig.view.panels.size(), 3u);
    EXPECT_TRUE(rig.Journal().empty());
}

TEST(Reception, RawViewLineShowsEveryByteAndTheLength) {
    ReceiverRig rig;
    rig.Receive("00 83 01");
    EXPECT_EQ(
        rig.view.Lines(Ctl::txtComodo),
        std::vector<std::string>{"11/12/2026 18:44:25msg ricevuto :  0 131 1   lunghezza msg=3"});
    EXPECT_EQ(rig.console.state.BufferRx, Bytes("00 83 01"));
    rig.Receive("0D");
    EXPECT_EQ(rig.view.Lines(Ctl::txtComodo)[0],
              "11/12/2026 18:44:25msg ricevuto :  13   lunghezza msg=1");  // newest on top
}

// A device that vanishes between the count and the read: the tick goes on as if nothing came.
class VanishingPort : public FakeSerialPort {
  public:
    int InBufferCount() override { return vanished ? 3 : FakeSerialPort::InBufferCount(); }
    std::string Input() override {
        if (vanished) throw PortError("porta COM1: dispositivo scollegato");
        return FakeSerialPort::Input();
    }
    bool vanished = true;
};

TEST(Reception, FailedReadingIsTakenAsNothingReceived) {
    ReceiverRig rig;
    VanishingPort port;
    port.SetPortOpen(true);
    Console console{port, rig.op, rig.clock, rig.pacer, rig.view};
    console.state.BufferRx = Bytes(kExecuted131);
    EXPECT_NO_THROW(Timer1Tick(console));
    EXPECT_EQ(rig.view.panels.size(), 3u);
    EXPECT_TRUE(rig.view.texts[Ctl::txtComodo].empty());
    EXPECT_EQ(rig.Decoded(), std::vector<std::string>{kLine131});
    port.vanished = false;
    port.Feed(Bytes(kHeadOnly134));
    Timer1Tick(console);
    EXPECT_EQ(rig.Decoded(), (std::vector<std::string>{kLine131, kLine134}));
}

TEST(Framing, TwoMessagesInOneReadingAreDecodedInTwoTicks) {
    ReceiverRig rig;
    rig.Receive(std::string(kExecuted131) + " " + kHeadOnly134);
    EXPECT_EQ(rig.view.Lines(Ctl::txtComodo).size(), 1u);
    EXPECT_EQ(rig.Decoded(), std::vector<std::string>{kLine131});
    rig.Tick();
    EXPECT_EQ(rig.Decoded(), (std::vector<std::string>{kLine131, kLine134}));
}

TEST(Framing, ReadingSplitBetweenCrAndLfDecodesWhenTheLfArrives) {
    ReceiverRig rig;
    rig.Receive("00 83 01 01 00 00 00 85 0D");
    EXPECT_TRUE(rig.Journal().empty());
    rig.Receive("0A");
    EXPECT_EQ(rig.view.Lines(Ctl::txtComodo).size(), 2u);
    EXPECT_EQ(rig.Decoded(), std::vector<std::string>{kLine131});
}

TEST(Framing, CrLfInsideAMessageJoinsTheTwoPieces) {
    ReceiverRig rig;
    rig.Receive(kPassingWithCrLf);
    EXPECT_EQ(rig.console.state.MsgRicevuto.size(), 13u);  // the first piece waits
    EXPECT_TRUE(rig.Journal().empty());
    rig.Tick();
    EXPECT_EQ(rig.Decoded(), std::vector<std::string>{kLinePassingWithCrLf});
    EXPECT_TRUE(rig.console.state.MsgRicevuto.empty());
}

TEST(Framing, UnrecognisedPiecesAreDroppedSilently) {
    const char* kDropped[] = {
        "00 B4 01 00 00 00 00 B5 0D 0A",  // type 180: not an answer the console knows
        "0D 0A",                          // a buffer that begins with CR LF
        "00 00 0D 0A",
    };
    for (const char* dropped : kDropped) {
        SCOPED_TRACE(dropped);
        ReceiverRig rig;
        rig.Receive(std::string(dropped) + " " + kExecuted131);
        EXPECT_TRUE(rig.console.state.MsgRicevuto.empty());
        EXPECT_TRUE(rig.Journal().empty());
        rig.Tick();
        EXPECT_EQ(rig.Decoded(), std::vector<std::string>{kLine131});
    }
}

TEST(Framing, FirmwareAnswerWithCrLfInItsDataIsDecodedAsTwoPieces) {
    ReceiverRig rig;
    // "V1" CR LF "0": the first piece is a 6-byte type 129, the rest begins with "0" (0x30).
    rig.Receive("00 81 01 56 31 0D 0A 30 00 00 00 01 5B 0D 0A");
    EXPECT_EQ(rig.Decoded(), std::vector<std::string>{"Recv : SM=(0) Cmd=(129) Decod=(1) "
                                                      "CS(2164348465) CR=(13) LF=(10) CS=Ko 0"});
    rig.Tick();  // the rest: byte 2 is 0, not recognised, dropped
    EXPECT_EQ(rig.Decoded().size(), 1u);
    EXPECT_TRUE(rig.console.state.MsgRicevuto.empty());
}

TEST(Framing, BytesWaitingAfterThePortClosesAreStillCut) {
    ReceiverRig rig;
    rig.Receive(std::string(kExecuted131) + " " + kHeadOnly134);
    rig.port.SetPortOpen(false);
    rig.Tick();
    EXPECT_EQ(rig.Decoded(), (std::vector<std::string>{kLine131, kLine134}));
}

TEST(Recovery, OverlongHeldMessageGivesUpItsFirstPieceOnly) {
    ReceiverRig rig;
    rig.Receive("00 50 01 0D 0A");  // noise of type 80: held, it may still grow
    rig.Receive(kExecuted131);      // joined: 15 bytes, still short of 32
    EXPECT_EQ(rig.console.state.MsgRicevuto.size(), 15u);
    rig.Receive(kPassingWithCrLf);  // now the pieces add up past 32
    rig.Ticks(6);
    EXPECT_EQ(rig.Decoded(), (std::vector<std::string>{kLine131, kLinePassingWithCrLf}));
    EXPECT_TRUE(rig.console.state.MsgRicevuto.empty());
    EXPECT_TRUE(rig.console.state.BufferRx.empty());
    // The given-up noise is still on view as it was read.
    EXPECT_EQ(rig.view.Lines(Ctl::txtComodo).back(),
              "11/12/2026 18:44:25msg ricevuto :  0 80 1 13 10   lunghezza msg=5");
}

TEST(Recovery, PieceLongerThanItsTypeIsDroppedAtOnce) {
    ReceiverRig rig;
    rig.Receive(std::string("00 83 01 01 00 00 00 85 77 0D 0A ") + kHeadOnly134);
    EXPECT_TRUE(rig.console.state.MsgRicevuto.empty());
    rig.Tick();
    EXPECT_EQ(rig.Decoded(), std::vector<std::string>{kLine134});
}

TEST(Recovery, HardwareSetupAnswerDoesNotStopReception) {
    ReceiverRig rig;
    rig.Receive(std::string("00 E2 01 01 00 00 00 E4 0D 0A ") + kExecuted131);
    rig.Tick();
    ASSERT_EQ(rig.Decoded().size(), 2u);
    EXPECT_EQ(rig.Decoded()[1], kLine131);
}

TEST(DecodeAvailable, DecodesEveryCompleteMessageAndKeepsTheRest) {
    ReceiverRig rig;
    rig.console.state.BufferRx = Bytes(std::string("00 50 01 0D 0A ") + kExecuted131 + " " +
                                       kPassingWithCrLf + " " + kHeadOnly134 + " 00 83 01 01");
    EXPECT_EQ(DecodeAvailable(rig.console), 3);
    EXPECT_EQ(rig.Decoded(), (std::vector<std::string>{kLine131, kLinePassingWithCrLf, kLine134}));
    EXPECT_EQ(rig.console.state.BufferRx, Bytes("00 83 01 01"));
    EXPECT_EQ(DecodeAvailable(rig.console), 0);
}

TEST(TimeStamp, MillisecondDigitsComeFromTheTickCounter) {
    const std::pair<std::int32_t, int> kCases[] = {
        {1000, 0},  {1045, 45},  {2007, 7},     {7, 7},           {-5, -5},
        {-99, -99}, {-100, 100}, {-12345, 345}, {INT32_MAX, 647}, {INT32_MIN, 648},
    };
    for (auto [tick, digits] : kCases) EXPECT_EQ(Xmillesimi(tick), digits) << tick;
}

TEST(TimeStamp, StampJoinsDateTimeAndDigits) {
    ReceiverRig rig;
    rig.clock.tick = -5;
    rig.Receive(kExecuted131);
    rig.clock.tick = 123045;
    rig.Receive(kHeadOnly134);
    auto journal = rig.Journal();
    EXPECT_EQ(journal[1], std::string("11/12/2026 18:44:25.-5 : ") + kLine131);
    EXPECT_EQ(journal[0], std::string("11/12/2026 18:44:25.45 : ") + kLine134);
}

TEST(StatusBar, PanelsShowTimeStateAndPortSettings) {
    ReceiverRig rig;
    rig.console.trueWord = "Vero";
    rig.console.falseWord = "Falso";
    rig.port.SetPortOpen(false);
    rig.port.SetCommPort(3);
    rig.port.SetSettings("19200,e,7,2");
    rig.Tick();
    EXPECT_EQ(rig.view.panels["Tempo"], "11/12/2026 - 18:44:25");
    EXPECT_EQ(rig.view.panels["Status"], "Stato: ");
    EXPECT_EQ(rig.view.panels["Settings"],
              "Impostazioni: porta=COM3 setting=19200,e,7,2 porta aperta=Falso");
    rig.port.SetPortOpen(true);
    rig.Tick();
    EXPECT_EQ(rig.view.panels["Settings"],
              "Impostazioni: porta=COM3 setting=19200,e,7,2 porta aperta=Vero");
}

TEST(Upkeep, GrowingAreasAreCutBackAndTheJournalNever) {
    const Ctl kCut[] = {Ctl::txtComodo, Ctl::txtDatiInviati, Ctl::txt_TA_Inviati};
    for (Ctl area : kCut) {
        ReceiverRig rig;
        // Two-byte characters: the bound counts characters, not bytes.
        std::string atBound;
        for (int i = 0; i < 65000; ++i) atBound += "à";
        rig.view.texts[area] = atBound;
        rig.view.texts[Ctl::txtDatiRicevuti] = std::string(70000, 'j');
        rig.Tick();
        EXPECT_EQ(rig.view.texts[area], atBound);
        rig.view.texts[area] = "x" + atBound;
        rig.Tick();
        EXPECT_EQ(rig.view.texts[area], "x" + atBound.substr(0, 2 * 59999));
        EXPECT_EQ(rig.view.Length(Ctl::txtDatiRicevuti), 70000u);
    }
}

TEST(Upkeep, RawViewLosesItsOldestLines) {
    ReceiverRig rig;
    rig.view.texts[Ctl::txtComodo] = std::string(65000, 'o');
    rig.Receive("00");
    EXPECT_EQ(rig.view.Length(Ctl::txtComodo), kTextAreaKeep);
    EXPECT_EQ(rig.view.Lines(Ctl::txtComodo)[0],
              "11/12/2026 18:44:25msg ricevuto :  0   lunghezza msg=1");
}

}  // namespace
}  // namespace zb::test
