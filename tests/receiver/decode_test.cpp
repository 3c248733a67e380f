// Every recognised type decoded to its exact journal line.

#include <gtest/gtest.h>

#include <string>

#include "receiver/message_table.h"
#include "tests/receiver/rig.h"

namespace zb::test {
namespace {

struct LineCase {
    const char* name;
    const char* hex;
    const char* line;  // after the stamp
};

const std::string kPassing80 =
    "00 50 01 1A 0C 0B 12 2D 03 00 00 00 11 00 00 30 39 00 00 04 D2 00 03 02 00 00 ";

std::vector<LineCase> Cases() {
    static const std::string p80 = kPassing80 + "00 00 02 19 0D 0A";
    static const std::string p80ko = kPassing80 + "00 00 00 00 0D 0A";
    static const std::string p84 =
        "00 54 01 1A 0C 0B 12 2D 03 00 00 00 11 00 00 30 39 00 00 04 D2 00 03 02 00 00 00 00 02 1D "
        "0D 0A";
    return {
        {"Passing80", p80.c_str(),
         "Recv : SM=(0) Cmd=(80) AA=(26) MM=(12) GG=(11) HH=(18) MM=(45) SS=(3) Time=(1234) "
         "Prg=(17) TXT=(12345) Rind=(3) Bat=(2) CS(537) CS=Ok 537"},
        {"Passing80Unsound", p80ko.c_str(),
         "Recv : SM=(0) Cmd=(80) AA=(26) MM=(12) GG=(11) HH=(18) MM=(45) SS=(3) Time=(1234) "
         "Prg=(17) TXT=(12345) Rind=(3) Bat=(2) CS(0)          CS=  KO 537"},
        {"Passing84", p84.c_str(),
         "Recv : SM=(0) Cmd=(84) AA=(26) MM=(12) GG=(11) HH=(18) MM=(45) SS=(3) Time=(1234) "
         "Prg=(17) TXT=(12345) Rind=(3) Bat=(2) CS(541) CS=Ok 541"},
        {"Type81",
         "00 51 01 1A 0C 0B 12 2D 03 00 00 01 02 07 37 01 14 03 00 23 09 00 00 01 4A 0D 0A",
         "Recv : SM=(0) Cmd=(81) Decod=(1) AA=(26) MM=(12) GG=(11) Ora=(18) Min=(45) Sec=(3) "
         "Progr=(258) Dist=(7) Umidità=(55) Segno=(1) Temp=(20) Bat=(3) Segno=(0) Temp int=(35) "
         "Seg ant=(9) CS(330) CR=(13) LF=(10) CS=Ok 330"},
        {"Type81Unsound",
         "00 51 01 1A 0C 0B 12 2D 03 00 00 01 02 07 37 01 14 03 00 23 09 00 00 00 00 0D 0A",
         "Recv : SM=(0) Cmd=(81) Decod=(1) AA=(26) MM=(12) GG=(11) Ora=(18) Min=(45) Sec=(3) "
         "Progr=(258) Dist=(7) Umidità=(55) Segno=(1) Temp=(20) Bat=(3) Segno=(0) Temp int=(35) "
         "Seg ant=(9) CS(0) CR=(13) LF=(10) CS=Ko 330"},
        {"Type83", "00 53 01 00 00 30 39 00 00 00 BD 0D 0A",
         "Recv : SM=(0) Cmd=(83) Decod=(1) TXT=(12345) CS(189) CR=(13) LF=(10) CS=Ok 189"},
        {"Type83Unsound", "00 53 01 00 00 30 39 00 00 00 BE 0D 0A",
         "Recv : SM=(0) Cmd=(83) Decod=(1) TXT=(12345) CS(190) CR=(13) LF=(10) CS=Ko 189"},
        {"Type90",
         "00 5A 01 1A 0C 0B 12 2D 03 00 00 00 11 00 00 30 39 00 00 04 D2 00 03 02 00 28 00 00 02 "
         "4B 0D 0A",
         "Recv : SM=(0) Cmd=(90) Decod=(1) AA=(26) MM=(12) GG=(11) Ora=(18) Minuti=(45) "
         "Secondi=(3) Progr=(17) TXT=(12345) tempo=(1234) Rind=(3) Bat=(2) Vel=(40) CS(587) "
         "CR=(13) LF=(10) CS=Ok 587"},
        {"Type90Unsound",
         "00 5A 01 1A 0C 0B 12 2D 03 00 00 00 11 00 00 30 39 00 00 04 D2 00 03 02 00 28 00 00 00 "
         "00 0D 0A",
         "Recv : SM=(0) Cmd=(90) Decod=(1) AA=(26) MM=(12) GG=(11) Ora=(18) Minuti=(45) "
         "Secondi=(3) Progr=(17) TXT=(12345) tempo=(1234) Rind=(3) Bat=(2) Vel=(40) CS(0) "
         "CR=(13) LF=(10) CS=Ko 587"},
        {"Firmware129", "00 81 01 56 31 2E 30 00 00 00 01 67 0D 0A",
         "Recv : SM=(0) Cmd=(129) Decod=(1) Dati=(V1.0) CS(359) CR=(13) LF=(10) CS=Ok 359"},
        {"Firmware129Unsound", "00 81 01 56 31 2E 30 00 00 00 00 00 0D 0A",
         "Recv : SM=(0) Cmd=(129) Decod=(1) Dati=(V1.0) CS(0) CR=(13) LF=(10) CS=Ko 359"},
        // Latin-1 and a control byte as characters; the last data byte stays hidden.
        {"Firmware129Latin1", "00 81 01 E8 09 41 00 00 00 01 B4 0D 0A",
         "Recv : SM=(0) Cmd=(129) Decod=(1) Dati=(è\u2409A) CS(436) CR=(13) LF=(10) CS=Ok 436"},
        {"Firmware129Length10", "00 81 01 41 00 00 00 C3 0D 0A",
         "Recv : SM=(0) Cmd=(129) Decod=(1) Dati=() CS(195) CR=(13) LF=(10) CS=Ok 195"},
        {"Firmware129Length9", "00 81 01 00 00 00 82 0D 0A",
         "Recv : SM=(0) Cmd=(129) Decod=(1) CS(130) CR=(13) LF=(10) CS=Ok 130"},
        {"Firmware129Length6", "00 81 01 02 0D 0A",
         "Recv : SM=(0) Cmd=(129) Decod=(1) CS(8454402) CR=(13) LF=(10) CS=Ko 0"},
        {"Firmware129Length5", "00 81 01 0D 0A",
         "Recv : SM=(0) Cmd=(129) Decod=(1) CR=(13) LF=(10) CS=Ok 0"},
        {"Firmware129Length4", "00 81 0D 0A",
         "Recv : SM=(0) Cmd=(129) Decod=(13) CR=(13) LF=(10) CS=Ok 0"},
        {"Memory130", "00 82 01 00 01 00 00 00 00 80 00 00 00 01 04 0D 0A",
         "Recv : SM=(0) Cmd=(130) Decod=(1) Byte totali(65536) Byte liberi(32768) CS(260) "
         "CR=(13) LF=(10) CS=Ok 260"},
        {"Memory130Unsound", "00 82 01 00 01 00 00 00 00 80 00 00 00 00 00 0D 0A",
         "Recv : SM=(0) Cmd=(130) Decod=(1) Byte totali(65536) Byte liberi(32768) CS(0) "
         "CR=(13) LF=(10) CS=Ko 260"},
        {"Executed131", "00 83 01 01 00 00 00 85 0D 0A",
         "Recv : SM=(0) Cmd=(131) Decod=(1) eseguito=(1) CS(133) CR=(13) LF=(10) CS=Ok 133"},
        // The halved sum, as outgoing frames carry it, is not sound here.
        {"Executed131Halved", "00 83 01 01 00 00 00 42 0D 0A",
         "Recv : SM=(0) Cmd=(131) Decod=(1) eseguito=(1) CS(66) CR=(13) LF=(10) CS=Ko 133"},
        {"Executed132", "00 84 01 00 00 00 00 85 0D 0A",
         "Recv : SM=(0) Cmd=(132) Decod=(1) Eseguito=(0) CS(133) CR=(13) LF=(10) CS=Ok 133"},
        {"Executed132Unsound", "00 84 01 00 00 00 00 00 0D 0A",
         "Recv : SM=(0) Cmd=(132) Decod=(1) Eseguito=(0) CS(0) CR=(13) LF=(10) CS=Ko 133"},
        {"Clock133", "00 85 01 1A 0C 0B 05 12 2D 03 00 00 27 10 00 00 01 35 0D 0A",
         "Recv : SM=(0) Cmd=(133) Decod=(1) Anno=(26) Mese=(12) Giorno=(11) Settimana=(5) "
         "Ora=(18) Minuti=(45) Secondi=(3) Timer(10000) CS(309) CR=(13) LF=(10) CS=Ok 309"},
        {"Clock133Unsound", "00 85 01 1A 0C 0B 05 12 2D 03 00 00 27 10 00 00 00 00 0D 0A",
         "Recv : SM=(0) Cmd=(133) Decod=(1) Anno=(26) Mese=(12) Giorno=(11) Settimana=(5) "
         "Ora=(18) Minuti=(45) Secondi=(3) Timer(10000) CS(0) CR=(13) LF=(10) CS=Ko 309"},
        {"HeadOnly134", "00 86 01 00 00 00 87 0D 0A",
         "Recv : SM=(0) Cmd=(134) Decod=(1) CS(135) CR=(13) LF=(10) CS=Ok 135"},
        {"HeadOnly134Unsound", "00 86 01 00 00 00 43 0D 0A",
         "Recv : SM=(0) Cmd=(134) Decod=(1) CS(67) CR=(13) LF=(10) CS=Ko 135"},
        {"Passings137", "00 89 01 00 05 00 00 00 0A 00 00 00 0E 00 00 00 A7 0D 0A",
         "Recv : SM=(0) Cmd=(137) Decod=(1) Num(5) Progr da(10) Progr  a(14) CS(167) CR=(13) "
         "LF=(10) CS=Ok 167"},
        {"Passings137Unsound", "00 89 01 00 05 00 00 00 0A 00 00 00 0E 00 00 00 00 0D 0A",
         "Recv : SM=(0) Cmd=(137) Decod=(1) Num(5) Progr da(10) Progr  a(14) CS(0) CR=(13) "
         "LF=(10) CS=Ko 167"},
        {"Sensitivity182", "00 B6 01 01 05 00 00 00 BD 0D 0A",
         "Recv : SM=(0) Cmd=(182) Decod=(1) SwitchSensibilità=(1) LivelloSensibilità=(5) "
         "CS(189) CR=(13) LF=(10) CS=Ok 189"},
        {"Sensitivity182Unsound", "00 B6 01 01 05 00 00 00 BC 0D 0A",
         "Recv : SM=(0) Cmd=(182) Decod=(1) SwitchSensibilità=(1) LivelloSensibilità=(5) "
         "CS(188) CR=(13) LF=(10) CS=Ko 189"},
        {"Protocol227", "00 E3 01 01 00 00 00 E5 0D 0A",
         "Recv : SM=(0) Cmd=(227) Decod=(1) Stato=(1) CS(229) CR=(13) LF=(10) CS=Ok 229"},
        {"HardwareSetup226", "00 E2 01 01 02 03 04 00 00 00 ED 0D 0A",
         "Recv : SM=(0) Cmd=(226) Decod=(1) Dati=(1 2 3 4) CS(237) CR=(13) LF=(10) CS=Ok 237"},
        {"HardwareSetup226Unsound", "00 E2 01 01 02 03 04 00 00 00 00 0D 0A",
         "Recv : SM=(0) Cmd=(226) Decod=(1) Dati=(1 2 3 4) CS(0) CR=(13) LF=(10) CS=Ko 237"},
        {"HardwareSetup226NoOwnBytes", "00 E2 01 00 00 00 E3 0D 0A",
         "Recv : SM=(0) Cmd=(226) Decod=(1) CS(227) CR=(13) LF=(10) CS=Ok 227"},
        {"Error255Code5", "00 FF 01 04 05 02 00 00 01 0B 0D 0A",
         "Recv : SM=(0) Cmd=(255) Decod=(1) MSG orig=(4) Errore=(5)   valore param fuori "
         "rangeParametro=(2) CS(267) CR=(13) LF=(10) CS=Ok 267"},
        {"Error255Code1", "00 FF 01 02 01 00 00 00 01 03 0D 0A",
         "Recv : SM=(0) Cmd=(255) Decod=(1) MSG orig=(2) Errore=(1)   CheckSum "
         "erratoParametro=(0) CS(259) CR=(13) LF=(10) CS=Ok 259"},
        {"Error255Code2", "00 FF 01 03 02 00 00 00 01 05 0D 0A",
         "Recv : SM=(0) Cmd=(255) Decod=(1) MSG orig=(3) Errore=(2)   id mess. "
         "sconosciutoParametro=(0) CS(261) CR=(13) LF=(10) CS=Ok 261"},
        {"Error255Code3", "00 FF 01 04 03 01 00 00 01 08 0D 0A",
         "Recv : SM=(0) Cmd=(255) Decod=(1) MSG orig=(4) Errore=(3)   LL messaggio "
         "errataParametro=(1) CS(264) CR=(13) LF=(10) CS=Ok 264"},
        {"Error255Code4Unsound", "00 FF 01 04 04 03 00 00 00 00 0D 0A",
         "Recv : SM=(0) Cmd=(255) Decod=(1) MSG orig=(4) Errore=(4)   parametro obb "
         "mancanteParametro=(3) CS(0) CR=(13) LF=(10) CS=Ko 267"},
        {"Error255UnknownCode", "00 FF 01 09 09 09 00 00 01 1B 0D 0A",
         "Recv : SM=(0) Cmd=(255) Decod=(1) MSG orig=(9) Errore=(9) Parametro=(9) CS(283) "
         "CR=(13) LF=(10) CS=Ok 283"},
    };
}

class DecodedLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(DecodedLineTest, MessageInOneReadingGivesItsLine) {
    ReceiverRig rig;
    rig.Receive(GetParam().hex);
    ASSERT_EQ(rig.Journal().size(), 1u);
    EXPECT_EQ(rig.Journal()[0], std::string(ReceiverRig::kStamp) + GetParam().line);
    EXPECT_TRUE(rig.console.state.MsgRicevuto.empty());
    EXPECT_TRUE(rig.console.state.BufferRx.empty());
}

INSTANTIATE_TEST_SUITE_P(EveryType, DecodedLineTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The ten-byte status answers share one layout; each is sound with the sum in its checksum.
TEST(StatusAnswers, EveryStatusTypeShowsItsStatus) {
    const int kStatusTypes[] = {135, 136, 138, 139, 140, 141, 142, 143, 144,
                                145, 146, 147, 178, 179, 181, 183, 227};
    for (int type : kStatusTypes) {
        SCOPED_TRACE(type);
        ReceiverRig rig;
        int sum = type + 1 + 2;
        std::string message = {'\0', static_cast<char>(type), '\1', '\2', '\0', '\0',
                               '\0', static_cast<char>(sum),  '\r', '\n'};
        rig.port.Feed(message);
        rig.Tick();
        ASSERT_EQ(rig.Decoded().size(), 1u);
        std::string value = std::to_string(sum);
        EXPECT_EQ(rig.Decoded()[0], "Recv : SM=(0) Cmd=(" + std::to_string(type) +
                                        ") Decod=(1) Stato=(2) CS(" + value +
                                        ") CR=(13) LF=(10) CS=Ok " + value);
    }
}

TEST(MessageTable, RecognisesExactlyTheDecoderTypes) {
    std::vector<int> recognised;
    for (int value = 0; value < 256; ++value)
        if (FindMessageType(static_cast<unsigned char>(value))) recognised.push_back(value);
    std::vector<int> expected = {80, 81, 83, 84, 90};
    for (int t = 129; t <= 147; ++t) expected.push_back(t);
    for (int t : {178, 179, 181, 182, 183, 226, 227, 255}) expected.push_back(t);
    EXPECT_EQ(recognised, expected);
    EXPECT_EQ(FindMessageType(180), nullptr);
}

TEST(MessageTable, FixedLengthsMatchTheLayouts) {
    const std::pair<int, int> kLengths[] = {
        {80, 32},  {81, 27}, {83, 13},  {84, 32},  {90, 32},  {130, 17},         {131, 10},
        {133, 20}, {134, 9}, {137, 19}, {182, 11}, {255, 12}, {129, kAnyLength}, {226, kAnyLength}};
    for (auto [type, length] : kLengths)
        EXPECT_EQ(FindMessageType(static_cast<unsigned char>(type))->length, length) << type;
}

}  // namespace
}  // namespace zb::test
