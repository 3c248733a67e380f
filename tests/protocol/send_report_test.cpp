#include "protocol/send_report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "tests/support/hex.h"

namespace zb {
namespace {

using test::Bytes;
using ::testing::ElementsAre;

TEST(SendReportTest, ByteListEndsWithABlank) {
    EXPECT_EQ(ByteList(Bytes("00 01 01 00 00 00 01 0D 0A")),
              "(0) (1) (1) (0) (0) (0) (1) (13) (10) ");
    EXPECT_EQ(ByteList(""), "");
}

TEST(SendReportTest, Command04WithAnswers) {
    const std::string frame = Bytes("00 04 01 05 DC 00 C8 00 C8 00 00 01 3B 0D 0A");
    EXPECT_EQ(ReportHeader(4, frame),
              "Tipo Messaggio inviato = 4       Lunghezza messaggio inviato = 15       (0) (4) "
              "(1) (5) (220) (0) (200) (0) (200) (0) (0) (1) (59) (13) (10) ");
    EXPECT_THAT(BreakdownLines(4, frame),
                ElementsAre("StartMessage=(0) ", "Comando=(4) ", "Reader=(1) ", "Frequenza=(1500) ",
                            "Durata=(200) ", "Pausa=(200) ", "CheckSum=(0)  (0)  (1)  (59) ",
                            "CheckSum valore assoluto=(315)", "EndMessage=(13)  (10) "));
}

TEST(SendReportTest, TypeLinesReadFixedPositionsWhateverTheFrameHolds) {
    // command 04 sent without parameters: the type lines read checksum and CR LF
    EXPECT_THAT(BreakdownLines(4, Bytes("00 04 01 00 00 00 02 0D 0A")),
                ElementsAre("StartMessage=(0) ", "Comando=(4) ", "Reader=(1) ", "Frequenza=(0) ",
                            "Durata=(2) ", "Pausa=(3338) ", "CheckSum=(0)  (0)  (0)  (2) ",
                            "CheckSum valore assoluto=(2)", "EndMessage=(13)  (10) "));
    // command 10 without parameters: position 10 lies beyond the end and reads 0
    auto lines10 = BreakdownLines(10, Bytes("00 0A 01 00 00 00 05 0D 0A"));
    EXPECT_EQ(lines10[3], "Progressivo=(5) ");
    EXPECT_EQ(lines10[4], "n° transiti=(3338) ");
    EXPECT_EQ(lines10[5], "Tipo msg=(0) ");
}

TEST(SendReportTest, EveryTypeWithLinesHasItsLabels) {
    struct Case {
        int type;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {3,
         {"Anno=(26) ", "Mese=(12) ", "Giorno=(11) ", "Settimana=(5) ", "Ore=(18) ", "Minuti=(44) ",
          "Secondi=(25) "}},
        {6, {"Id nuovo=(5) "}},
        {13, {"Rindondanze=(3) "}},
        {14, {"Tempo rilascio=(250) "}},
        {15, {"Larghezza antenna=(600) "}},
        {16, {"Memorizza=(1) "}},
        {18,
         {"Tempo interruzione=(0) ", "Tempo attesa=(100) ", "Tipo contatto=(0) ",
          "id fotocellula=(1) "}},
        {19, {"Modalità di lavoro (0=relativa 1=assoluta)=(1) "}},
        {51, {"Autostart=(0) "}},
        {99, {"Protocollo=(50) "}},
        {1, {}},
    };
    const std::map<int, std::string> parameters = {
        {3, "1A 0C 0B 05 12 2C 19"},
        {6, "05"},
        {13, "03"},
        {14, "00 FA"},
        {15, "02 58"},
        {16, "01"},
        {18, "00 00 00 64 00 01"},
        {19, "00 01"},
        {51, "00"},
        {99, "32"},
        {1, ""},
    };
    for (const Case& c : cases) {
        std::string frame = Bytes("00") + static_cast<char>(c.type) + Bytes("01") +
                            Bytes(parameters.at(c.type)) + Bytes("00 00 00 00 0D 0A");
        auto lines = BreakdownLines(c.type, frame);
        ASSERT_EQ(lines.size(), 6 + c.labels.size()) << c.type;
        for (std::size_t i = 0; i < c.labels.size(); ++i) EXPECT_EQ(lines[3 + i], c.labels[i]);
    }
}

TEST(SendReportTest, WholeReportLayout) {
    const std::string frame = Bytes("00 01 01 00 00 00 01 0D 0A");
    EXPECT_EQ(SendReport(1, frame),
              "\r\nTipo Messaggio inviato = 1       Lunghezza messaggio inviato = 9       "
              "(0) (1) (1) (0) (0) (0) (1) (13) (10) \r\n"
              "\r\nStartMessage=(0) \r\nComando=(1) \r\nReader=(1) \r\n"
              "CheckSum=(0)  (0)  (0)  (1) \r\nCheckSum valore assoluto=(1)\r\n"
              "EndMessage=(13)  (10) \r\n"
              "\r\n:␀:␁:␁:␀:␀:␀:␁:␍:␊\r\n");
}

TEST(SendReportTest, CharacterLineShowsEveryByteOnOneLine) {
    EXPECT_EQ(CharacterLine(Bytes("00 41 0D 0A E9 7F")), ":␀:A:␍:␊:é:␡");
}

}  // namespace
}  // namespace zb
