#include "protocol/numbers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/locales.h"

namespace zb {
namespace {

struct ReadCase {
    const char* text;
    bool isNumber;
    double value;
};

const NumberFormat kEnglish{".", ","};
const NumberFormat kItalian{",", "."};

class ReadNumberEnglishTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadNumberEnglishTest, WholeTextIsTheNumber) {
    auto read = ReadNumber(GetParam().text, kEnglish);
    ASSERT_EQ(read.has_value(), GetParam().isNumber) << GetParam().text;
    if (read) {
        EXPECT_DOUBLE_EQ(*read, GetParam().value) << GetParam().text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadNumberEnglishTest,
    ::testing::Values(
        ReadCase{"200", true, 200}, ReadCase{"  200 ", true, 200}, ReadCase{"-3.5", true, -3.5},
        ReadCase{"+7", true, 7}, ReadCase{"1,500.25", true, 1500.25}, ReadCase{".5", true, 0.5},
        ReadCase{"5.", true, 5}, ReadCase{"1e3", true, 1000}, ReadCase{"1.5E-1", true, 0.15},
        ReadCase{"2D2", true, 200}, ReadCase{"&HFA", true, 250}, ReadCase{"&hff", true, 255},
        ReadCase{"&O17", true, 15}, ReadCase{"", false, 0}, ReadCase{"   ", false, 0},
        ReadCase{"abc", false, 0}, ReadCase{"12abc", false, 0}, ReadCase{"1 2", false, 0},
        ReadCase{"1e", false, 0}, ReadCase{"&H", false, 0}, ReadCase{"&HFG", false, 0},
        ReadCase{"-", false, 0}, ReadCase{".", false, 0}, ReadCase{"1.2.3", false, 0},
        ReadCase{",5", false, 0}, ReadCase{"1e999", false, 0}, ReadCase{"-0.001e-400", true, 0}));

TEST(ReadNumberTest, ItalianSeparators) {
    EXPECT_EQ(ReadNumber("12,5", kItalian), 12.5);
    EXPECT_EQ(ReadNumber("4.294.967.296", kItalian), 4294967296.0);
    EXPECT_EQ(ReadNumber("1,5", kItalian), 1.5);
    EXPECT_FALSE(ReadNumber("1,5,5", kItalian));
    // a multi-byte group separator (narrow no-break space)
    NumberFormat french{",", "\u202f"};
    EXPECT_EQ(ReadNumber("1\u202f500,5", french), 1500.5);
}

struct LeadingCase {
    const char* text;
    double value;
};

class LeadingNumberTest : public ::testing::TestWithParam<LeadingCase> {};

TEST_P(LeadingNumberTest, ReadsTheNumberInFront) {
    EXPECT_DOUBLE_EQ(LeadingNumber(GetParam().text), GetParam().value) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeadingNumberTest,
    ::testing::Values(LeadingCase{"17", 17}, LeadingCase{"12abc", 12}, LeadingCase{" 7", 7},
                      LeadingCase{"1 2\t3\n4", 1234}, LeadingCase{"&HFA", 250},
                      LeadingCase{"&o17x", 15}, LeadingCase{"&Hzz", 0}, LeadingCase{"250.4", 250.4},
                      LeadingCase{"2.5.1", 2.5}, LeadingCase{"-5", -5}, LeadingCase{"+3", 3},
                      LeadingCase{"1e3", 1000}, LeadingCase{"1e", 1}, LeadingCase{"2E+2x", 200},
                      LeadingCase{"abc", 0}, LeadingCase{"", 0}, LeadingCase{"-", 0},
                      LeadingCase{".5", 0.5}, LeadingCase{"1,5", 1},
                      LeadingCase{"-1e999", -HUGE_VAL}, LeadingCase{"1e-999", 0}));

// Both readings with the process really in each locale, as the Qt application object puts it.
// Each fraction here is lost when the reading stops at the C library's decimal point.
class ReadingsInLocale : public ::testing::TestWithParam<test::TestLocale> {};

TEST_P(ReadingsInLocale, GiveTheSameNumbersEverywhere) {
    const test::TestLocale& locale = GetParam();
    const test::ProcessLocale switched(locale);
    const NumberFormat format{locale.decimal, locale.group};
    // the whole text, typed with the locale's own separators (here written the Italian way)
    const std::pair<const char*, double> wholeText[] = {
        {"2,7", 2.7},     {"3,5", 3.5},          {"127,5", 127.5},  {"1,5E3", 1500},
        {"255,4", 255.4}, {"255,5", 255.5},      {"173,5", 173.5},  {"-0,5", -0.5},
        {"1.500", 1500},  {"1.500,25", 1500.25}, {"12,5D-1", 1.25},
    };
    for (const auto& [italian, value] : wholeText) {
        const std::string typed = test::Typed(italian, locale);
        EXPECT_EQ(ReadNumber(typed, format), value) << typed;
    }
    EXPECT_FALSE(ReadNumber(test::Typed("1,5,5", locale), format));
    // the leading number always takes "."
    const std::pair<const char*, double> leading[] = {
        {"2.7", 2.7},       {"250.4", 250.4}, {"0.3", 0.3},
        {"1990.6", 1990.6}, {"1.5E3", 1500},  {"2,7", 2},
    };
    for (const auto& [typed, value] : leading) EXPECT_EQ(LeadingNumber(typed), value) << typed;
}

INSTANTIATE_TEST_SUITE_P(Locales, ReadingsInLocale, ::testing::ValuesIn(test::kTestLocales),
                         [](const auto& info) { return test::PrintLocale(info.param); });

TEST(RoundHalfEvenTest, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(0.5), 0);
    EXPECT_EQ(RoundHalfEven(-0.5), 0);
    EXPECT_EQ(RoundHalfEven(-1.5), -2);
    EXPECT_EQ(RoundHalfEven(2.4), 2);
    EXPECT_EQ(RoundHalfEven(2.6), 3);
    EXPECT_EQ(RoundHalfEven(255.5), 256);
}

}  // namespace
}  // namespace zb
