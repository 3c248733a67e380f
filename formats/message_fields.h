#pragma once

// The fields of a decoded message as other programs get them: every item of the message table
// that has a key, with its value, in display order.

#include <string_view>

#include "receiver/message_table.h"

namespace zb {

struct FieldValue {
    std::string_view key;
    bool isText = false;    // the bytes as characters (a firmware version); otherwise a number
    long long number = 0;   // an unsigned big-endian number of 1 to 4 bytes
    std::string_view text;  // the bytes themselves, one character a byte (Latin-1)
};

// Calls `take(FieldValue)` for each keyed item the message is long enough for.
template <typename Take>
void ForEachField(const MessageType& type, std::string_view message, Take&& take);

// The number that 1 to 8 bytes spell, most significant first.
inline long long BigEndian(std::string_view bytes) {
    unsigned long long value = 0;
    for (unsigned char byte : bytes) value = value << 8 | byte;
    return static_cast<long long>(value);
}

// The value of one item; false when the message is too short for it.
bool ItemValue(const Item& item, std::string_view message, FieldValue& value);

template <typename Take>
void ForEachField(const MessageType& type, std::string_view message, Take&& take) {
    FieldValue value;
    for (const Item& item : type.items)
        if (!item.key.empty() && ItemValue(item, message, value)) take(value);
}

}  // namespace zb
