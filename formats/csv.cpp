#include "formats/csv.h"

#include <array>

#include "formats/message_fields.h"
#include "protocol/text.h"
#include "receiver/decoded_line.h"

namespace zb {
namespace {

constexpr std::string_view kColumns[] = {
    "received",
    "type",
    "name",
    "start_byte",
    "decoder",
    "year",
    "month",
    "day",
    "hour",
    "minute",
    "second",
    "progressive",
    "transponder",
    "passing_time",
    "redundancies",
    "battery",
    "speed",
    "dist",
    "humidity",
    "temperature_sign",
    "temperature",
    "internal_temperature_sign",
    "internal_temperature",
    "seg_ant",
    "checksum",
    "checksum_ok",
};
constexpr std::size_t kColumnCount = std::size(kColumns);

bool HasRow(int type) {
    return type == 80 || type == 81 || type == 83 || type == 84 || type == 90;
}

}  // namespace

std::span<const std::string_view> CsvWriter::Columns() {
    return kColumns;
}

void CsvWriter::AppendHeader(std::string& out) {
    for (std::size_t i = 0; i < kColumnCount; ++i) {
        if (i > 0) out += ',';
        out += kColumns[i];
    }
    out += "\r\n";
}

bool CsvWriter::Append(std::string& out, const MessageType& type, std::string_view message,
                       const Moment& received) {
    if (!HasRow(type.type)) return false;
    // The cells of this row by column; the values are numbers, so no cell needs quotes.
    std::array<const FieldValue*, kColumnCount> cells{};
    std::array<FieldValue, 32> fields;
    std::size_t count = 0;
    ForEachField(type, message, [&](const FieldValue& field) {
        if (count == fields.size()) return;
        fields[count] = field;
        for (std::size_t c = 0; c < kColumnCount; ++c)
            if (kColumns[c] == field.key) cells[c] = &fields[count];
        ++count;
    });
    out += stamp_.Text(received);
    out += ',';
    for (std::size_t c = 1; c < kColumnCount; ++c) {
        if (c > 1) out += ',';
        if (kColumns[c] == "name") {
            out += type.name;
        } else if (kColumns[c] == "checksum_ok") {
            out += SumBeforeChecksum(message) == ChecksumField(message) ? "true" : "false";
        } else if (cells[c]) {
            AppendDecimal(out, cells[c]->number);
        }
    }
    out += "\r\n";
    return true;
}

}  // namespace zb
