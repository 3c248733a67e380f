// Decoded messages for other programs: each JSON line parsed back and compared with the values
// the message's bytes spell, the CSV rows likewise.

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <cctype>
#include <regex>
#include <set>

#include "formats/csv.h"
#include "formats/jsonl.h"
#include "formats/message_fields.h"
#include "receiver/message_table.h"
#include "tests/support/hex.h"

namespace zb {
namespace {

using test::Bytes;

const Moment kReceived{1778328187123, 120};  // 2026-05-09T14:03:07.123+02:00

QJsonObject Parse(const std::string& text) {
    QJsonParseError error{};
    QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
    return document.object();
}

std::string JsonLine(JsonlWriter& writer, const std::string& message,
                     const Moment& received = kReceived) {
    const MessageType* type = FindMessageType(static_cast<unsigned char>(message.at(1)));
    EXPECT_NE(type, nullptr);
    std::string out;
    writer.Append(out, *type, message, received);
    return out;
}

// Messages of the layouts, each with the object it must give (apart from "received"), the
// values worked out by hand from the bytes.
struct Known {
    const char* hex;
    const char* json;
};
const Known kKnown[] = {
    {"00 50 01 1A 0C 0B 12 2D 03 00 00 00 11 00 00 30 39 00 00 04 D2 00 03 02 00 00 00 00 02 19 "
     "0D 0A",
     R"({"type":80,"name":"passing","checksum_ok":true,"start_byte":0,"year":26,"month":12,
         "day":11,"hour":18,"minute":45,"second":3,"passing_time":1234,"progressive":17,
         "transponder":12345,"redundancies":3,"battery":2,"checksum":537})"},
    // Type 84 with the halved sum (not sound), bytes 3 and 25-26 set: they get no key.
    {"07 54 63 1A 0C 0B 12 2D 03 00 00 00 12 00 01 00 00 FF FF FF FF 01 00 09 AA BB 00 00 03 57 "
     "0D 0A",
     R"({"type":84,"name":"passing","checksum_ok":false,"start_byte":7,"year":26,"month":12,
         "day":11,"hour":18,"minute":45,"second":3,"passing_time":4294967295,"progressive":18,
         "transponder":65536,"redundancies":256,"battery":9,"checksum":855})"},
    {"00 5A 02 1A 0C 0B 12 2D 03 00 00 00 13 00 00 30 39 00 00 04 D2 00 03 02 01 2C 00 00 02 53 "
     "0D 0A",
     R"({"type":90,"name":"passing","checksum_ok":true,"start_byte":0,"decoder":2,"year":26,
         "month":12,"day":11,"hour":18,"minute":45,"second":3,"progressive":19,
         "transponder":12345,"passing_time":1234,"redundancies":3,"battery":2,"speed":300,
         "checksum":595})"},
    {"00 51 01 1A 0C 0B 12 2D 03 00 00 00 14 05 3C 01 16 63 00 20 07 00 00 01 BB 0D 0A",
     R"({"type":81,"name":"reading","checksum_ok":true,"start_byte":0,"decoder":1,"year":26,
         "month":12,"day":11,"hour":18,"minute":45,"second":3,"progressive":20,"dist":5,
         "humidity":60,"temperature_sign":1,"temperature":22,"battery":99,
         "internal_temperature_sign":0,"internal_temperature":32,"seg_ant":7,"checksum":443})"},
    {"00 53 01 00 00 30 39 00 00 00 BD 0D 0A",
     R"({"type":83,"name":"reading","checksum_ok":true,"start_byte":0,"decoder":1,
         "transponder":12345,"checksum":189})"},
    {"00 81 01 56 31 2E 30 00 00 00 01 67 0D 0A",
     R"({"type":129,"name":"answer to command 01","checksum_ok":true,"start_byte":0,
         "decoder":1,"firmware_version":"V1.0","checksum":359})"},
    {"00 83 01 01 00 00 00 85 0D 0A",
     R"({"type":131,"name":"answer to command 03","checksum_ok":true,"start_byte":0,
         "decoder":1,"executed":1,"checksum":133})"},
    {"00 86 01 00 00 00 87 0D 0A",
     R"({"type":134,"name":"answer to command 06","checksum_ok":true,"start_byte":0,
         "decoder":1,"checksum":135})"},
    {"00 89 01 00 03 00 00 00 0A 00 00 00 0C 00 00 00 A3 0D 0A",
     R"({"type":137,"name":"answer to command 09","checksum_ok":true,"start_byte":0,
         "decoder":1,"passing_count":3,"first_progressive":10,"last_progressive":12,
         "checksum":163})"},
    {"00 B6 01 01 05 00 00 00 BD 0D 0A",
     R"({"type":182,"name":"answer to command 54","checksum_ok":true,"start_byte":0,
         "decoder":1,"sensitivity_switch":1,"sensitivity_level":5,"checksum":189})"},
    // The layout of 226 is not known: its data bytes get no key.
    {"00 E2 01 10 20 00 00 01 13 0D 0A",
     R"({"type":226,"name":"answer to command 98","checksum_ok":true,"start_byte":0,
         "decoder":1,"checksum":275})"},
    {"00 FF 01 04 05 02 00 00 01 0B 0D 0A",
     R"({"type":255,"name":"error report","checksum_ok":true,"start_byte":0,"decoder":1,
         "refused_type":4,"error_code":5,"error_parameter":2,"checksum":267})"},
};

TEST(JsonlTest, EachMessageGivesOneLineWithEveryNamedFieldAndNothingInvented) {
    JsonlWriter writer;
    for (const Known& known : kKnown) {
        SCOPED_TRACE(known.hex);
        std::string line = JsonLine(writer, Bytes(known.hex));
        ASSERT_EQ(line.back(), '\n');
        EXPECT_EQ(line.find('\n'), line.size() - 1);  // one line
        QJsonObject got = Parse(line);
        EXPECT_EQ(got.take("received").toString(), "2026-05-09T14:03:07.123+02:00");
        EXPECT_EQ(got, Parse(known.json)) << line;
    }
}

TEST(JsonlTest, MessagesOfOneTypeEachCarryTheirOwnValues) {
    // The second, third and fourth passings differ from the first in every field.
    JsonlWriter writer;
    const std::string first = Bytes(kKnown[0].hex), other = Bytes(kKnown[1].hex);
    std::string sameTypeAsOther = other;
    sameTypeAsOther[1] = 0x50;  // the 84 bytes as a type 80
    for (int round = 0; round < 2; ++round) {
        QJsonObject a = Parse(JsonLine(writer, first, kReceived));
        QJsonObject b = Parse(JsonLine(writer, sameTypeAsOther, Later(kReceived, 1001)));
        EXPECT_EQ(a["progressive"].toInteger(), 17);
        EXPECT_EQ(a["checksum_ok"].toBool(), true);
        EXPECT_EQ(a["received"].toString(), "2026-05-09T14:03:07.123+02:00");
        EXPECT_EQ(b["progressive"].toInteger(), 18);
        EXPECT_EQ(b["passing_time"].toInteger(), 4294967295);
        EXPECT_EQ(b["start_byte"].toInteger(), 7);
        EXPECT_EQ(b["checksum_ok"].toBool(), false);
        EXPECT_EQ(b["received"].toString(), "2026-05-09T14:03:08.124+02:00");
        QJsonObject c = Parse(JsonLine(writer, first, Later(kReceived, 1999)));
        EXPECT_EQ(c["received"].toString(), "2026-05-09T14:03:09.122+02:00");
        QJsonObject d = Parse(JsonLine(writer, first, Later(kReceived, 1886)));  // same second
        EXPECT_EQ(d["received"].toString(), "2026-05-09T14:03:09.009+02:00");
    }
}

TEST(JsonlTest, TextFieldsOfAnyLengthAndAnyByteSurviveAsTheyCame) {
    JsonlWriter writer;
    // A firmware text holding a quote, a backslash, a control byte and a Latin-1 letter; then
    // one too short for any text.
    std::string message = Bytes("00 81 01 22 5C 01 E8 00");
    unsigned sum = 0;
    for (unsigned char b : message) sum += b;
    message += std::string{0, 0, static_cast<char>(sum >> 8), static_cast<char>(sum & 255)};
    message += "\r\n";
    QJsonObject object = Parse(JsonLine(writer, message));
    EXPECT_EQ(object["firmware_version"].toString(), QString::fromUtf8("\"\\\x01è"));
    EXPECT_TRUE(object["checksum_ok"].toBool());
    QJsonObject tiny = Parse(JsonLine(writer, Bytes("00 81 01 0D 0A")));
    EXPECT_FALSE(tiny.contains("firmware_version"));
    EXPECT_FALSE(tiny.contains("checksum"));
    EXPECT_EQ(tiny["decoder"].toInteger(), 1);
}

// A message of `type`: start byte, type, `data`, the checksum field (the sum of the bytes before
// it, one more when not `sound`), CR, LF.
std::string Message(int type, const std::string& data, bool sound) {
    std::string message = std::string{0x00, static_cast<char>(type)} + data;
    unsigned sum = sound ? 0 : 1;
    for (unsigned char b : message) sum += b;
    for (int shift : {24, 16, 8, 0}) message += static_cast<char>(sum >> shift & 255);
    return message + "\r\n";
}

// The object the lines were once written from with QJsonDocument: each text field the Latin-1
// characters of its bytes.
QJsonObject QtObject(const MessageType& type, std::string_view message, bool sound,
                     const Moment& received) {
    QJsonObject object{{"name", QString::fromLatin1(type.name.data(), type.name.size())},
                       {"received", QString::fromStdString(IsoText(received))},
                       {"checksum_ok", sound}};
    ForEachField(type, message, [&object](const FieldValue& field) {
        object.insert(QLatin1String(field.key.data(), field.key.size()),
                      field.isText
                          ? QJsonValue(QString::fromLatin1(field.text.data(), field.text.size()))
                          : QJsonValue(static_cast<qint64>(field.number)));
    });
    return object;
}

// QJsonDocument writes the hex digits of a \u escape in lower case, RapidJSON in upper: the same
// character to a parser.
std::string UpperCaseEscapes(std::string json) {
    for (std::size_t i = 0; i + 1 < json.size(); ++i) {
        if (json[i] != '\\') continue;
        if (json[++i] == 'u')
            for (std::size_t k = i + 1; k < i + 5; ++k)
                json[k] = static_cast<char>(std::toupper(static_cast<unsigned char>(json[k])));
    }
    return json;
}

TEST(JsonlTest, LinesAreTheTextQJsonDocumentWroteForTheSameFields) {
    // Every type, sound and not; the types of any length also with a text of every byte value
    // (controls, quote, backslash, DEL, Latin-1 letters), one of a single character, an empty one.
    std::string everyByte;
    for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
    struct Case {
        const MessageType* type;
        std::string message;
        bool sound;
    };
    std::vector<Case> cases;
    for (const MessageType& type : MessageTypes()) {
        for (bool sound : {true, false}) {
            if (type.length == kAnyLength) {
                for (const std::string& data :
                     {everyByte + '\0', std::string(1, '\x01') + '\0', std::string(1, '\xFE')})
                    cases.push_back({&type, Message(type.type, data, sound), sound});
                continue;
            }
            std::string data;  // assorted values, 4-byte numbers above 2^31 among them
            for (int i = 0; i < type.length - 8; ++i)
                data += static_cast<char>((type.type * 31 + i * 97) & 255);
            cases.push_back({&type, Message(type.type, data, sound), sound});
        }
    }
    // Too short for a checksum field: nothing to disagree with it.
    cases.push_back({FindMessageType(0x81), Bytes("00 81 01 0D 0A"), true});

    JsonlWriter writer;
    Moment received = kReceived;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type->type);
        SCOPED_TRACE(test::Hex(c.message));
        received = Later(received, 997);
        std::string line;
        writer.Append(line, *c.type, c.message, received);
        const QJsonObject expected = QtObject(*c.type, c.message, c.sound, received);
        EXPECT_EQ(Parse(line), expected);
        // Byte for byte, keys in the same order.
        EXPECT_EQ(line, UpperCaseEscapes(
                            QJsonDocument(expected).toJson(QJsonDocument::Compact).toStdString()) +
                            "\n");
    }
}

TEST(MessageKeysTest, KeysAreAsciiUniqueWithinTheirTypeAndClearOfTheCommonMembers) {
    const std::regex ascii("[a-z][a-z0-9_]*");
    for (const MessageType& type : MessageTypes()) {
        SCOPED_TRACE(type.type);
        EXPECT_FALSE(type.name.empty());
        std::set<std::string_view> keys;
        for (const Item& item : type.items) {
            if (item.key.empty()) continue;
            EXPECT_TRUE(std::regex_match(std::string(item.key), ascii)) << item.key;
            EXPECT_TRUE(keys.insert(item.key).second) << item.key;
            EXPECT_TRUE(item.key != "name" && item.key != "received" && item.key != "checksum_ok");
        }
        EXPECT_TRUE(keys.count("type") && keys.count("start_byte"));
    }
}

// A CSV text as rows of cells (no cell here needs quotes).
std::vector<QStringList> CsvRows(const std::string& text) {
    std::vector<QStringList> rows;
    for (const QString& line : QString::fromStdString(text).split("\r\n", Qt::SkipEmptyParts))
        rows.push_back(line.split(','));
    return rows;
}

TEST(CsvTest, OneRowPerPassingOrReadingUnderFixedColumns) {
    std::string out;
    CsvWriter::AppendHeader(out);
    CsvWriter writer;
    JsonlWriter json;
    std::vector<QJsonObject> expected;
    for (const Known& known : kKnown) {
        const std::string message = Bytes(known.hex);
        const MessageType& type = *FindMessageType(static_cast<unsigned char>(message[1]));
        bool row = writer.Append(out, type, message, kReceived);
        bool passingOrReading = type.name == "passing" || type.name == "reading";
        EXPECT_EQ(row, passingOrReading) << type.type;
        if (row) expected.push_back(Parse(JsonLine(json, message)));
    }
    ASSERT_EQ(out.substr(out.size() - 2), "\r\n");
    auto rows = CsvRows(out);
    ASSERT_EQ(rows.size(), 1 + expected.size());
    const QStringList header = rows[0];
    ASSERT_EQ(static_cast<std::size_t>(header.size()), CsvWriter::Columns().size());
    EXPECT_EQ(header.first(), "received");
    for (std::size_t r = 0; r < expected.size(); ++r) {
        SCOPED_TRACE(r);
        ASSERT_EQ(rows[r + 1].size(), header.size());
        for (qsizetype c = 0; c < header.size(); ++c) {
            const QJsonValue value = expected[r].value(header[c]);
            const QString cell = rows[r + 1][c];
            if (value.isUndefined())
                EXPECT_EQ(cell, "") << header[c].toStdString();
            else if (value.isBool())
                EXPECT_EQ(cell, value.toBool() ? "true" : "false");
            else if (value.isString())
                EXPECT_EQ(cell, value.toString());
            else
                EXPECT_EQ(cell, QString::number(value.toInteger())) << header[c].toStdString();
        }
    }
}

TEST(CsvTest, EveryFieldOfEveryPassingAndReadingHasAColumn) {
    std::set<std::string_view> columns(CsvWriter::Columns().begin(), CsvWriter::Columns().end());
    for (int type : {80, 81, 83, 84, 90})
        for (const Item& item : FindMessageType(static_cast<unsigned char>(type))->items)
            if (!item.key.empty()) {
                EXPECT_TRUE(columns.count(item.key)) << type << " " << item.key;
            }
}

}  // namespace
}  // namespace zb
