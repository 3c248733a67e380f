#include "tools/stats/message_fields.h"

#include "protocol/codec.h"
#include "receiver/decoded_line.h"
#include "receiver/message_table.h"

namespace zb::stats {

bool ChecksumSound(std::string_view message) {
    return SumBeforeChecksum(message) == ChecksumField(message);
}

int MessageType(std::string_view message) {
    return message.size() < 2 ? -1 : static_cast<unsigned char>(message[1]);
}

std::optional<std::uint32_t> FieldValue(std::string_view message, std::string_view label) {
    int type = MessageType(message);
    const zb::MessageType* layout =
        type < 0 ? nullptr : FindMessageType(static_cast<unsigned char>(type));
    if (!layout) return std::nullopt;
    for (const Item& item : layout->items) {
        if (item.label != label || item.show == Show::Characters) continue;
        std::optional<std::string_view> bytes = ItemBytes(item, message);
        if (!bytes || bytes->empty() || bytes->size() > 4) return std::nullopt;
        return static_cast<std::uint32_t>(BytesValue(*bytes));
    }
    return std::nullopt;
}

}  // namespace zb::stats
