#pragma once

// The journal line of a received message: time stamp, items, checksum verdict.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "receiver/message_table.h"
#include "seams/clock.h"

namespace zb {

// The last three characters of the tick counter written as a signed decimal, read back as a
// number: 1045 gives 45, 7 gives 7, -5 gives -5, -12345 gives 345.
int Xmillesimi(std::int32_t tickCount);

// Date, blank, time, ".", xmillesimi, " : ". Reads the clock once for each part.
std::string TimeStamp(Clock& clock);

// The bytes `item` covers in `message`; nullopt when the message is too short for it (the item
// is then left out). A text item may cover no byte at all.
std::optional<std::string_view> ItemBytes(const Item& item, std::string_view message);

// The number in the checksum field (the 4 bytes before CR LF); 0 when the message is too short
// to carry one.
long long ChecksumField(std::string_view message);

// The sum of every byte before the checksum field; the sum of no bytes is 0. The message is
// sound when it equals ChecksumField.
long long SumBeforeChecksum(std::string_view message);

// Appends the items of `message` in the display order of `type` and the verdict. Items the
// message is too short for are left out; nothing fails whatever the bytes or the length.
void AppendDecodedItems(std::string& line, const MessageType& type, std::string_view message);

// The whole line: the stamp, then the items and the verdict.
std::string DecodedLine(Clock& clock, const MessageType& type, std::string_view message);

}  // namespace zb
