#include "tools/stats/distribution.h"

#include <gtest/gtest.h>

#include <numeric>

#include "tests/support/locales.h"
#include "tools/stats/exchange_stats.h"

namespace zb::stats {
namespace {

std::vector<double> OneTo(int n) {
    std::vector<double> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 1.0);
    return v;
}

TEST(Spread, MedianIsTheMiddleAndP95AValueReallyMeasured) {
    struct Case {
        std::vector<double> values;
        double min, median, p95, max;
    };
    const Case cases[] = {
        {{7}, 7, 7, 7, 7},
        {{9, 1}, 1, 5, 9, 9},  // order of arrival does not matter
        {{3, 1, 2}, 1, 2, 3, 3},
        {OneTo(20), 1, 10.5, 19, 20},  // rank 19 of 20
        {OneTo(21), 1, 11, 20, 21},    // rank ceil(19.95) = 20
        {OneTo(100), 1, 50.5, 95, 100},
        {{50, 50, 50, 50, 1000}, 50, 50, 1000, 1000},  // one slow answer of five shows at p95
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.values));
        auto s = SpreadOf(c.values);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->min, c.min);
        EXPECT_EQ(s->median, c.median);
        EXPECT_EQ(s->p95, c.p95);
        EXPECT_EQ(s->max, c.max);
    }
    EXPECT_FALSE(SpreadOf({}));
}

TEST(Range, KeepsSmallestMeanAndLargest) {
    Range r;
    EXPECT_EQ(r.Count(), 0u);
    EXPECT_EQ(r.Mean(), 0);
    for (std::uint32_t v : {4u, 12u, 2u, 6u}) r.Add(v);
    EXPECT_EQ(r.Count(), 4u);
    EXPECT_EQ(r.Min(), 2u);
    EXPECT_EQ(r.Max(), 12u);
    EXPECT_EQ(r.Mean(), 6);
}

class MsInEveryLocale : public testing::TestWithParam<test::TestLocale> {};

TEST_P(MsInEveryLocale, AlwaysWithAPointAndOneDecimal) {
    test::ProcessLocale locale(GetParam());
    EXPECT_EQ(Ms(83.25), "83.2");  // to nearest, the tie to even as the double holds it
    EXPECT_EQ(Ms(1500), "1500.0");
    EXPECT_EQ(Ms(0.04), "0.0");
}

INSTANTIATE_TEST_SUITE_P(Locales, MsInEveryLocale, testing::ValuesIn(test::kTestLocales),
                         [](const auto& info) { return test::PrintLocale(info.param); });

}  // namespace
}  // namespace zb::stats
