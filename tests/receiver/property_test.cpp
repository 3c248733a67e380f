// Properties of the receive path over many seeded random streams: how the bytes are chunked
// into port readings never matters, and garbage never costs the sound messages after it.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "receiver/message_table.h"
#include "tests/receiver/stream_property.h"
#include "tests/support/hex.h"

namespace zb::test {
namespace {

constexpr int kSeeds = 300;

// A sound message of a random recognised type, with random field bytes.
std::string RandomMessage(std::mt19937& random) {
    auto types = MessageTypes();
    const MessageType& type = types[random() % types.size()];
    int length = type.length == kAnyLength ? 9 + static_cast<int>(random() % 20) : type.length;
    std::string message = {'\0', static_cast<char>(type.type)};
    while (static_cast<int>(message.size()) < length - 6)
        message += static_cast<char>(random() % 256);
    unsigned sum = 0;
    for (unsigned char byte : message) sum += byte;
    for (int shift = 24; shift >= 0; shift -= 8) message += static_cast<char>((sum >> shift) & 255);
    return message + "\r\n";
}

// A sound message whose only CR LF is its last two bytes.
std::string CleanMessage(std::mt19937& random) {
    for (;;) {
        std::string message = RandomMessage(random);
        if (FirstPieceLength(message) == message.size()) return message;
    }
}

// The stream delivered in readings of the given sizes (the last reading takes the rest), one
// tick per reading, then ticks until nothing more can be cut.
std::vector<std::string> DecodeInReadings(const std::string& stream, std::mt19937* random,
                                          std::size_t fixedSize) {
    StreamRig rig;
    for (std::size_t at = 0; at < stream.size();) {
        std::size_t size = random ? 1 + (*random)() % 40 : fixedSize;
        rig.port.Feed(stream.substr(at, size));
        Timer1Tick(rig.console);
        at += size;
    }
    rig.Drain();
    return rig.Decoded();
}

TEST(ChunkingProperty, SameMessagesWhateverTheReadings) {
    for (int seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        std::string stream;
        int count = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i) stream += RandomMessage(random);

        std::vector<std::string> atOnce = DecodeAtOnce(stream);
        ASSERT_FALSE(atOnce.empty());
        EXPECT_EQ(DecodeInReadings(stream, nullptr, 1), atOnce);
        EXPECT_EQ(DecodeInReadings(stream, &random, 0), atOnce);
        EXPECT_EQ(DecodeInReadings(stream, nullptr, stream.size()), atOnce);
    }
}

TEST(ChunkingProperty, CleanMessagesAreDecodedOneEach) {
    for (int seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        std::string stream;
        std::vector<std::string> expected;
        int count = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i) {
            std::string message = CleanMessage(random);
            stream += message;
            expected.push_back(DecodeAtOnce(message).at(0));
        }
        EXPECT_EQ(DecodeInReadings(stream, &random, 0), expected);
    }
}

// Garbage: random bytes, often shaped as pieces of a recognised type that never reach its
// length, always ending in CR LF.
std::string RandomGarbage(std::mt19937& random, bool& heldType) {
    std::string garbage;
    int pieces = static_cast<int>(random() % 4);
    heldType = false;
    for (int i = 0; i <= pieces; ++i) {
        bool shaped = random() % 2 == 0;
        std::string piece;
        if (shaped) {
            auto types = MessageTypes();
            piece = {'\0', static_cast<char>(types[random() % types.size()].type)};
        }
        int length = static_cast<int>(random() % 40);
        for (int k = 0; k < length; ++k) {
            // CR and LF often, so that pieces start and end in odd places.
            int pick = static_cast<int>(random() % 10);
            piece += pick == 0 ? '\r' : pick == 1 ? '\n' : static_cast<char>(random() % 256);
        }
        garbage += piece + "\r\n";
        heldType = heldType || shaped;
    }
    return garbage;
}

TEST(GarbageProperty, SoundMessagesAfterGarbageAreDecodedInOrder) {
    int withShapedGarbage = 0;
    for (int seed = 1; seed <= kSeeds * 3; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        bool shaped = false;
        std::string garbage = RandomGarbage(random, shaped);
        withShapedGarbage += shaped;
        std::vector<std::string> messages, expected;
        std::string stream = garbage;
        int count = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < count; ++i) {
            messages.push_back(CleanMessage(random));
            expected.push_back(DecodeAtOnce(messages.back()).at(0));
            stream += messages.back();
        }
        std::vector<std::string> decoded = DecodeAtOnce(stream);
        EXPECT_TRUE(SoundMessagesSurvive(garbage, messages, decoded, expected));

        // Through the tick, all in one reading: the same lines, and no piece is cut again and
        // again without end (a held message never holds more than its length in pieces).
        StreamRig rig;
        rig.port.Feed(stream);
        Timer1Tick(rig.console);
        int ticks = 1 + rig.Drain();
        EXPECT_EQ(rig.Decoded(), decoded);
        EXPECT_LE(ticks, 17 * static_cast<int>(Pieces(stream).size()));
    }
    EXPECT_GT(withShapedGarbage, kSeeds);
}

// The one loss allowed, written out: a 4-byte piece of type 131 and a 6-byte answer of type
// 129 make up the 10 bytes of a type 131 message together.
TEST(GarbageProperty, ExactLengthCoincidenceIsTheOnlyLoss) {
    std::string garbage = Bytes("00 83 0D 0A");
    std::vector<std::string> messages = {Bytes("00 81 01 02 0D 0A"),
                                         Bytes("00 86 01 00 00 00 87 0D 0A")};
    std::vector<std::string> expected = {DecodeAtOnce(messages[0]).at(0),
                                         DecodeAtOnce(messages[1]).at(0)};
    std::vector<std::string> decoded = DecodeAtOnce(garbage + messages[0] + messages[1]);
    ASSERT_EQ(decoded.size(), 2u);
    EXPECT_NE(decoded[0].find("Cmd=(131)"), std::string::npos);
    EXPECT_EQ(decoded[1], expected[1]);
    EXPECT_TRUE(ExactLengthCoincidence(garbage, messages, 1));
    EXPECT_TRUE(SoundMessagesSurvive(garbage, messages, decoded, expected));
    // Without the coincidence the same outcome is a fault.
    EXPECT_FALSE(SoundMessagesSurvive(Bytes("00 83 77 0D 0A"), messages, decoded, expected));
}

}  // namespace
}  // namespace zb::test
