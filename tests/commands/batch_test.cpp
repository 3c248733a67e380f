#include "commands/setup_batch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/commands/bench.h"

namespace zb {
namespace {

using test::Bench;
using test::Hex;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

const char* const kLines[] = {
    "Msg 03 - Impostazione data e ora con data e ora del pc",
    "Msg 11 - Invio automatico passaggi. (impostato a SI)",
    "Msg 13 - Rindondanze (impostato a 3)",
    "Msg 14 - Imposta tempo minimo per rilascio transiti (impostato a 250)",
    "Msg 19 - Modalità rappresentazione tempo (impostato a modalità Zb)",
    "Msg 53 - Sensibilità imposta (ponticello aperto trimmer al massimo)",
    "Msg 99 - Tipo protocollo (Zb)",
    "Msg 06 - ID Decoder (Impostato a 1)",
};

// Messaggi after the first `lines` steps.
std::string Messaggi(std::size_t lines) {
    std::string text = "Messaggi inviati\r\n\r\n";
    for (std::size_t i = 0; i < lines; ++i) text += std::string(kLines[i]) + "\r\n";
    return text;
}

std::vector<std::string> WrittenHex(const FakeSerialPort& port) {
    std::vector<std::string> hex;
    for (const std::string& frame : port.written) hex.push_back(Hex(frame));
    return hex;
}

TEST(SetupBatchTest, EightFramesInOrderWithDecoder1) {
    Bench b;
    b.view.texts[Ctl::Messaggi] = "Messaggi";
    ComandoClick(b.console, 100);
    EXPECT_THAT(
        WrittenHex(b.port),
        ElementsAre("00 03 01 1A 0C 0B 05 12 2C 19 00 00 00 48 0D 0A", "00 0B 01 00 00 00 06 0D 0A",
                    "00 0D 01 03 00 00 00 08 0D 0A", "00 0E 01 00 FA 00 00 00 84 0D 0A",
                    "00 13 01 00 01 00 00 00 0A 0D 0A", "00 35 01 00 05 00 00 00 1D 0D 0A",
                    "00 63 01 00 00 00 00 32 0D 0A", "00 06 01 01 00 00 00 04 0D 0A"));
    EXPECT_EQ(b.view.texts[Ctl::Messaggi], Messaggi(8));
    EXPECT_EQ(b.console.state.IdDecoder, "\x01");
    EXPECT_EQ(Hex(b.console.state.MsgInvio), "00 06 01 01 00 00 00 04 0D 0A");
    // the journal has eight send lines, the command-06 line on top; the report is the last
    auto journal = b.view.Lines(Ctl::txtDatiRicevuti);
    ASSERT_EQ(journal.size(), 8u);
    EXPECT_THAT(journal[0],
                ::testing::EndsWith(" : Send : (0) (6) (1) (1) (0) (0) (0) (4) (13) (10) "));
    EXPECT_THAT(b.view.texts[Ctl::txtDatiInviati], ::testing::HasSubstr("Id nuovo=(1) "));
}

TEST(SetupBatchTest, Decoder7IsKeptForTheWholeBatchThen1) {
    Bench b;
    b.console.state.IdDecoder = "\x07";
    ComandoClick(b.console, 100);
    ASSERT_EQ(b.port.written.size(), 8u);
    for (const std::string& frame : b.port.written) EXPECT_EQ(frame[2], '\x07') << Hex(frame);
    EXPECT_EQ(Hex(b.port.written[7]), "00 06 07 01 00 00 00 07 0D 0A");
    EXPECT_EQ(Hex(b.port.written[2]), "00 0D 07 03 00 00 00 0B 0D 0A");
    ComandoClick(b.console, 1);
    EXPECT_EQ(Hex(b.port.written.back()), "00 01 01 00 00 00 01 0D 0A");
}

TEST(SetupBatchTest, EachLineShowsBeforeItsFrameAndEventsRunBeforeEachPause) {
    Bench b;
    std::vector<std::string> captionsAtEvents;
    b.pacer.onEvents = [&] {
        captionsAtEvents.push_back(b.view.texts[Ctl::Messaggi]);
        // events come after the send's own pauses and before the batch's 250 ms pause
        EXPECT_EQ(b.pacer.sleeps.back(), 50);
    };
    ComandoClick(b.console, 100);
    ASSERT_EQ(captionsAtEvents.size(), 7u);
    for (std::size_t k = 0; k < 7; ++k) EXPECT_EQ(captionsAtEvents[k], Messaggi(k + 1));
    std::vector<int> pauses;
    for (int step = 0; step < 8; ++step) {
        pauses.insert(pauses.end(), {50, 50});
        if (step < 7) pauses.push_back(250);
    }
    EXPECT_THAT(b.pacer.sleeps, ElementsAreArray(pauses));
    EXPECT_EQ(b.pacer.eventRuns, 7);
}

TEST(SetupBatchTest, AClickDuringTheBatchDoesNotChangeItsDecoderNumber) {
    Bench b({"9"});
    int events = 0;
    b.pacer.onEvents = [&] {
        if (++events == 2) ComandoClick(b.console, 6);
    };
    ComandoClick(b.console, 100);
    ASSERT_EQ(b.port.written.size(), 9u);
    EXPECT_EQ(Hex(b.port.written[2]), "00 06 01 09 00 00 00 08 0D 0A");
    for (std::size_t i : {0u, 1u, 3u, 4u, 5u, 6u, 7u, 8u}) EXPECT_EQ(b.port.written[i][2], '\x01');
    EXPECT_EQ(b.console.state.IdDecoder, "\x01");
}

TEST(SetupBatchTest, ASecondRunStartsTheListAgain) {
    Bench b;
    ComandoClick(b.console, 100);
    ComandoClick(b.console, 100);
    EXPECT_EQ(b.view.texts[Ctl::Messaggi], Messaggi(8));
    EXPECT_EQ(b.port.written.size(), 16u);
}

TEST(SetupBatchTest, ARefusedFrameEndsTheBatchAndKeepsTheDecoderNumber) {
    Bench b;
    b.console.state.IdDecoder = "\x07";
    b.port.SetPortOpen(false);
    EXPECT_FALSE(RunSetupBatch(b.console));
    EXPECT_TRUE(b.port.written.empty());
    ASSERT_EQ(b.op.messages.size(), 1u);
    EXPECT_EQ(b.op.messages[0].icon, Operator::Icon::Warning);
    EXPECT_EQ(b.view.texts[Ctl::Messaggi], Messaggi(1));
    EXPECT_EQ(b.console.state.IdDecoder, "\x07");
}

}  // namespace
}  // namespace zb
