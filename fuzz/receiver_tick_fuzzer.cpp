// Arbitrary bytes in arbitrary port readings through the console's tick.
//
// Input: a chunk-length byte (0-47), then that many bytes of a port reading, again and again.
// Checks: nothing crashes or hangs; a held message is always one that may still grow to its
// type's length; reading in chunks decodes what reading all at once decodes; and sound
// messages after the input (taken as garbage ending in CR LF) are still decoded.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/receiver/stream_property.h"

namespace {

using zb::test::StreamRig;

void Check(bool condition) {
    if (!condition) std::abort();
}

void CheckHeldMessage(const zb::ModuleState& state) {
    const std::string& held = state.MsgRicevuto;
    if (held.empty()) return;
    Check(held.size() >= 2);
    const zb::MessageType* type = zb::FindMessageType(static_cast<unsigned char>(held[1]));
    Check(type != nullptr && type->length != zb::kAnyLength &&
          held.size() < static_cast<std::size_t>(type->length));
}

const std::vector<std::string>& SoundMessages() {
    static const std::vector<std::string> messages = {
        std::string("\x00\x83\x01\x01\x00\x00\x00\x85\r\n", 10),
        std::string("\x00\x50\x01\x1A\x0C\x0B\x12\x2D\x03\x00\x00\x00\x11\x00\x00\x30\x39\x00\x00"
                    "\x04\xD2\x00\x03\x02\x00\x00\x00\x00\x02\x19\r\n",
                    32),
        std::string("\x00\xFF\x01\x04\x05\x02\x00\x00\x01\x0B\r\n", 12),
        std::string("\x00\x81\x01\x56\x31\x2E\x30\x00\x00\x00\x01\x67\r\n", 14),
        std::string("\x00\x86\x01\x00\x00\x00\x87\r\n", 9),
    };
    return messages;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string stream;
    StreamRig chunked;
    for (std::size_t i = 0; i < size;) {
        std::size_t wanted = data[i] % 48;
        ++i;
        std::size_t length = std::min(wanted, size - i);
        std::string reading(reinterpret_cast<const char*>(data + i), length);
        i += length;
        stream += reading;
        chunked.port.Feed(reading);
        zb::Timer1Tick(chunked.console);
        CheckHeldMessage(chunked.console.state);
    }
    chunked.Drain();
    CheckHeldMessage(chunked.console.state);
    Check(chunked.Decoded() == zb::test::DecodeAtOnce(stream));

    static const std::vector<std::string> expected = [] {
        std::vector<std::string> lines;
        for (const std::string& message : SoundMessages())
            lines.push_back(zb::test::DecodeAtOnce(message).at(0));
        return lines;
    }();
    std::string garbage = stream + "\r\n";
    std::string all = garbage;
    for (const std::string& message : SoundMessages()) all += message;
    Check(zb::test::SoundMessagesSurvive(garbage, SoundMessages(), zb::test::DecodeAtOnce(all),
                                         expected));
    return 0;
}
