#include "tools/sim/sim_decoder.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tests/e2e/sim_test_support.h"
#include "tools/sim/decoder_message.h"

namespace zb::sim {
namespace {

using test::At;
using test::Field;
using test::Frame;
using test::PlainSumSound;
using test::Type;

SimOptions Options(int decoder = 1) {
    SimOptions options;
    options.decoder = decoder;
    options.seed = 7;
    options.rate = 100;
    return options;
}

// One answer expected for one frame.
std::string OnlyAnswer(SimDecoder& decoder, const std::string& frame, std::int64_t now = 0) {
    auto out = decoder.Receive(frame, now);
    EXPECT_EQ(out.size(), 1u) << test::Hex(frame);
    return out.empty() ? std::string() : out.front();
}

struct AnswerCase {
    int command;
    const char* parameters;
    int type;
    std::size_t length;
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << "command " << c.command;
}

class EveryCommand : public testing::TestWithParam<AnswerCase> {};

TEST_P(EveryCommand, IsAnsweredWithItsTypeLengthAndPlainSum) {
    const AnswerCase& c = GetParam();
    SimDecoder decoder(Options());
    std::string answer = OnlyAnswer(decoder, Frame(c.command, 1, c.parameters));
    EXPECT_EQ(Type(answer), c.type);
    EXPECT_EQ(answer.size(), c.length);
    EXPECT_TRUE(PlainSumSound(answer)) << test::Hex(answer);
    int expectedDecoder = c.command == 6 ? 9 : 1;  // 06 answers from the new number
    EXPECT_EQ(At(answer, 3), expectedDecoder);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, EveryCommand,
    testing::Values(AnswerCase{1, "", 129, 20}, AnswerCase{2, "", 130, 17},
                    AnswerCase{3, "1A 0C 0B 05 12 2C 19", 131, 10},
                    AnswerCase{4, "05 DC 00 C8 00 C8", 132, 10}, AnswerCase{5, "", 133, 20},
                    AnswerCase{6, "09", 134, 9}, AnswerCase{7, "", 135, 10},
                    AnswerCase{8, "", 136, 10}, AnswerCase{9, "", 137, 19},
                    AnswerCase{10, "00 00 00 07 00 03 01", 138, 10}, AnswerCase{11, "", 139, 10},
                    AnswerCase{12, "", 140, 10}, AnswerCase{13, "03", 141, 10},
                    AnswerCase{14, "00 FA", 142, 10}, AnswerCase{15, "02 58", 143, 10},
                    AnswerCase{16, "01", 144, 10}, AnswerCase{17, "", 145, 10},
                    AnswerCase{18, "00 00 00 64 00 01", 146, 10}, AnswerCase{19, "00 01", 147, 10},
                    AnswerCase{50, "", 178, 10}, AnswerCase{51, "63", 179, 10},
                    AnswerCase{52, "", 180, 10}, AnswerCase{53, "00 05", 181, 10},
                    AnswerCase{54, "", 182, 11}, AnswerCase{55, "", 183, 10},
                    AnswerCase{98, "12 34 56 78", 226, 10}, AnswerCase{99, "00", 227, 10}));

struct RefusalCase {
    const char* what;
    std::string frame;
    int refusedType;
    int code;
    int parameter;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.what;
}

class Refusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, AreReportedWithTypeCodeAndParameter) {
    const RefusalCase& c = GetParam();
    SimDecoder decoder(Options());
    auto out = decoder.Receive(c.frame, 0);
    auto quiet = decoder.Poll(SimDecoder::kQuietLineMs + 1);  // a short frame is judged then
    out.insert(out.end(), quiet.begin(), quiet.end());
    ASSERT_EQ(out.size(), 1u) << c.what;
    const std::string& report = out.front();
    EXPECT_EQ(report.size(), 12u);
    EXPECT_TRUE(PlainSumSound(report));
    EXPECT_EQ(Type(report), 255);
    EXPECT_EQ(At(report, 4), c.refusedType) << c.what;
    EXPECT_EQ(At(report, 5), c.code) << c.what;
    EXPECT_EQ(At(report, 6), c.parameter) << c.what;
}

std::string WithPlainSum(int command) {
    return test::Bytes("00") + Byte(command) + test::Bytes("01") +
           U32(static_cast<std::uint32_t>(command + 1)) + "\r\n";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, Refusals,
    testing::Values(
        RefusalCase{"checksum of the incoming kind (plain sum)", WithPlainSum(5), 5, 1, 0},
        RefusalCase{"unknown command 20", Frame(20, 1), 20, 2, 0},
        RefusalCase{"01 with a byte too many", Frame(1, 1, "07"), 1, 3, 0},
        RefusalCase{"06 with two bytes", Frame(6, 1, "02 03"), 6, 3, 0},
        RefusalCase{"frame shorter than a head and tail", test::Bytes("00 05 01 0D 0A"), 5, 3, 0},
        RefusalCase{"04 without parameters", Frame(4, 1), 4, 4, 1},
        RefusalCase{"53 with the switch only", Frame(53, 1, "01"), 53, 4, 2},
        RefusalCase{"10 cut after the progressive", Frame(10, 1, "00 00 00 07"), 10, 4, 2},
        RefusalCase{"04 frequency above 5100", Frame(4, 1, "13 ED 00 C8 00 C8"), 4, 5, 1},
        RefusalCase{"04 duration 5 ms", Frame(4, 1, "05 DC 00 05 00 C8"), 4, 5, 2},
        RefusalCase{"06 to number 0", Frame(6, 1, "00"), 6, 5, 1},
        RefusalCase{"16 with the flag 2", Frame(16, 1, "02"), 16, 5, 1},
        RefusalCase{"03 with month 13", Frame(3, 1, "1A 0D 0B 05 12 2C 19"), 3, 5, 2},
        RefusalCase{"53 level 7", Frame(53, 1, "00 07"), 53, 5, 2}));

TEST(SimDecoder, IgnoresSoundFramesForOtherDecodersAndFollowsCommand06) {
    SimDecoder decoder(Options(1));
    EXPECT_TRUE(decoder.Receive(Frame(1, 2), 0).empty());
    std::string answer = OnlyAnswer(decoder, Frame(6, 1, "05"));
    EXPECT_EQ(test::Hex(answer), "00 86 05 00 00 00 8B 0D 0A");
    EXPECT_TRUE(decoder.Receive(Frame(1, 1), 0).empty());
    EXPECT_EQ(Type(OnlyAnswer(decoder, Frame(1, 5))), 129);
}

TEST(SimDecoder, ClockRunsFromWhatCommand03SetAndTimerFrom07) {
    SimDecoder decoder(Options());
    // Thursday 31 December 2026, 23:59:30
    OnlyAnswer(decoder, Frame(3, 1, "1A 0C 1F 04 17 3B 1E"), 1000);
    std::string reading = OnlyAnswer(decoder, Frame(5, 1), 1000 + 45500);
    // 45.5 s later: Friday 1 January 2027, 00:00:15
    EXPECT_EQ(test::Hex(reading.substr(3, 7)), "1B 01 01 05 00 00 0F");
    EXPECT_EQ(Field(reading, 11, 4), 46500);  // the timer runs from power-on
    OnlyAnswer(decoder, Frame(7, 1), 50000);
    EXPECT_EQ(Field(OnlyAnswer(decoder, Frame(5, 1), 50250), 11, 4), 250);
}

TEST(SimDecoder, FirmwareTextEndsWithAByteTheConsoleLeavesOut) {
    SimDecoder decoder(Options());
    std::string answer = OnlyAnswer(decoder, Frame(1, 1));
    EXPECT_EQ(answer.substr(3, answer.size() - 10), "ZbSim 2.14");
    EXPECT_EQ(At(answer, static_cast<int>(answer.size()) - 6), 0);
}

TEST(SimDecoder, SensitivitySetBy53IsReadBy54) {
    SimDecoder decoder(Options());
    OnlyAnswer(decoder, Frame(53, 1, "00 05"));
    EXPECT_EQ(test::Hex(OnlyAnswer(decoder, Frame(54, 1))), "00 B6 01 00 05 00 00 00 BC 0D 0A");
}

TEST(SimDecoder, FramesAreCutTheSameHoweverTheyArrive) {
    // The frequency 3338 is 0D 0A: a CR LF inside the parameters.
    std::string beep = Frame(4, 1, "0D 0A 00 C8 00 C8");
    std::string stream = beep + Frame(54, 1) + Frame(9, 1);
    SimDecoder whole(Options());
    auto expected = whole.Receive(stream, 0);
    ASSERT_EQ(expected.size(), 3u);
    EXPECT_EQ(Type(expected[0]), 132);
    SimDecoder bytewise(Options());
    std::vector<std::string> got;
    for (char c : stream) {
        auto out = bytewise.Receive(std::string(1, c), 0);
        got.insert(got.end(), out.begin(), out.end());
    }
    EXPECT_EQ(got, expected);
}

TEST(SimDecoder, APartFrameIsJudgedOnlyOnceTheLineFallsQuiet) {
    SimDecoder decoder(Options());
    std::string beep = Frame(4, 1, "0D 0A 00 C8 00 C8");
    EXPECT_TRUE(decoder.Receive(beep.substr(0, 9), 0).empty());
    EXPECT_TRUE(decoder.Poll(SimDecoder::kQuietLineMs - 1).empty());
    auto late = decoder.Receive(beep.substr(9), SimDecoder::kQuietLineMs - 1);
    ASSERT_EQ(late.size(), 1u);
    EXPECT_EQ(Type(late[0]), 132);
}

TEST(SimDecoder, SendsRisingSoundPassingsAtTheRateOnlyWhileAutomaticSendingIsOn) {
    SimDecoder decoder(Options());
    EXPECT_TRUE(decoder.Poll(1000).empty());
    OnlyAnswer(decoder, Frame(11, 1), 1000);
    auto passings = decoder.Poll(1500);  // 100 a second for half a second
    ASSERT_EQ(passings.size(), 50u);
    std::map<int, std::size_t> lengths = {{80, 32}, {84, 32}, {90, 32}, {81, 27}, {83, 13}};
    double last = 0;
    std::set<int> types;
    for (const std::string& p : passings) {
        types.insert(Type(p));
        EXPECT_EQ(p.size(), lengths.at(Type(p)));
        EXPECT_TRUE(PlainSumSound(p));
        EXPECT_FALSE(HasInnerLineEnd(p));
        if (Type(p) == 83) continue;
        EXPECT_EQ(Field(p, 10, 4), last + 1);
        last = Field(p, 10, 4);
    }
    EXPECT_EQ(types, (std::set<int>{80, 81, 83, 84, 90}));
    EXPECT_EQ(decoder.PassingsSent(), 50u);
    OnlyAnswer(decoder, Frame(12, 1), 1500);
    EXPECT_TRUE(decoder.Poll(3000).empty());
}

TEST(SimDecoder, StoresPassingsWhileTimingAndCountsResendsAndClearsThem) {
    SimOptions options = Options();
    options.passingTypes = {80};
    SimDecoder decoder(options);
    OnlyAnswer(decoder, Frame(16, 1, "01"), 0);
    EXPECT_TRUE(decoder.Poll(200).empty());  // stored, not sent: automatic sending is off
    std::string range = OnlyAnswer(decoder, Frame(9, 1), 200);
    EXPECT_EQ(Field(range, 4, 2), 20);
    EXPECT_EQ(Field(range, 6, 4), 1);
    EXPECT_EQ(Field(range, 10, 4), 20);
    std::string memory = OnlyAnswer(decoder, Frame(2, 1), 200);
    EXPECT_EQ(Field(memory, 4, 4) - Field(memory, 8, 4), 20 * SimDecoder::kBytesPerPassing);

    auto resent = decoder.Receive(Frame(10, 1, "00 00 00 07 00 03 01"), 200);
    ASSERT_EQ(resent.size(), 4u);
    EXPECT_EQ(At(resent[0], 4), 1);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(Type(resent[i]), 90);
        EXPECT_EQ(Field(resent[i], 10, 4), 6 + i);
    }
    OnlyAnswer(decoder, Frame(17, 1), 200);
    OnlyAnswer(decoder, Frame(8, 1), 200);
    EXPECT_EQ(test::Hex(OnlyAnswer(decoder, Frame(9, 1), 500).substr(3, 10)),
              "00 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(At(OnlyAnswer(decoder, Frame(10, 1, "00 00 00 07 00 03 00"), 500), 4), 0);
}

TEST(SimDecoder, ManualPassingIsAnsweredAndSentWhileSending) {
    SimOptions options = Options();
    options.autoSend = true;
    options.rate = 0;
    SimDecoder decoder(options);
    auto out = decoder.Receive(Frame(52, 1), 0);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(Type(out[0]), 180);
    EXPECT_EQ(Type(out[1]), 80);
    EXPECT_EQ(Field(out[1], 14, 4), 0);  // no transponder: a manual passing
}

TEST(SimDecoder, SameSeedSameRace) {
    SimOptions options = Options();
    options.autoSend = true;
    SimDecoder a(options), b(options);
    EXPECT_EQ(a.Burst(0, 200), b.Burst(0, 200));
}

}  // namespace
}  // namespace zb::sim
