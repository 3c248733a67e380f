#include "formats/message_fields.h"

#include "receiver/decoded_line.h"

namespace zb {

bool ItemValue(const Item& item, std::string_view message, FieldValue& value) {
    auto bytes = ItemBytes(item, message);
    if (!bytes) return false;
    value.key = item.key;
    value.isText = item.show == Show::Characters;
    value.text = *bytes;
    value.number = value.isText ? 0 : BigEndian(*bytes);
    return true;
}

}  // namespace zb
