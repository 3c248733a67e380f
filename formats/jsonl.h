#pragma once

// One JSON object per decoded message, one object a line (JSON Lines). The object holds:
//   "type"         the message type (byte 2)
//   "name"         what the message is ("passing", "reading", "answer to command 04"...)
//   "received"     when it was received, ISO 8601 with milliseconds and offset
//   "checksum_ok"  whether the checksum field holds the sum of the bytes before it
// and every field of the message's layout under its key (see the message table); bytes the
// layout names no meaning for get no key. Numbers are numbers, text is a string.

#include <QJsonObject>
#include <QString>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capture/moment.h"
#include "formats/received_stamp.h"
#include "receiver/message_table.h"

namespace zb {

class JsonlWriter {
  public:
    // Appends the object of `message` and a line feed to `out`.
    void Append(std::string& out, const MessageType& type, std::string_view message,
                const Moment& received);

  private:
    // A message of a fixed length has every field, so its object is made once and only its
    // values change: QJsonObject keeps its keys sorted, and `fill` says, in that order, what
    // each value is (an item of the table, or one of the members every object has).
    // Values left as the last message of the type had them are not set again: most fields
    // (the date, the decoder, the battery...) change seldom, and setting costs.
    struct Template {
        QJsonObject object;
        std::vector<int> fill;          // an item's index, or one of the kFill... below
        std::vector<long long> values;  // what each number holds now
        bool checksumOk = true;
        Moment received{INT64_MIN, 0};
    };
    static constexpr int kFillReceived = -1;
    static constexpr int kFillChecksumOk = -2;
    static constexpr int kFillName = -3;

    QJsonObject Build(const MessageType& type, std::string_view message, const QString& received);
    Template& TemplateFor(const MessageType& type, std::string_view message);
    const QString& ReceivedText(const Moment& received);

    std::array<std::optional<Template>, 256> templates_;
    ReceivedStamp stamp_;
    QString received_;  // the text of receivedAt_, shared by the messages of one read
    Moment receivedAt_{INT64_MIN, 0};
};

}  // namespace zb
