#include "commands/hardware_setup.h"

#include <gtest/gtest.h>

#include <ostream>

#include "tests/commands/bench.h"

namespace zb {
namespace {

using test::Bench;
using test::Hex;

TEST(SetupFieldValidTest, BoundsOfTheFiveFields) {
    const NumberFormat dot{".", ","};
    const NumberFormat comma{",", "."};
    for (Ctl single :
         {Ctl::SetUpH_1byte_04, Ctl::SetUpH_1byte_03, Ctl::SetUpH_1byte_02, Ctl::SetUpH_1byte_01}) {
        for (const char* ok : {"0", "255", "12.5", " 7 ", "&HFF"})
            EXPECT_TRUE(SetupFieldValid(single, ok, dot)) << ok;
        for (const char* bad : {"256", "255.1", "-1", "-0.1", "abc", "", "1e3"})
            EXPECT_FALSE(SetupFieldValid(single, bad, dot)) << bad;
        EXPECT_TRUE(SetupFieldValid(single, "12,5", comma));
    }
    EXPECT_TRUE(SetupFieldValid(Ctl::SetUpH_4byte, "4294967295", dot));
    EXPECT_TRUE(SetupFieldValid(Ctl::SetUpH_4byte, "0", dot));
    EXPECT_TRUE(SetupFieldValid(Ctl::SetUpH_4byte, "4.294.967.295", comma));
    EXPECT_FALSE(SetupFieldValid(Ctl::SetUpH_4byte, "4294967296", dot));
    EXPECT_FALSE(SetupFieldValid(Ctl::SetUpH_4byte, "4294967297", dot));
    EXPECT_FALSE(SetupFieldValid(Ctl::SetUpH_4byte, "-1", dot));
    EXPECT_FALSE(SetupFieldValid(Ctl::Pausa, "1", dot));
}

TEST(SetupFieldValidTest, ValidatePaintsTheFieldAndGivesBackTheVerdict) {
    Bench b;
    b.view.texts[Ctl::SetUpH_1byte_02] = "256";
    EXPECT_FALSE(ValidateSetupField(b.console, Ctl::SetUpH_1byte_02));
    EXPECT_FALSE(b.view.validity[Ctl::SetUpH_1byte_02]);
    b.view.texts[Ctl::SetUpH_1byte_02] = "255";
    EXPECT_TRUE(ValidateSetupField(b.console, Ctl::SetUpH_1byte_02));
    EXPECT_TRUE(b.view.validity[Ctl::SetUpH_1byte_02]);
}

struct SetupCase {
    std::vector<std::string> fields;  // 4byte, 04, 03, 02, 01
    std::string frame;                // whole frame with decoder 1, or the parameters
    bool fourByteLabel;
};

void PrintTo(const SetupCase& c, std::ostream* os) {
    *os << "fields " << ::testing::PrintToString(c.fields);
}

class Command98 : public ::testing::TestWithParam<SetupCase> {};

TEST_P(Command98, SendsTheFormTheFieldsChooseAndShowsItsLabel) {
    const SetupCase& c = GetParam();
    Bench b;
    b.console.numbers = {",", "."};
    const Ctl order[] = {Ctl::SetUpH_4byte, Ctl::SetUpH_1byte_04, Ctl::SetUpH_1byte_03,
                         Ctl::SetUpH_1byte_02, Ctl::SetUpH_1byte_01};
    for (std::size_t i = 0; i < 5; ++i) b.view.texts[order[i]] = c.fields[i];
    ComandoClick(b.console, 98);
    ASSERT_EQ(b.port.written.size(), 1u);
    const std::string& frame = b.port.written[0];
    ASSERT_EQ(frame.size(), 13u);
    if (c.frame.size() > 11)
        EXPECT_EQ(Hex(frame), c.frame);
    else
        EXPECT_EQ(Hex(frame.substr(3, 4)), c.frame);
    EXPECT_EQ(b.view.visibility[Ctl::lbl4byte], c.fourByteLabel);
    EXPECT_EQ(b.view.visibility[Ctl::lblSingolibyte], !c.fourByteLabel);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, Command98,
    ::testing::Values(
        SetupCase{{"0", "0", "0", "0", "0"}, "00 62 01 00 00 00 00 00 00 00 31 0D 0A", true},
        SetupCase{
            {"305419896", "0", "0", "0", "0"}, "00 62 01 12 34 56 78 00 00 00 BB 0D 0A", true},
        SetupCase{{"0", "1", "2", "3", "4"}, "01 02 03 04", false},
        SetupCase{{"00", "0", "9", "0", "0"}, "00 00 00 00", true},
        SetupCase{{"0", "2,5", "3,5", "255", "0,5"}, "02 04 FF 00", false},
        SetupCase{{"1,5", "0", "0", "0", "0"}, "00 00 00 01", true},
        SetupCase{{"4.294.967.295", "7", "0", "0", "0"}, "FF FF FF FF", true},
        SetupCase{{"0,0", "0", "0", "0", "0"}, "00 00 00 00", true}));

TEST(Command98Test, AnInvalidFieldStopsTheFrame) {
    Bench b;
    for (Ctl field : {Ctl::SetUpH_4byte, Ctl::SetUpH_1byte_04, Ctl::SetUpH_1byte_03,
                      Ctl::SetUpH_1byte_02, Ctl::SetUpH_1byte_01})
        b.view.texts[field] = "0";
    b.view.texts[Ctl::SetUpH_4byte] = "4294967296";
    b.view.texts[Ctl::SetUpH_1byte_02] = "x";
    ComandoClick(b.console, 98);
    EXPECT_TRUE(b.port.written.empty());
    EXPECT_FALSE(b.view.validity[Ctl::SetUpH_4byte]);
    EXPECT_FALSE(b.view.validity[Ctl::SetUpH_1byte_02]);
    EXPECT_TRUE(b.view.validity[Ctl::SetUpH_1byte_01]);
    ASSERT_EQ(b.op.messages.size(), 1u);
    EXPECT_EQ(b.op.messages[0].caption, "Zb Test");
}

}  // namespace
}  // namespace zb
