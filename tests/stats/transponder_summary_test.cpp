#include "tools/stats/transponder_summary.h"

#include <gtest/gtest.h>

#include "tools/sim/decoder_message.h"
#include "tools/sim/passing_generator.h"

namespace zb::stats {
namespace {

using sim::DecoderMessage;
using sim::U16;
using sim::U32;
using sim::U8;

constexpr std::uint32_t kCode = 4000001;

// A passing of type 80, 84 or 90 as the decoder lays it out; bytes 25-26 carry `tail` (the
// speed of type 90, bytes the layout leaves unnamed for 80 and 84).
std::string Passing(int type, std::uint32_t code, int rind, int bat, int tail) {
    return DecoderMessage(type, 1,
                          U8(26) + U8(12) + U8(11) + U8(18) + U8(45) + U8(3) + U32(17) + U32(code) +
                              U32(1234) + U16(static_cast<std::uint32_t>(rind)) +
                              U8(static_cast<std::uint32_t>(bat)) +
                              U16(static_cast<std::uint32_t>(tail)));
}
std::string Damaged(std::string message) {
    message[message.size() - 3] ^= 1;
    return message;
}

TEST(TransponderSummary, CountsOnlyTheFieldsTheLayoutsNameUnderTheirLabels) {
    TransponderSummary summary;
    summary.Add(Passing(80, kCode, 6, 3, 999), 1000);  // 999 in bytes 25-26: not a speed
    summary.Add(Passing(84, kCode, 2, 3, 777), 2000);
    summary.Add(Passing(90, kCode, 10, 2, 400), 3000);
    summary.Add(Passing(90, kCode, 7, 2, 600), 4000);
    summary.Add(DecoderMessage(83, 1, U32(kCode)), 5000);
    summary.Add(Damaged(Passing(80, kCode, 60, 9, 0)), 6000);         // counted as a failure only
    summary.Add(DecoderMessage(81, 1, std::string(12, '\1')), 7000);  // no transponder in it
    summary.Add(DecoderMessage(131, 1, U8(1)), 8000);

    auto records = summary.Transponders();
    ASSERT_EQ(records.size(), 1u);
    const TransponderRecord& r = records[0];
    EXPECT_EQ(r.code, kCode);
    EXPECT_EQ(r.passings, 4u);
    EXPECT_EQ(r.readings, 1u);
    EXPECT_EQ(r.firstSeenMs, 1000);
    EXPECT_EQ(r.lastSeenMs, 5000);  // the failed one is not trusted to have been this one
    EXPECT_EQ(r.redundancies.Min(), 2u);
    EXPECT_EQ(r.redundancies.Max(), 10u);
    EXPECT_EQ(r.redundancies.Mean(), 6.25);
    EXPECT_EQ(r.battery, 2);         // the last passing's
    EXPECT_EQ(r.speed.Count(), 2u);  // type 90 only
    EXPECT_EQ(r.speed.Min(), 400u);
    EXPECT_EQ(r.speed.Max(), 600u);
    EXPECT_EQ(r.checksumFailures, 1u);

    auto types = summary.Types();
    ASSERT_EQ(types.size(), 6u);
    EXPECT_EQ(types[0].type, 80);
    EXPECT_EQ(types[0].messages, 2u);
    EXPECT_EQ(types[0].checksumFailures, 1u);
    EXPECT_EQ(types[5].type, 131);
    EXPECT_EQ(summary.Messages(), 8u);
}

TEST(TransponderSummary, AFailedMessageNeverInventsATransponder) {
    TransponderSummary summary;
    summary.Add(Damaged(Passing(80, 4000002, 5, 3, 0)), 0);
    summary.Add(Damaged(DecoderMessage(83, 1, U32(4000003))), 0);
    EXPECT_TRUE(summary.Transponders().empty());
    EXPECT_EQ(summary.Types()[0].checksumFailures, 1u);
}

TEST(TransponderSummary, FindsTheWeakOnesOfTheSimulatedField) {
    sim::PassingGenerator field(21, {10, true, 1});
    TransponderSummary summary;
    for (int i = 0; i < 2000; ++i) {
        sim::Passing p = field.Next({2026, 12, 11, 5, 18, 44, 25}, 0);
        summary.Add(field.Render(i % 2 ? 90 : 80, 1, p), i);
    }
    auto records = summary.Transponders();
    EXPECT_EQ(records.size(), 10u);
    EXPECT_EQ(WeakTransponders(records), field.WeakTransponders());
}

TEST(TransponderSummary, WeakNeedsAFieldToCompareWith) {
    auto withMeans = [](std::vector<int> means) {
        std::vector<TransponderRecord> records;
        for (int m : means) {
            records.emplace_back();
            records.back().code = static_cast<std::uint32_t>(records.size());
            records.back().redundancies.Add(static_cast<std::uint32_t>(m));
        }
        return records;
    };
    EXPECT_TRUE(WeakTransponders(withMeans({8, 1})).empty());
    EXPECT_EQ(WeakTransponders(withMeans({8, 1, 9})), std::vector<std::uint32_t>{2});
    EXPECT_TRUE(WeakTransponders(withMeans({8, 4, 9})).empty());  // half the middle is not below
    EXPECT_TRUE(WeakTransponders(withMeans({8, 8, 8, 8})).empty());
}

}  // namespace
}  // namespace zb::stats
