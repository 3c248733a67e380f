// The capture file: written line by line and flushed, read back strictly.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "capture/capture_file.h"
#include "tests/support/hex.h"

namespace zb {
namespace {

using test::Bytes;

std::string FileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream all;
    all << file.rdbuf();
    return all.str();
}

const CaptureHeader kHeader{{1778328187123, 120}, "/dev/serial/by-id/usb-x", "9600,n,8,1", -5};
constexpr const char* kHeaderText =
    "zb-capture 1\n"
    "start 2026-05-09T14:03:07.123+02:00\n"
    "device /dev/serial/by-id/usb-x\n"
    "settings 9600,n,8,1\n"
    "tick -5\n";

class CaptureFileTest : public testing::Test {
  protected:
    std::string Path(const char* name) { return dir.filePath(name).toStdString(); }

    // Reads the text as a capture: its records, or the error.
    std::vector<CaptureRecord> Read(const std::string& text, std::string* error = nullptr) {
        std::string path = Path("read.cap");
        std::ofstream(path, std::ios::binary) << text;
        std::vector<CaptureRecord> records;
        try {
            Capture capture = ReadCaptureFile(path);
            header = capture.header;
            records = capture.records;
        } catch (const CaptureError& e) {
            if (error) *error = e.what();
        }
        return records;
    }

    QTemporaryDir dir;
    CaptureHeader header;
};

TEST_F(CaptureFileTest, EveryLineIsInTheFileAsSoonAsItIsWritten) {
    std::int64_t now = 5000000;
    CaptureWriter writer;
    writer.clock = [&now] { return now; };
    ASSERT_EQ(writer.Open(Path("a.cap")), "");
    writer.In("ignored: not started");
    writer.Start(kHeader);
    EXPECT_EQ(FileText(Path("a.cap")), kHeaderText);

    now += 1500;
    writer.Out(Bytes("00 01 01 00 00 00 01 0D 0A"));
    now += 98765;
    writer.In(Bytes("00 81 01 56"));
    writer.In("");  // a read of nothing is no piece
    now += 7;
    writer.In(Bytes("31 0d"));
    writer.Gap();
    // Read while the writer is still open: nothing waits in a buffer.
    EXPECT_EQ(FileText(Path("a.cap")), std::string(kHeaderText) +
                                           "1500 out 00 01 01 00 00 00 01 0D 0A\n"
                                           "100265 in 00 81 01 56\n"
                                           "100272 in 31 0D\n"
                                           "100272 gap\n");
    EXPECT_EQ(writer.Failure(), "");
}

TEST_F(CaptureFileTest, RecordsComeBackAsWrittenEveryByteValueIncluded) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    std::int64_t now = 0;
    {
        CaptureWriter writer;
        writer.clock = [&now] { return now; };
        ASSERT_EQ(writer.Open(Path("b.cap")), "");
        writer.Start(kHeader);
        writer.In(all);
        now = 12;
        writer.Out("\r\n");
        writer.Gap();
        now = 13;
        writer.In("x");
    }
    std::string error;
    auto records = Read(FileText(Path("b.cap")), &error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(header.start.epochMs, kHeader.start.epochMs);
    EXPECT_EQ(header.start.offsetMinutes, 120);
    EXPECT_EQ(header.device, kHeader.device);
    EXPECT_EQ(header.settings, kHeader.settings);
    EXPECT_EQ(header.tick, -5);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].kind, CaptureKind::In);
    EXPECT_EQ(records[0].bytes, all);
    EXPECT_EQ(records[0].micros, 0);
    EXPECT_EQ(records[1].kind, CaptureKind::Out);
    EXPECT_EQ(records[1].bytes, "\r\n");
    EXPECT_EQ(records[1].micros, 12);
    EXPECT_EQ(records[2].kind, CaptureKind::Gap);
    EXPECT_EQ(records[3].bytes, "x");
    EXPECT_EQ(records[3].micros, 13);
}

TEST_F(CaptureFileTest, HeaderValuesStayOnTheirLine) {
    CaptureWriter writer;
    ASSERT_EQ(writer.Open(Path("c.cap")), "");
    writer.Start({{0, -210}, "/dev/odd\nname", "9600,n,8,1", 0});
    std::string error;
    Read(FileText(Path("c.cap")), &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(header.device, "/dev/odd?name");
    EXPECT_EQ(header.start.offsetMinutes, -210);
}

TEST_F(CaptureFileTest, APathThatCannotBeWrittenSaysWhy) {
    CaptureWriter writer;
    EXPECT_NE(writer.Open(Path("no/such/folder/x.cap")), "");
    EXPECT_FALSE(writer.IsOpen());
    writer.Start(kHeader);  // records nothing, fails nothing
    writer.In("x");
    EXPECT_FALSE(writer.Started());
}

TEST_F(CaptureFileTest, AWriteThatFailsStopsTheCaptureAndKeepsTheReason) {
    CaptureWriter writer;
    ASSERT_EQ(writer.Open("/dev/full"), "");
    writer.Start(kHeader);
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_NE(writer.Failure(), "");
    writer.In("x");  // no crash, nothing more
}

TEST_F(CaptureFileTest, BadFilesNameTheLineAndWhatIsWrong) {
    const std::string h = kHeaderText;
    struct Case {
        const char* what;
        std::string text;
        int line;
        const char* says;
    } cases[] = {
        {"empty file", "", 1, "empty"},
        {"not a capture", "00 01 02\n", 1, "not a capture"},
        {"unknown version", "zb-capture 2\n" + h.substr(13), 1, "version \"2\" is not known"},
        {"header cut short", h.substr(0, 49), 3, "ends inside its header"},
        {"header line cut short", h.substr(0, 36), 2, "cut short"},
        {"header out of order", "zb-capture 1\ndevice x\nstart 2026-05-09T14:03:07.123+02:00\n", 2,
         "\"start ...\""},
        {"start without milliseconds",
         "zb-capture 1\nstart 2026-05-09T14:03:07+02:00\ndevice x\nsettings s\ntick 0\n", 2,
         "not a date and time"},
        {"impossible date",
         "zb-capture 1\nstart 2026-02-30T14:03:07.000+02:00\ndevice x\nsettings s\ntick 0\n", 2,
         "not a date and time"},
        {"tick not a number", h.substr(0, h.size() - 3) + "x5\n", 5, "tick"},
        {"truncated line", h + "10 in 00 50\n20 in 00 5", 7, "cut short"},
        {"truncated line after whole bytes", h + "10 in 00 50", 6, "cut short"},
        {"odd hex", h + "10 in 00 501\n", 6, "odd number of hex digits in \"501\""},
        {"not hex", h + "10 in 00 5G\n", 6, "\"5G\" is not a byte"},
        {"stray blank", h + "10 in 00  50\n", 6, "stray blank"},
        {"blank at the end", h + "10 in 00 50 \n", 6, "stray blank"},
        {"time going back", h + "10 in 00\n9 out 01\n", 7, "9 comes before the previous line's 10"},
        {"negative time", h + "-1 in 00\n", 6, "not a time"},
        {"no time", h + "in 00\n", 6, "not a time"},
        {"unknown direction", h + "10 both 00\n", 6, "\"both\" is not a direction"},
        {"read without bytes", h + "10 in\n", 6, "without bytes"},
        {"gap with bytes", h + "10 gap 00\n", 6, "nothing after"},
        {"time alone", h + "10\n", 6, "in, out or gap"},
        {"empty line", h + "10 in 00\n\n", 7, "not a time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        Read(c.text, &error);
        EXPECT_EQ(error.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST_F(CaptureFileTest, ReadsWhatOtherToolsMayHaveDoneToAGoodFile) {
    std::string error;
    // Lower-case hex, CR LF line ends, equal times: still the same capture.
    auto records = Read(
        "zb-capture 1\r\nstart 2026-05-09T12:03:07.123Z\r\ndevice \r\nsettings 9600,n,8,1\r\n"
        "tick 7\r\n5 in 0d 0a\r\n5 out ff\r\n",
        &error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(header.start.epochMs, kHeader.start.epochMs);
    EXPECT_EQ(header.start.offsetMinutes, 0);
    EXPECT_EQ(header.device, "");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].bytes, "\r\n");
    EXPECT_EQ(records[1].bytes, "\xff");
}

TEST_F(CaptureFileTest, ALongCaptureIsReadAcrossItsChunks) {
    // Lines longer than the reader's chunk, and many of them, come back whole.
    std::string big(3 << 20, '\x5a');
    std::int64_t now = 0;
    {
        CaptureWriter writer;
        writer.clock = [&now] { return now++; };
        ASSERT_EQ(writer.Open(Path("d.cap")), "");
        writer.Start(kHeader);
        writer.In(big);
        for (int i = 0; i < 20000; ++i) writer.In(std::string(1, static_cast<char>(i)));
    }
    std::string error;
    auto records = Read(FileText(Path("d.cap")), &error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(records.size(), 20001u);
    EXPECT_EQ(records[0].bytes, big);
    for (int i = 0; i < 20000; ++i)
        ASSERT_EQ(records[i + 1].bytes, std::string(1, static_cast<char>(i))) << i;
}

}  // namespace
}  // namespace zb
