#include "tools/sim/faults.h"

#include <gtest/gtest.h>

#include "tests/e2e/sim_test_support.h"
#include "tools/sim/decoder_message.h"

namespace zb::sim {
namespace {

using test::PlainSumSound;
using test::Type;

std::string Passing() {
    return DecoderMessage(80, 1,
                          test::Bytes("1A 0C 0B 12 2D 03 00 00 00 11 00 00 30 39 00 00 04 D2 "
                                      "00 03 02 00 00"));
}

std::string Joined(const std::vector<Chunk>& chunks) {
    std::string all;
    for (const Chunk& c : chunks) all += c.bytes;
    return all;
}

std::vector<Chunk> Forced(FaultKind kind, std::uint32_t seed) {
    FaultInjector injector({}, seed);
    injector.ForceNext(kind);
    auto chunks = injector.Apply({Passing(), Passing()});
    EXPECT_EQ(injector.Injected(), 1u);
    return chunks;
}

TEST(Faults, EachKindDamagesOnlyTheNextMessageAsItSays) {
    const std::string sound = Passing();
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        auto split = Forced(FaultKind::Split, seed);
        ASSERT_EQ(split.size(), 2u);
        EXPECT_EQ(split[0].pauseAfterMs, FaultInjector::kSplitPauseMs);
        EXPECT_EQ(Joined(split), sound + sound);

        std::string lineEnd = Joined(Forced(FaultKind::LineEnd, seed));
        std::string damaged = lineEnd.substr(0, sound.size());
        EXPECT_TRUE(HasInnerLineEnd(damaged));
        EXPECT_TRUE(PlainSumSound(damaged));
        EXPECT_EQ(lineEnd.substr(sound.size()), sound);

        std::string noise = Joined(Forced(FaultKind::Noise, seed));
        std::size_t extra = noise.size() - 2 * sound.size();
        EXPECT_GE(extra, 1u);
        EXPECT_EQ(noise.find("\r\n"), extra + sound.size() - 2);  // no line end of its own
        EXPECT_EQ(noise.substr(extra), sound + sound);

        std::string unknown = Joined(Forced(FaultKind::UnknownType, seed));
        EXPECT_EQ(Type(unknown), 180);
        EXPECT_TRUE(PlainSumSound(unknown.substr(0, 10)));
        EXPECT_EQ(unknown.substr(10), sound + sound);

        std::string badSum = Joined(Forced(FaultKind::BadChecksum, seed));
        EXPECT_EQ(badSum.size(), 2 * sound.size());
        EXPECT_FALSE(PlainSumSound(badSum.substr(0, sound.size())));
        EXPECT_FALSE(HasInnerLineEnd(badSum.substr(0, sound.size())));
        EXPECT_EQ(badSum.substr(sound.size()), sound);

        std::string dropped = Joined(Forced(FaultKind::DroppedByte, seed));
        EXPECT_EQ(dropped.size(), 2 * sound.size() - 1);
        EXPECT_EQ(dropped.substr(sound.size() - 1), sound);
    }
}

TEST(Faults, ChancesDecideHowOften) {
    FaultInjector never({{FaultKind::DroppedByte, 0.0}}, 1);
    FaultInjector always({{FaultKind::DroppedByte, 1.0}}, 1);
    std::vector<std::string> hundred(100, Passing());
    EXPECT_EQ(Joined(never.Apply(hundred)).size(), 100 * Passing().size());
    EXPECT_EQ(Joined(always.Apply(hundred)).size(), 100 * (Passing().size() - 1));
    FaultInjector some({{FaultKind::BadChecksum, 0.2}}, 1);
    some.Apply(std::vector<std::string>(1000, Passing()));
    EXPECT_GT(some.Injected(), 150u);
    EXPECT_LT(some.Injected(), 250u);
}

TEST(Faults, ListSyntax) {
    std::string error;
    auto entries = ParseFaults("split,noise:0.2", error);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ((*entries)[0].kind, FaultKind::Split);
    EXPECT_DOUBLE_EQ((*entries)[0].rate, 0.05);
    EXPECT_EQ((*entries)[1].kind, FaultKind::Noise);
    EXPECT_DOUBLE_EQ((*entries)[1].rate, 0.2);
    auto all = ParseFaults("all:0.01", error);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->size(), FaultNames().size());
    for (const char* bad : {"bogus", "drop:2", "drop:", "crlf:x", "split,,noise"})
        EXPECT_FALSE(ParseFaults(bad, error)) << bad;
}

}  // namespace
}  // namespace zb::sim
