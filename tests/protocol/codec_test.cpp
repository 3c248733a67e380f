#include "protocol/codec.h"

#include <gtest/gtest.h>

#include "protocol/frame.h"
#include "tests/support/hex.h"

namespace zb {
namespace {

using test::Bytes;
using test::Hex;

struct EncodeCase {
    double value;
    const char* numberString;
};

class NumberStringTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(NumberStringTest, EncodesWholePartBigEndian) {
    EXPECT_EQ(Hex(NumberString(GetParam().value)), GetParam().numberString);
}

INSTANTIATE_TEST_SUITE_P(
    Mode0, NumberStringTest,
    ::testing::Values(EncodeCase{0, "00 00 00 00 00 00 00"},
                      EncodeCase{1500, "00 00 00 00 00 05 DC"},
                      EncodeCase{3.7, "00 00 00 00 00 00 03"},
                      EncodeCase{65536, "00 00 00 00 01 00 00"},
                      EncodeCase{4294967296.0, "00 00 01 00 00 00 00"},
                      EncodeCase{72057594037927935.0 - 255, "FF FF FF FF FF FF 00"},
                      // outside the range the value wraps instead of corrupting memory
                      EncodeCase{72057594037927936.0, "00 00 00 00 00 00 00"},
                      EncodeCase{-1, "FF FF FF FF FF FF FF"}));

TEST(FieldTest, CutsLowBytesOfTheNumberString) {
    EXPECT_EQ(Hex(Field2(1500)), "05 DC");
    EXPECT_EQ(Hex(Field2(250)), "00 FA");
    EXPECT_EQ(Hex(Field2(1)), "00 01");
    EXPECT_EQ(Hex(Field2(65536)), "00 00");
    EXPECT_EQ(Hex(Field2(3.7)), "00 03");
    EXPECT_EQ(Hex(Field4(4294967296.0)), "00 00 00 00");
    EXPECT_EQ(Hex(Field4(315)), "00 00 01 3B");
    EXPECT_EQ(Hex(Field4(305419896)), "12 34 56 78");
}

TEST(ConvertiValoreTest, ModesZeroOneAndOthers) {
    EXPECT_EQ(Hex(std::get<std::string>(ConvertiValore(0, std::string("200")))),
              "00 00 00 00 00 00 C8");
    NumberFormat italian{",", "."};
    EXPECT_EQ(Hex(std::get<std::string>(ConvertiValore(0, std::string("1.500,9"), italian))),
              "00 00 00 00 00 05 DC");
    EXPECT_THROW(ConvertiValore(0, std::string("abc")), std::invalid_argument);
    EXPECT_THROW(ConvertiValore(0, std::string("")), std::invalid_argument);

    EXPECT_EQ(std::get<double>(ConvertiValore(1, Bytes("05 DC"))), 1500);
    EXPECT_EQ(std::get<double>(ConvertiValore(1, Bytes("00 00 01 3B"))), 315);
    EXPECT_EQ(std::get<double>(ConvertiValore(1, Bytes("0D"))), 13);
    EXPECT_EQ(std::get<double>(ConvertiValore(1, std::string())), 0);
    EXPECT_EQ(std::get<double>(ConvertiValore(1, Bytes("FF FF FF FF"))), 4294967295.0);

    EXPECT_EQ(std::get<double>(ConvertiValore(2, 1500.0)), 0);
    EXPECT_EQ(std::get<double>(ConvertiValore(-1, std::string("x"))), 0);
}

TEST(CalcolaCheckSumTest, HalvesTheSumDroppingTheHalf) {
    EXPECT_EQ(CalcolaCheckSum(Bytes("00 04 01 05 DC 00 C8 00 C8")), 315);
    EXPECT_EQ(CalcolaCheckSum(Bytes("00 01 01")), 1);
    EXPECT_EQ(CalcolaCheckSum(Bytes("00 01 02")), 1);
    EXPECT_EQ(CalcolaCheckSum(""), 0);
}

struct FrameCase {
    int command;
    int decoder;
    const char* parameters;
    const char* frame;
};

class FrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameTest, HeadParametersChecksumAndEnd) {
    const FrameCase& c = GetParam();
    EXPECT_EQ(Hex(BuildFrame(c.command, std::string(1, static_cast<char>(c.decoder)),
                             Bytes(c.parameters))),
              c.frame);
}

INSTANTIATE_TEST_SUITE_P(
    KnownFrames, FrameTest,
    ::testing::Values(FrameCase{1, 1, "", "00 01 01 00 00 00 01 0D 0A"},
                      FrameCase{5, 1, "", "00 05 01 00 00 00 03 0D 0A"},
                      FrameCase{4, 1, "05 DC 00 C8 00 C8",
                                "00 04 01 05 DC 00 C8 00 C8 00 00 01 3B 0D 0A"},
                      FrameCase{4, 1, "", "00 04 01 00 00 00 02 0D 0A"},
                      FrameCase{6, 1, "05", "00 06 01 05 00 00 00 06 0D 0A"},
                      FrameCase{98, 1, "12 34 56 78", "00 62 01 12 34 56 78 00 00 00 BB 0D 0A"},
                      FrameCase{54, 250, "", "00 36 FA 00 00 00 98 0D 0A"}));

}  // namespace
}  // namespace zb
