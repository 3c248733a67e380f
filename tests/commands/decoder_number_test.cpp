#include "commands/decoder_number.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zb {
namespace {

TEST(AcceptDecoderNumberTest, AcceptsOneTo250RoundedHalfToEven) {
    const std::vector<std::pair<std::string, int>> accepted = {
        {"1", 1},
        {"250", 250},
        {"17", 17},
        {"12abc", 12},
        {" 7", 7},
        {"&HFA", 250},
        {"2.5", 2},
        {"3.5", 4},
        {"0.3", 0},
        {"250.0", 250},
        {"-0.5", 0},
        {"-0.4", 0},
        {"1 2", 12},
        {"249.5", 250},
        {"0.5", 0},
        {"1.5abc", 2},
        {"2,5", 2} /* the comma ends the number */,
    };
    for (const auto& [answer, number] : accepted) {
        auto result = AcceptDecoderNumber(answer);
        ASSERT_TRUE(result.has_value()) << answer;
        EXPECT_EQ(*result, number) << answer;
    }
}

TEST(AcceptDecoderNumberTest, RefusesWhatIsNoDecoderNumber) {
    for (const char* answer : {"", "0", "251", "250.4", "abc", "-0.6", "-5", "&H0", "1e400"}) {
        EXPECT_FALSE(AcceptDecoderNumber(answer).has_value()) << answer;
    }
}

}  // namespace
}  // namespace zb
