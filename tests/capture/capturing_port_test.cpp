// The recording port: what the console reads and writes reaches the capture piece by piece,
// and the console sees the port exactly as without it.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "capture/capturing_port.h"
#include "capture/console_capture.h"
#include "fakes/fakes.h"

namespace zb {
namespace {

class CapturingPortTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(writer.Open(path), "");
        writer.clock = [this] { return now; };
    }
    Capture Captured() { return ReadCaptureFile(path); }

    QTemporaryDir dir;
    std::string path = dir.filePath("port.cap").toStdString();
    std::int64_t now = 0;
    CaptureWriter writer;
    FakeSerialPort inner;
    FakeClock clock;
    CapturingPort port{inner, writer, clock,
                       [](int number) { return "/dev/ttyUSB" + std::to_string(number - 1); }};
};

TEST_F(CapturingPortTest, TheHeaderTellsTheDeviceAndSettingsTheFirstOpenHad) {
    port.SetCommPort(3);
    port.SetSettings("19200,e,7,2");
    clock.tick = 86400123;
    EXPECT_FALSE(writer.Started());  // nothing has crossed yet
    port.SetPortOpen(true);
    port.SetPortOpen(false);
    port.SetCommPort(1);
    port.SetPortOpen(true);  // a second open keeps the first header
    Capture capture = Captured();
    EXPECT_EQ(capture.header.device, "/dev/ttyUSB2");
    EXPECT_EQ(capture.header.settings, "19200,e,7,2");
    EXPECT_EQ(capture.header.tick, 86400123);
    EXPECT_TRUE(capture.records.empty());
}

TEST_F(CapturingPortTest, AnOpenThatFailsStartsNoCapture) {
    inner.openFailure = "porta COM1: accesso negato";
    EXPECT_THROW(port.SetPortOpen(true), PortError);
    EXPECT_FALSE(writer.Started());
}

TEST_F(CapturingPortTest, EachReadIsOnePieceAndOnlyFramesTheDeviceTookAreWritten) {
    port.SetPortOpen(true);
    const std::string head("\x00\x50\x01", 3);
    const std::string frame("\x00\x01\x01\r\n", 5);
    inner.Feed(head);
    now = 100;
    ASSERT_EQ(port.InBufferCount(), 3);
    EXPECT_EQ(port.Input(), head);
    now = 250;
    port.Output(frame);
    inner.Feed("\r");
    inner.Feed("\n");  // two arrivals, one read: one piece
    now = 400;
    EXPECT_EQ(port.Input(), "\r\n");
    EXPECT_EQ(port.Input(), "");  // nothing waiting: no piece
    inner.failOutput = true;
    EXPECT_THROW(port.Output("never sent"), PortError);

    Capture capture = Captured();
    ASSERT_EQ(capture.records.size(), 3u);
    EXPECT_EQ(capture.records[0].kind, CaptureKind::In);
    EXPECT_EQ(capture.records[0].bytes, head);
    EXPECT_EQ(capture.records[0].micros, 100);
    EXPECT_EQ(capture.records[1].kind, CaptureKind::Out);
    EXPECT_EQ(capture.records[1].bytes, frame);
    EXPECT_EQ(capture.records[2].bytes, "\r\n");
    EXPECT_EQ(capture.records[2].micros, 400);
    EXPECT_EQ(inner.written, std::vector<std::string>{frame});
}

TEST_F(CapturingPortTest, AWriterThatIsNotOpenLeavesThePortAsItIs) {
    CaptureWriter closed;
    CapturingPort passThrough(inner, closed, clock, [](int) { return ""; });
    passThrough.SetPortOpen(true);
    inner.Feed("abc");
    EXPECT_EQ(passThrough.Input(), "abc");
    passThrough.Output("x");
    EXPECT_EQ(inner.written.size(), 1u);
    inner.Vanish("gone");
    EXPECT_EQ(passThrough.TakeFailure(), "gone");
    EXPECT_FALSE(passThrough.PortOpen());
}

TEST(ConsoleCaptureTest, APathThatCannotBeWrittenIsAWarningAndTheConsoleRunsWithoutCapture) {
    QTemporaryDir dir;
    ScriptedOperator op;
    CaptureWriter writer;
    const std::string bad = dir.filePath("no/such/folder/session.cap").toStdString();
    EXPECT_FALSE(StartConsoleCapture(writer, bad, op));
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].caption, "Zb Test");
    EXPECT_EQ(op.messages[0].icon, Operator::Icon::Warning);
    EXPECT_EQ(op.messages[0].text.rfind("Impossibile scrivere la cattura in " + bad + ": ", 0), 0u)
        << op.messages[0].text;

    // The port works as it would without a capture.
    FakeSerialPort inner;
    FakeClock clock;
    CapturingPort port(inner, writer, clock, [](int) { return ""; });
    port.SetPortOpen(true);
    inner.Feed("abc");
    EXPECT_EQ(port.Input(), "abc");

    const std::string good = dir.filePath("session.cap").toStdString();
    EXPECT_TRUE(StartConsoleCapture(writer, good, op));
    EXPECT_EQ(op.messages.size(), 1u);
}

}  // namespace
}  // namespace zb
