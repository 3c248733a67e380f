#pragma once

// The message types the decoder sends: for each, its total length and the items of its
// journal line. One table, walked by the framing (lengths) and by the line builder (items).

#include <cstdint>
#include <span>
#include <string_view>

namespace zb {

// How an item shows the bytes it covers.
enum class Show : std::uint8_t {
    Number,      // unsigned big-endian number (1, 2 or 4 bytes), in decimal
    ErrorCode,   // one byte in decimal, then the error text of its code
    Characters,  // each byte as one character (Latin-1, control bytes as visible symbols)
    ByteValues,  // each byte in decimal, separated by blanks
};

// One item of a decoded line: label, then the bytes from `first` to `last`, then ") ".
// A position above 0 counts from the start of the message (1 = first byte); 0 or below counts
// back from its end (0 = last byte, -1 = the one before...), so one item fits every length.
// `key` names the field for other programs (jsonl, csv): ASCII, named for what the field
// means, or for its label where the layout gives no meaning; empty for the bytes that carry
// nothing of their own (CR, LF) or whose layout is not known. Keys are an interface: keep them.
struct Item {
    std::string_view label;
    int first;
    int last;
    std::string_view key = {};
    Show show = Show::Number;
};

struct MessageType {
    int type;
    int length;  // total bytes, start byte to LF; kAnyLength: decoded whatever its length
    std::span<const Item> items;  // in display order
    std::string_view koText;      // verdict of an unsound message
    std::string_view name;        // what the message is, for other programs ("passing")
};

inline constexpr int kAnyLength = 0;

// The recognised type with that value of byte 2, or nullptr.
const MessageType* FindMessageType(unsigned char type);

// Every recognised type, in ascending order.
std::span<const MessageType> MessageTypes();

// Text shown after the "Errore=(" item of an error report; empty for an unknown code.
std::string_view ErrorText(unsigned code);

}  // namespace zb
