#include "formats/jsonl.h"

#include <algorithm>
#include <array>
#include <vector>

#include "formats/message_fields.h"
#include "receiver/decoded_line.h"

namespace zb {
namespace {

// A member of a type's object: an item of its layout, or one every object has.
enum Member : int { kName = -1, kReceived = -2, kChecksumOk = -3 };

// For each type, its members in the order of their keys: items by their index in the layout.
// A message too short for an item leaves that one out, so one order fits every length.
using KeyOrders = std::array<std::vector<int>, 256>;

KeyOrders MakeKeyOrders() {
    KeyOrders orders;
    for (const MessageType& type : MessageTypes()) {
        std::vector<std::pair<std::string_view, int>> keys = {
            {"name", kName}, {"received", kReceived}, {"checksum_ok", kChecksumOk}};
        for (std::size_t i = 0; i < type.items.size(); ++i)
            if (!type.items[i].key.empty())
                keys.emplace_back(type.items[i].key, static_cast<int>(i));
        std::sort(keys.begin(), keys.end());
        for (const auto& key : keys)
            orders[static_cast<unsigned char>(type.type)].push_back(key.second);
    }
    return orders;
}

const std::vector<int>& KeyOrder(const MessageType& type) {
    static const KeyOrders orders = MakeKeyOrders();
    return orders[static_cast<unsigned char>(type.type)];
}

}  // namespace

void JsonlWriter::Text(std::string_view latin1) {
    // Each byte is the Latin-1 character of its value, so the ones from 0x80 take two bytes in
    // UTF-8; the writer escapes the control characters, quote and backslash.
    utf8_.clear();
    for (unsigned char byte : latin1) {
        if (byte < 0x80) {
            utf8_ += static_cast<char>(byte);
        } else {
            utf8_ += static_cast<char>(0xC0 | byte >> 6);
            utf8_ += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    json_.String(utf8_.data(), static_cast<rapidjson::SizeType>(utf8_.size()));
}

void JsonlWriter::Append(std::string& out, const MessageType& type, std::string_view message,
                         const Moment& received) {
    auto key = [this](std::string_view k) {
        json_.Key(k.data(), static_cast<rapidjson::SizeType>(k.size()));
    };
    output_.text = &out;
    json_.Reset(output_);
    json_.StartObject();
    FieldValue field;
    for (int member : KeyOrder(type)) {
        switch (member) {
            case kName:
                key("name");
                json_.String(type.name.data(), static_cast<rapidjson::SizeType>(type.name.size()));
                break;
            case kReceived: {
                key("received");
                const std::string& text = stamp_.Text(received);
                json_.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
                break;
            }
            case kChecksumOk:
                key("checksum_ok");
                json_.Bool(SumBeforeChecksum(message) == ChecksumField(message));
                break;
            default:
                if (!ItemValue(type.items[static_cast<std::size_t>(member)], message, field)) break;
                key(field.key);
                if (field.isText)
                    Text(field.text);
                else
                    json_.Int64(field.number);
        }
    }
    json_.EndObject();
    out += '\n';
}

}  // namespace zb
