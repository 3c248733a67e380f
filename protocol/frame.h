#pragma once

#include <string>
#include <string_view>

namespace zb {

// Outgoing frame: 0x00, command, decoder number, 0..7 parameter bytes, the halved-sum
// checksum as a 4-byte field, CR, LF.

// The head: start byte, command number, the decoder number (one byte, as IdDecoder holds it).
std::string FrameHead(int command, std::string_view idDecoder);

// Appends the 4-byte checksum of everything so far, then CR LF.
void AppendTail(std::string& frame);

// A whole frame in one go.
std::string BuildFrame(int command, std::string_view idDecoder, std::string_view parameters);

// A one-byte field holding `value` (0..255).
inline std::string Byte(int value) {
    return std::string(1, static_cast<char>(value));
}

}  // namespace zb
