#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "protocol/number_format.h"

namespace zb {

// A number string: exactly 7 bytes, base-256 digits, most significant first (0 .. 2^56 - 1).
inline constexpr std::size_t kNumberStringSize = 7;

// Mode 0: the number string of the whole part of `value`. A value outside 0 .. 2^56 - 1 is
// taken modulo 2^56 (callers check ranges before encoding operator input); NaN gives 0.
std::string NumberString(double value);

// Mode 1: the unsigned big-endian number that `bytes` spells; the empty string gives 0.
double BytesValue(std::string_view bytes);

// The field widths cut from a number string: 2 bytes (value mod 65,536) and 4 bytes
// (value mod 2^32), most significant byte first.
std::string Field2(double value);
std::string Field4(double value);

// The codec as one routine. Mode 0 takes a number, or a text read with `format`, and yields the
// number string; it throws std::invalid_argument for a text that is not a number. Mode 1 takes
// a byte string and yields its number. Any other mode yields the number 0.
using CodecValue = std::variant<double, std::string>;
CodecValue ConvertiValore(int mode, const CodecValue& value, const NumberFormat& format = {});

// Checksum of an outgoing frame: the sum of all its bytes, halved, the half dropped.
double CalcolaCheckSum(std::string_view frame);

// Plain sum of the byte values (the checksum of incoming messages).
unsigned long ByteSum(std::string_view bytes);

}  // namespace zb
