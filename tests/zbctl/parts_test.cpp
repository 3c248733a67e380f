// What zbctl's subcommands share: argument reading and the operator on the command line.

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "tools/zbctl/args.h"
#include "tools/zbctl/console_parts.h"

namespace zbctl {
namespace {

TEST(ReadWholeTest, TakesOnlyAWholeNumberInItsRange) {
    struct Case {
        const char* text;
        long long min, max;
        std::optional<long long> value;
    };
    constexpr long long kU32 = 0xFFFFFFFFLL;
    // clang-format off
    const Case cases[] = {
        {"42",                   0,  255,  42},
        {"255",                  0,  255,  255},
        {"256",                  0,  255,  std::nullopt},
        {"-1",                   0,  255,  std::nullopt},
        {"-1",                   -5, 5,    -1},
        {"4294967295",           0,  kU32, kU32},
        {"99999999999999999999", 0,  std::numeric_limits<long long>::max(), std::nullopt},
        {"",                     0,  255,  std::nullopt},
        {"4x",                   0,  255,  std::nullopt},
        {"1.5",                  0,  255,  std::nullopt},
        {"0x10",                 0,  255,  std::nullopt},
        {"x",                    0,  255,  std::nullopt},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadWhole(c.text, c.min, c.max), c.value);
    }
}

TEST(ReadMomentTest, TakesAnIsoDateAndTimeOnly) {
    auto moment = ReadMoment("2026-12-11T18:44:25");
    ASSERT_TRUE(moment);
    EXPECT_EQ(moment->date(), QDate(2026, 12, 11));
    EXPECT_EQ(moment->time(), QTime(18, 44, 25));
    for (const char* text : {"", "11/12/2026 18:44:25", "2026-13-01T00:00:00", "tomorrow"})
        EXPECT_FALSE(ReadMoment(text)) << text;
}

TEST(CommandLineOperatorTest, AnswersInOrderThenCancelsNewPromptsAndStopsOnOneShownAgain) {
    CommandLineOperator op("frame");
    op.answers = {"1500", "abc"};
    EXPECT_EQ(op.InputBox("frequenza", "t", "d"), "1500");
    EXPECT_EQ(op.InputBox("durata", "t", "d"), "abc");
    EXPECT_EQ(op.InputBox("pausa", "t", "d"), "");  // out of answers: a new prompt is cancelled
    try {
        op.InputBox("durata", "t", "d");  // asked again: nobody is there to answer
        FAIL() << "no UnansweredPrompt";
    } catch (const UnansweredPrompt& e) {
        EXPECT_EQ(e.prompt, "durata");
    }
}

}  // namespace
}  // namespace zbctl
