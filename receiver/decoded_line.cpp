#include "receiver/decoded_line.h"

#include <charconv>
#include <optional>
#include <string>

#include "protocol/codec.h"
#include "protocol/text.h"

namespace zb {

namespace {

// Bytes `first` to `last` (1-based, inclusive) of the message; the caller checks the bounds.
std::string_view Bytes(std::string_view message, int first, int last) {
    return message.substr(static_cast<std::size_t>(first - 1),
                          static_cast<std::size_t>(last - first + 1));
}

int Resolve(int position, int length) {
    return position > 0 ? position : length + position;
}

void AppendByteValues(std::string& out, std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) out += ' ';
        AppendDecimal(out, static_cast<unsigned char>(bytes[i]));
    }
}

void AppendItem(std::string& out, const Item& item, std::string_view message) {
    std::optional<std::string_view> covered = ItemBytes(item, message);
    if (!covered) return;
    std::string_view bytes = *covered;
    out += item.label;
    switch (item.show) {
        case Show::Number:
        case Show::ErrorCode:
            AppendDecimal(out, static_cast<long long>(BytesValue(bytes)));
            break;
        case Show::Characters:
            out += VisibleText(bytes);
            break;
        case Show::ByteValues:
            AppendByteValues(out, bytes);
            break;
    }
    out += ") ";
    if (item.show == Show::ErrorCode) out += ErrorText(static_cast<unsigned char>(bytes.back()));
}

}  // namespace

std::optional<std::string_view> ItemBytes(const Item& item, std::string_view message) {
    int length = static_cast<int>(message.size());
    int first = Resolve(item.first, length);
    int last = Resolve(item.last, length);
    // Text may be empty ("Dati=() "); every other item needs at least one byte.
    int emptyAllowed = item.show == Show::Characters ? 1 : 0;
    if (first < 1 || last > length || first > last + emptyAllowed) return std::nullopt;
    return first > last ? std::string_view{} : Bytes(message, first, last);
}

long long ChecksumField(std::string_view message) {
    int length = static_cast<int>(message.size());
    if (length < 6) return 0;
    return static_cast<long long>(BytesValue(Bytes(message, length - 5, length - 2)));
}

long long SumBeforeChecksum(std::string_view message) {
    int length = static_cast<int>(message.size());
    if (length < 7) return 0;
    return static_cast<long long>(ByteSum(Bytes(message, 1, length - 6)));
}

int Xmillesimi(std::int32_t tickCount) {
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, tickCount).ptr;
    const char* tail = end - digits > 3 ? end - 3 : digits;
    int value = 0;
    std::from_chars(tail, end, value);
    return value;
}

std::string TimeStamp(Clock& clock) {
    std::string stamp = clock.ShortDate();
    stamp += ' ';
    stamp += clock.Time();
    stamp += '.';
    AppendDecimal(stamp, Xmillesimi(clock.TickCount()));
    stamp += " : ";
    return stamp;
}

void AppendDecodedItems(std::string& line, const MessageType& type, std::string_view message) {
    for (const Item& item : type.items) AppendItem(line, item, message);
    long long sum = SumBeforeChecksum(message);
    line += sum == ChecksumField(message) ? std::string_view("CS=Ok ") : type.koText;
    AppendDecimal(line, sum);
}

std::string DecodedLine(Clock& clock, const MessageType& type, std::string_view message) {
    std::string line = TimeStamp(clock);
    line.reserve(line.size() + 160 + message.size() * 3);
    AppendDecodedItems(line, type, message);
    return line;
}

}  // namespace zb
