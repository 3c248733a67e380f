// The printer the command line hands decoded messages to: the console's journal lines, or data,
// and the receive log beside either.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "fakes/fakes.h"
#include "formats/output_format.h"
#include "receiver/decoded_line.h"
#include "receiver/tick.h"
#include "tests/support/hex.h"

namespace zb {
namespace {

using test::Bytes;

const std::string kAnswer = Bytes("00 83 01 01 00 00 00 85 0D 0A");
const std::string kPassing = Bytes(
    "00 50 01 1A 0C 0B 12 2D 03 00 00 00 11 00 00 30 39 00 00 04 D2 00 03 02 00 00 00 00 02 19 "
    "0D 0A");

std::string FileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream all;
    all << file.rdbuf();
    return all.str();
}

// The stream cut and handed over by the receive path, as zbctl does it.
void Receive(MessagePrinter& printer, const std::string& bytes) {
    ModuleState state;
    state.BufferRx = bytes;
    DecodeAvailable(state, printer);
}

TEST(MessagePrinterTest, TextIsTheConsolesJournalLineWithItsSendLines) {
    FakeClock clock;
    MessagePrinter printer(OutputFormat::Text, clock, "");
    printer.Sent(Bytes("00 03 01 0D 0A"));
    Receive(printer, kAnswer + kPassing);
    const MessageType& answer = *FindMessageType(131);
    const MessageType& passing = *FindMessageType(80);
    EXPECT_EQ(printer.Pending(), "11/12/2026 18:44:25 : Send : (0) (3) (1) (13) (10) \n" +
                                     DecodedLine(clock, answer, kAnswer) + "\n" +
                                     DecodedLine(clock, passing, kPassing) + "\n");
    EXPECT_EQ(printer.Messages(), 2u);
}

TEST(MessagePrinterTest, DataFormatsKeepTheReceiveLogAsTheConsoleWritesIt) {
    QTemporaryDir dir;
    const std::string log = dir.filePath("log.txt").toStdString();
    const std::string consoleLog = dir.filePath("console.txt").toStdString();
    FakeClock clock;
    for (OutputFormat format : {OutputFormat::Jsonl, OutputFormat::Csv}) {
        std::remove(log.c_str());
        MessagePrinter printer(format, clock, log);
        printer.SetReceived({0, 0});
        printer.Sent(Bytes("00 03 01 0D 0A"));  // no line in data formats
        Receive(printer, kAnswer + kPassing);
        std::string out = printer.Pending();
        if (format == OutputFormat::Jsonl) {
            EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2);
            EXPECT_EQ(out.rfind("{", 0), 0u);
        } else {
            EXPECT_EQ(out.rfind("received,type,", 0), 0u);
            EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2);  // header and the passing
        }
        // The records the console's own decoding writes for the same bytes.
        std::remove(consoleLog.c_str());
        FakeSerialPort port;
        ScriptedOperator op;
        RecordingPacer pacer;
        MemoryView view;
        Console console{port, op, clock, pacer, view};
        console.logPath = consoleLog;
        console.state.BufferRx = kAnswer + kPassing;
        DecodeAvailable(console);
        EXPECT_EQ(FileText(log), FileText(consoleLog));
        EXPECT_NE(FileText(log).find(" - ll=32\r\n \r\n"), std::string::npos);
    }
}

TEST(OutputFormatTest, OnlyTheThreeNamesAreFormats) {
    EXPECT_EQ(ReadOutputFormat("text"), OutputFormat::Text);
    EXPECT_EQ(ReadOutputFormat("jsonl"), OutputFormat::Jsonl);
    EXPECT_EQ(ReadOutputFormat("csv"), OutputFormat::Csv);
    for (const char* name : {"", "json", "CSV", "text "}) EXPECT_FALSE(ReadOutputFormat(name));
}

}  // namespace
}  // namespace zb
