#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zb::sim {

// A message as the decoder sends it: start byte 0x00, type, decoder number, the type's fields,
// the plain sum of every byte before the checksum as a 4-byte field, CR, LF.
std::string DecoderMessage(int type, int decoder, std::string_view fields);

// Big-endian fields of 1, 2 and 4 bytes (values are taken modulo the field's range).
std::string U8(std::uint32_t value);
std::string U16(std::uint32_t value);
std::string U32(std::uint32_t value);

// True when `message` holds the pair CR LF anywhere before its last two bytes: such a message
// would be cut in two by a CR LF framer.
bool HasInnerLineEnd(std::string_view message);

}  // namespace zb::sim
