#pragma once

// Fields of a decoded message read by the labels of the message table, so that what is counted
// is exactly what the journal line shows, and nothing the layouts leave unnamed.

#include <cstdint>
#include <optional>
#include <string_view>

namespace zb::stats {

// True when the checksum field holds the sum of every byte before it.
bool ChecksumSound(std::string_view message);

// Byte 2 of the message; -1 for a message too short to have one.
int MessageType(std::string_view message);

// The number shown after `label` ("TXT=(", "Rind=(") in the journal line of `message`; nothing
// when its type has no such item or the message is too short for it.
std::optional<std::uint32_t> FieldValue(std::string_view message, std::string_view label);

}  // namespace zb::stats
