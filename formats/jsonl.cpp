#include "formats/jsonl.h"

#include <QJsonDocument>
#include <QJsonValue>

#include "formats/message_fields.h"
#include "receiver/decoded_line.h"

namespace zb {
namespace {

constexpr QLatin1String kName("name");
constexpr QLatin1String kReceived("received");
constexpr QLatin1String kChecksumOk("checksum_ok");

bool ChecksumOk(std::string_view message) {
    return SumBeforeChecksum(message) == ChecksumField(message);
}

QJsonValue JsonValue(const FieldValue& field) {
    if (field.isText)
        return QString::fromLatin1(field.text.data(), static_cast<qsizetype>(field.text.size()));
    return static_cast<qint64>(field.number);
}

}  // namespace

QJsonObject JsonlWriter::Build(const MessageType& type, std::string_view message,
                               const QString& received) {
    QJsonObject object;
    object.insert(kName, QString::fromLatin1(type.name.data(), type.name.size()));
    object.insert(kReceived, received);
    object.insert(kChecksumOk, ChecksumOk(message));
    ForEachField(type, message, [&object](const FieldValue& field) {
        object.insert(QLatin1String(field.key.data(), field.key.size()), JsonValue(field));
    });
    return object;
}

JsonlWriter::Template& JsonlWriter::TemplateFor(const MessageType& type, std::string_view message) {
    std::optional<Template>& slot = templates_[static_cast<unsigned char>(type.type)];
    if (slot) return *slot;
    slot.emplace();
    slot->object = Build(type, message, {});
    slot->checksumOk = ChecksumOk(message);
    for (auto it = slot->object.constBegin(); it != slot->object.constEnd(); ++it) {
        const QString key = it.key();
        int fill = key == kReceived     ? kFillReceived
                   : key == kChecksumOk ? kFillChecksumOk
                                        : kFillName;
        for (std::size_t i = 0; i < type.items.size(); ++i)
            if (!type.items[i].key.empty() &&
                key == QLatin1String(type.items[i].key.data(), type.items[i].key.size()))
                fill = static_cast<int>(i);
        slot->fill.push_back(fill);
        slot->values.push_back(it.value().toInteger());
    }
    return *slot;
}

const QString& JsonlWriter::ReceivedText(const Moment& received) {
    if (received.epochMs != receivedAt_.epochMs ||
        received.offsetMinutes != receivedAt_.offsetMinutes) {
        const std::string& text = stamp_.Text(received);
        received_ = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
        receivedAt_ = received;
    }
    return received_;
}

void JsonlWriter::Append(std::string& out, const MessageType& type, std::string_view message,
                         const Moment& received) {
    const QString& receivedText = ReceivedText(received);
    QByteArray json;
    if (type.length == kAnyLength) {
        // Its fields depend on its length: made afresh.
        json = QJsonDocument(Build(type, message, receivedText)).toJson(QJsonDocument::Compact);
    } else {
        Template& t = TemplateFor(type, message);
        auto fill = t.fill.begin();
        auto value = t.values.begin();
        FieldValue field;
        for (auto it = t.object.begin(); it != t.object.end(); ++it, ++fill, ++value) {
            switch (*fill) {
                case kFillName:
                    break;  // the same for every message of the type
                case kFillReceived:
                    if (received.epochMs == t.received.epochMs &&
                        received.offsetMinutes == t.received.offsetMinutes)
                        break;
                    it.value() = receivedText;
                    t.received = received;
                    break;
                case kFillChecksumOk: {
                    const bool ok = ChecksumOk(message);
                    if (ok != t.checksumOk) it.value() = ok;
                    t.checksumOk = ok;
                    break;
                }
                default:
                    ItemValue(type.items[static_cast<std::size_t>(*fill)], message, field);
                    if (field.isText) {
                        it.value() = JsonValue(field);
                    } else if (field.number != *value) {
                        it.value() = static_cast<qint64>(field.number);
                        *value = field.number;
                    }
            }
        }
        json = QJsonDocument(t.object).toJson(QJsonDocument::Compact);
    }
    out.append(json.constData(), static_cast<std::size_t>(json.size()));
    out += '\n';
}

}  // namespace zb
