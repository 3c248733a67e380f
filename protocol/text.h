#pragma once

#include <string>
#include <string_view>

namespace zb {

// A whole number held in a double, in decimal without leading zeros or a fraction.
std::string Dec(double wholeNumber);

// Appends `value` in decimal to `out`, without building a string on the way (receive path).
void AppendDecimal(std::string& out, long long value);

// Received or sent bytes as readable UTF-8 text: each byte is the Latin-1 character of its
// value, except control characters (0x00-0x1F, 0x7F), which become their visible symbols
// (U+2400 block), so that a CR or NUL inside a message neither breaks nor cuts a line.
std::string VisibleText(std::string_view bytes);

// "00 01 0D": every byte as two upper-case hex digits, separated by single blanks.
std::string HexBytes(std::string_view bytes);

// Number of characters (code points) of a UTF-8 text.
std::size_t CharacterCount(std::string_view utf8);

// Byte offset of the first `characters` characters of a UTF-8 text (its size when shorter).
std::size_t CharacterPrefixBytes(std::string_view utf8, std::size_t characters);

}  // namespace zb
