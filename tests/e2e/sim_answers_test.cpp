// The simulator's slow and forgetful answers, and a field of transponders that read each at a
// level of its own: what zbctl check and monitor --summary are measured against.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "tests/e2e/sim_test_support.h"
#include "tools/sim/answer_timing.h"
#include "tools/sim/decoder_message.h"
#include "tools/sim/passing_generator.h"
#include "tools/sim/sim_decoder.h"

namespace zb::sim {
namespace {

using test::Field;
using test::Type;

std::string Answer(int n) {
    return DecoderMessage(131, 1, U8(static_cast<std::uint32_t>(n)));
}
std::string APassing() {
    return DecoderMessage(83, 1, U32(1234567));
}

TEST(AnswerHold, EachAnswerWaitsItsDrawnDelayAndPassingsNeverOvertakeIt) {
    AnswerHold hold({100, 30, 0}, 5);
    std::vector<int> delays;
    for (int i = 0; i < 200; ++i) {
        const std::int64_t said = i * 1000;
        hold.Take({Answer(i), APassing()}, said);
        EXPECT_TRUE(hold.Due(said + 69).empty());
        std::int64_t wait = hold.MsUntilNext(said);
        ASSERT_GE(wait, 70);
        ASSERT_LE(wait, 130);
        auto due = hold.Due(said + wait);
        ASSERT_EQ(due.size(), 2u);  // the passing said after the answer comes with it
        EXPECT_EQ(Type(due[0]), 131);
        EXPECT_EQ(Type(due[1]), 83);
        EXPECT_EQ(hold.MsUntilNext(said + wait), -1);
        delays.push_back(static_cast<int>(wait));
    }
    std::sort(delays.begin(), delays.end());
    EXPECT_NEAR(delays[delays.size() / 2], 100, 8);
    EXPECT_LT(delays.front(), 80);  // the jitter is really used, both ways
    EXPECT_GT(delays.back(), 120);
    EXPECT_EQ(hold.LeftOut(), 0u);
}

TEST(AnswerHold, LeavesOutAnswersOnlyAndCountsEachOneItLeftOut) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        AnswerHold hold({0, 0, 0.25}, seed);
        std::set<int> sent;
        for (int i = 0; i < 400; ++i) hold.Take({Answer(i % 256), APassing()}, i);
        int answers = 0, passings = 0;
        for (const std::string& m : hold.Due(400)) (Type(m) == 83 ? passings : answers) += 1;
        EXPECT_EQ(passings, 400);
        EXPECT_EQ(answers + static_cast<int>(hold.LeftOut()), 400);
        EXPECT_GT(hold.LeftOut(), 60u);  // a quarter of 400, within a wide margin
        EXPECT_LT(hold.LeftOut(), 140u);
    }
    // The same seed leaves out the same answers.
    AnswerHold a({0, 0, 0.5}, 9), b({0, 0, 0.5}, 9);
    for (int i = 0; i < 50; ++i) {
        a.Take({Answer(i)}, 0);
        b.Take({Answer(i)}, 0);
    }
    EXPECT_EQ(a.Due(0), b.Due(0));
}

TEST(AnswerHold, Options) {
    struct Case {
        const char* delay;
        bool valid;
        int ms, jitter;
    };
    const Case cases[] = {
        {"0", true, 0, 0},         {"250", true, 250, 0},  {"250:40", true, 250, 40},
        {"40:40", true, 40, 40},   {"40:41", false, 0, 0}, {"-5", false, 0, 0},
        {"100:", false, 0, 0},     {":5", false, 0, 0},    {"1.5", false, 0, 0},
        {"60000", true, 60000, 0}, {"60001", false, 0, 0}, {"abc", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        AnswerTiming timing;
        std::string error;
        EXPECT_EQ(ParseAnswerDelay(c.delay, timing, error), c.valid);
        EXPECT_EQ(error.empty(), c.valid);
        if (c.valid) {
            EXPECT_EQ(timing.delayMs, c.ms);
            EXPECT_EQ(timing.jitterMs, c.jitter);
        }
    }
    for (auto [text, valid] : {std::pair{"0.1", true},
                               {"0", true},
                               {"1", true},
                               {"1.01", false},
                               {"-0.1", false},
                               {"0,1", false},
                               {"", false}}) {
        SCOPED_TRACE(text);
        AnswerTiming timing;
        std::string error;
        EXPECT_EQ(ParseAnswerLoss(text, timing, error), valid);
    }
}

struct Reading {
    std::set<int> redundancies;
    std::set<int> batteries;
};

std::map<std::uint32_t, Reading> ReadField(PassingGenerator& field, int passings) {
    std::map<std::uint32_t, Reading> seen;
    for (int i = 0; i < passings; ++i) {
        Passing p = field.Next({2026, 12, 11, 5, 18, 44, 25}, 0);
        std::string m = field.Render(80, 1, p);
        auto& r = seen[static_cast<std::uint32_t>(Field(m, 14, 4))];
        r.redundancies.insert(static_cast<int>(Field(m, 22, 2)));
        r.batteries.insert(static_cast<int>(Field(m, 24, 1)));
    }
    return seen;
}

TEST(Field, EachTransponderReadsAtItsOwnLevelAndTheWeakOnesPoorly) {
    PassingGenerator field(11, {12, true, 2});
    const std::vector<std::uint32_t> weak = field.WeakTransponders();
    ASSERT_EQ(weak.size(), 2u);
    auto seen = ReadField(field, 3000);
    ASSERT_EQ(seen.size(), 12u);  // twelve distinct codes
    std::set<int> goodBatteries;
    for (const auto& [code, r] : seen) {
        SCOPED_TRACE(code);
        ASSERT_EQ(r.batteries.size(), 1u);  // a transponder keeps its battery
        bool isWeak = std::count(weak.begin(), weak.end(), code) > 0;
        if (isWeak) {
            EXPECT_EQ(*r.batteries.begin(), 1);
            EXPECT_LE(*r.redundancies.rbegin(), 2);
        } else {
            goodBatteries.insert(*r.batteries.begin());
            EXPECT_GE(*r.redundancies.begin(), 4);
            EXPECT_LE(*r.redundancies.rbegin() - *r.redundancies.begin(), 4);
        }
    }
    EXPECT_GT(goodBatteries.size(), 1u);  // the levels differ from one transponder to another
    EXPECT_GE(*goodBatteries.begin(), 2);
}

TEST(Field, WithoutLevelsEveryPassingDrawsAfreshAndNobodyIsWeak) {
    PassingGenerator field(11);
    EXPECT_TRUE(field.WeakTransponders().empty());
    auto seen = ReadField(field, 3000);
    EXPECT_EQ(seen.size(), 60u);
    std::size_t mixed = 0;
    for (const auto& [code, r] : seen) mixed += r.batteries.size() > 1;
    EXPECT_GT(mixed, 50u);
}

}  // namespace
}  // namespace zb::sim
