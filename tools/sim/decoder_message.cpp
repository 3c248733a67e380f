#include "tools/sim/decoder_message.h"

#include "protocol/codec.h"

namespace zb::sim {

std::string U8(std::uint32_t value) {
    return std::string(1, static_cast<char>(value & 0xFF));
}

std::string U16(std::uint32_t value) {
    return U8(value >> 8) + U8(value);
}

std::string U32(std::uint32_t value) {
    return U16(value >> 16) + U16(value);
}

std::string DecoderMessage(int type, int decoder, std::string_view fields) {
    std::string message(1, '\0');
    message += U8(static_cast<std::uint32_t>(type));
    message += U8(static_cast<std::uint32_t>(decoder));
    message += fields;
    message += U32(static_cast<std::uint32_t>(ByteSum(message)));
    message += "\r\n";
    return message;
}

bool HasInnerLineEnd(std::string_view message) {
    // Leaves out the last byte, so the closing CR LF is not found.
    return message.size() > 2 &&
           message.substr(0, message.size() - 1).find("\r\n") != std::string_view::npos;
}

}  // namespace zb::sim
