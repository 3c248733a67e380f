// Start times of captures: written and read back in ISO 8601 with milliseconds and offset.

#include <gtest/gtest.h>

#include "capture/moment.h"

namespace zb {
namespace {

TEST(MomentTest, IsoTextsComeBackToTheSameInstantAndOffset) {
    struct Case {
        const char* text;
        std::int64_t epochMs;
        int offset;
    } cases[] = {
        {"1970-01-01T00:00:00.000+00:00", 0, 0},
        {"2026-05-09T14:03:07.123+02:00", 1778328187123, 120},
        {"2026-05-09T08:33:07.123-03:30", 1778328187123, -210},
        {"2028-02-29T23:59:59.999+00:00", 1835481599999, 0},  // leap day, last millisecond
        {"1969-12-31T23:59:59.999+00:00", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto moment = ParseIso(c.text);
        ASSERT_TRUE(moment);
        EXPECT_EQ(moment->epochMs, c.epochMs);
        EXPECT_EQ(moment->offsetMinutes, c.offset);
        EXPECT_EQ(IsoText(*moment), c.text);
    }
    EXPECT_EQ(IsoText(*ParseIso("2026-05-09T12:03:07.123Z")), "2026-05-09T12:03:07.123+00:00");
    // A later moment crosses midnight in its own offset, not in the machine's.
    CivilTime t = Civil(Later(*ParseIso("2026-12-31T23:59:59.500+01:00"), 700));
    EXPECT_EQ(t.year, 2027);
    EXPECT_EQ(t.month, 1);
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.hour, 0);
    EXPECT_EQ(t.second, 0);
    EXPECT_EQ(t.millisecond, 200);
}

TEST(MomentTest, AnythingButTheOneFormIsRefused) {
    for (const char* text : {"", "2026-05-09T14:03:07+02:00", "2026-05-09 14:03:07.123+02:00",
                             "2026-05-09T14:03:07.123+0200", "2026-13-09T14:03:07.123+02:00",
                             "2026-04-31T14:03:07.123+02:00", "2026-05-09T24:00:00.000+02:00",
                             "2026-05-09T14:60:07.123+02:00", "2026-05-09T14:03:07.123+02:60",
                             "2026-05-09T14:03:07.12a+02:00", "2026-05-09T14:03:07.123*02:00"}) {
        EXPECT_FALSE(ParseIso(text)) << text;
    }
}

TEST(MomentTest, NowCarriesThisMachinesOffsetInForce) {
    // A POSIX rule needs no time-zone files: three and a half hours behind UTC, all year.
    setenv("TZ", "ZZZ+3:30", 1);
    tzset();
    Moment now = LocalNow();
    EXPECT_EQ(now.offsetMinutes, -210);
    unsetenv("TZ");
    tzset();
}

}  // namespace
}  // namespace zb
