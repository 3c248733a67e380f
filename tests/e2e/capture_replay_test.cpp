// A session captured against the simulated decoder with line faults, replayed into a fresh
// monitor or console, and decoded from the capture: the same journal lines in the same order,
// the same pieces read for read. All over real pseudo-terminals.

#include <gtest/gtest.h>
#include <sys/inotify.h>

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <iterator>
#include <regex>

#include "capture/capturing_port.h"
#include "commands/comando.h"
#include "fakes/fakes.h"
#include "receiver/tick.h"
#include "serial/port_resolver.h"
#include "serial/qt_platform.h"
#include "serial/qt_serial_port.h"
#include "tests/e2e/capture_support.h"
#include "tools/sim/passing_generator.h"
#include "tools/sim/pseudo_terminal.h"
#include "tools/sim/sim_runner.h"
#include "ui/logic/port_menu.h"

namespace zb::e2e {
namespace {

constexpr const char* kFaults[] = {"split:0.3",   "crlf:0.1",   "noise:0.1",
                                   "unknown:0.1", "badsum:0.1", "drop:0.03"};

sim::RunnerOptions FaultyDecoder(bool autoSend, double rate, std::uint32_t seed) {
    sim::RunnerOptions options;
    options.sim.seed = seed;
    options.sim.rate = rate;
    options.sim.autoSend = autoSend;
    std::string list;
    for (const char* fault : kFaults) list += std::string(list.empty() ? "" : ",") + fault;
    std::string error;
    options.faults = *sim::ParseFaults(list, error);
    return options;
}

std::string Joined(const std::vector<std::string>& pieces) {
    std::string all;
    for (const std::string& piece : pieces) all += piece;
    return all;
}

// Where the pieces end, as offsets into their bytes joined.
std::vector<std::size_t> Cuts(const std::vector<std::string>& pieces) {
    std::vector<std::size_t> cuts;
    std::size_t at = 0;
    for (const std::string& piece : pieces) cuts.push_back(at += piece.size());
    return cuts;
}

class CaptureReplay : public testing::Test {
  protected:
    std::string Path(const char* name) { return dir.filePath(name).toStdString(); }
    QString QPath(const char* name) { return dir.filePath(name); }

    // Starts zbctl replay and returns it with the device path it printed.
    std::unique_ptr<QProcess> StartReplay(const QStringList& args, std::string& device) {
        auto replay = StartZbctl(QStringList{"replay"} + args);
        QByteArray out;
        ReadLines(*replay, 1, out);
        device = out.trimmed().toStdString();
        EXPECT_EQ(device.rfind("/dev/", 0), 0u) << device;
        return replay;
    }

    QTemporaryDir dir;
};

TEST_F(CaptureReplay, MonitorSessionReplayedAndDecodedGivesItsLinesAndPiecesAgain) {
    sim::PseudoTerminal line;
    sim::SimRunner decoder(line.Master(), FaultyDecoder(true, 25, 5));
    decoder.Start();
    auto monitor = StartZbctl(
        {"monitor", "--device", QString::fromStdString(line.Path()), "--capture", QPath("a.cap")});
    QByteArray out;
    ReadLines(*monitor, 40, out);
    Interrupt(*monitor);
    Finished first = Wait(*monitor, out);
    decoder.Stop();
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    ASSERT_GE(first.lines.size(), 40u);
    const std::vector<std::string> pieces = Pieces(Path("a.cap"));

    // Replayed into a fresh monitor, slowed down. Some recorded pieces are microseconds apart,
    // so a busy reader may take two in one read at any speed: what replay guarantees here is
    // the same bytes in order, cut nowhere the recording was not (PiecesFarApartComeBackAsTheyWere
    // checks pieces one for one).
    std::string device;
    auto replay = StartReplay({QPath("a.cap"), "--speed", "0.5"}, device);
    Finished second = RunZbctl(
        {"monitor", "--device", QString::fromStdString(device), "--capture", QPath("b.cap")});
    Finished played = Wait(*replay);
    EXPECT_EQ(played.status, 0) << played.err.toStdString();
    EXPECT_EQ(second.status, 1);  // the replay's end takes the device away
    EXPECT_EQ(Bodies(second.lines), Bodies(first.lines));
    const std::vector<std::string> replayed = Pieces(Path("b.cap"));
    EXPECT_EQ(Joined(replayed), Joined(pieces));
    const std::vector<std::size_t> recordedCuts = Cuts(pieces), replayedCuts = Cuts(replayed);
    std::vector<std::size_t> invented;
    std::set_difference(replayedCuts.begin(), replayedCuts.end(), recordedCuts.begin(),
                        recordedCuts.end(), std::back_inserter(invented));
    EXPECT_EQ(invented, std::vector<std::size_t>{});

    // Decoded from the capture: the monitor's lines, stamped at the moments it read them.
    Finished decoded = RunZbctl({"decode", "--capture", QPath("a.cap")});
    EXPECT_EQ(decoded.status, 0) << decoded.err.toStdString();
    ASSERT_EQ(Bodies(decoded.lines), Bodies(first.lines));
    const std::regex stamp(R"((\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)\.-?\d+ : .*)");
    for (std::size_t i = 0; i < decoded.lines.size(); ++i) {
        std::smatch live, fromCapture;
        ASSERT_TRUE(std::regex_match(first.lines[i], live, stamp)) << first.lines[i];
        ASSERT_TRUE(std::regex_match(decoded.lines[i], fromCapture, stamp)) << decoded.lines[i];
        auto seconds = [](const std::string& text) {
            return QDateTime::fromString(QString::fromStdString(text), "dd/MM/yyyy HH:mm:ss")
                .toSecsSinceEpoch();
        };
        EXPECT_LE(std::abs(seconds(live[1]) - seconds(fromCapture[1])), 1) << i;
    }
}

// Pieces a quarter of a second apart outlast any delay of a busy player or reader, so each
// must come back as one read of its own, exactly as it was recorded.
TEST_F(CaptureReplay, PiecesFarApartComeBackAsTheyWere) {
    sim::PassingGenerator field(7);
    std::string frames;
    for (int type : {80, 84, 90, 81}) {
        sim::Passing passing = field.Next({2026, 5, 9, 6, 14, 3, 7}, 1000);
        frames += field.Render(type, 1, passing);
    }
    // Cut without regard to the frames: some in several pieces, a piece across two.
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (std::size_t to : {std::size_t{2}, std::size_t{3}, std::size_t{17}, frames.size() / 2,
                           frames.size() / 2 + 1, frames.size() - 5, frames.size()}) {
        pieces.push_back(frames.substr(from, to - from));
        from = to;
    }
    std::int64_t now = 0;
    {
        CaptureWriter writer;
        ASSERT_EQ(writer.Open(Path("far.cap")), "");
        writer.clock = [&] { return now; };
        writer.Start({LocalNow(), "/dev/x", "9600,n,8,1", 0});
        for (const std::string& piece : pieces) {
            now += 250000;
            writer.In(piece);
        }
    }
    ASSERT_EQ(Pieces(Path("far.cap")), pieces);

    std::string device;
    auto replay = StartReplay({QPath("far.cap")}, device);
    Finished monitored = RunZbctl(
        {"monitor", "--device", QString::fromStdString(device), "--capture", QPath("back.cap")});
    EXPECT_EQ(Wait(*replay).status, 0);
    EXPECT_EQ(Pieces(Path("back.cap")), pieces);
    ASSERT_EQ(monitored.lines.size(), 4u);
    EXPECT_EQ(Bodies(monitored.lines),
              Bodies(RunZbctl({"decode", "--capture", QPath("far.cap")}).lines));
}

TEST_F(CaptureReplay, ALoopAsFastPlaysTheCaptureOverAndOverInOrder) {
    sim::PseudoTerminal line;
    sim::RunnerOptions quiet;
    quiet.sim.rate = 0;  // passings only when asked for
    quiet.sim.autoSend = true;
    sim::SimRunner decoder(line.Master(), quiet);
    decoder.Start();
    auto monitor = StartZbctl(
        {"monitor", "--device", QString::fromStdString(line.Path()), "--capture", QPath("a.cap")});
    QByteArray out;
    monitor->waitForReadyRead(300);
    decoder.Post(
        [](sim::SimDecoder& d, sim::FaultInjector&, std::int64_t now) { return d.Burst(now, 30); });
    ReadLines(*monitor, 30, out);
    Interrupt(*monitor);
    Finished first = Wait(*monitor, out);
    decoder.Stop();
    ASSERT_EQ(first.lines.size(), 30u);

    std::string device;
    auto replay = StartReplay({QPath("a.cap"), "--as-fast", "--loop"}, device);
    auto again = StartZbctl({"monitor", "--device", QString::fromStdString(device)});
    const int rounds = 3;
    QByteArray replayed;
    ReadLines(*again, rounds * static_cast<int>(first.lines.size()), replayed);
    Interrupt(*replay);
    EXPECT_EQ(Wait(*replay).status, 0);
    Wait(*again);
    std::vector<std::string> lines = SplitLines(replayed);
    ASSERT_GE(lines.size(), rounds * first.lines.size());
    for (std::size_t i = 0; i < rounds * first.lines.size(); ++i)
        ASSERT_EQ(Body(lines[i]), Body(first.lines[i % first.lines.size()])) << i;
}

// The console's own port, tick and handlers, recording what crosses its port.
struct ConsoleBench {
    explicit ConsoleBench(const std::string& device, const std::string& capturePath = "") {
        if (!capturePath.empty()) {
            EXPECT_EQ(writer.Open(capturePath), "");
        }
        resolver.Override(1, device);
        port.SetCommPort(1);
        port.SetInputLen(0);
        console.state.IdDecoder = std::string(1, '\1');
    }
    bool TickUntil(const std::function<bool()>& done, int timeoutMs = 15000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline) {
            Timer1Tick(console);
            if (done()) return true;
            if (console.state.BufferRx.find("\r\n") == std::string::npos) pacer.Idle(10);
        }
        return false;
    }
    // The received messages' lines, oldest first, without their stamps.
    std::vector<std::string> Received() {
        std::vector<std::string> received;
        auto lines = view.Lines(Ctl::txtDatiRicevuti);
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (Body(*it).rfind("Recv : ", 0) == 0) received.push_back(Body(*it));
        return received;
    }

    MemorySettingsStore store;
    PortResolver resolver{store};
    QtSerialPort port{resolver};
    QtClock clock;
    QtPacer pacer;
    ScriptedOperator op;
    MemoryView view;
    CaptureWriter writer;
    CapturingPort recorded{port, writer, clock, [this](int n) { return resolver.DeviceFor(n); }};
    Console console{recorded, op, clock, pacer, view};
};

TEST_F(CaptureReplay, ConsoleSessionReplayedIntoAFreshConsoleShowsTheSameMessages) {
    std::vector<std::string> firstSession;
    {
        sim::PseudoTerminal line;
        sim::SimRunner decoder(line.Master(), FaultyDecoder(false, 20, 21));
        decoder.Start();
        ConsoleBench bench(line.Path(), Path("console.cap"));
        MnuOpenClick(bench.console);
        ASSERT_TRUE(bench.port.PortOpen());
        ComandoClick(bench.console, 1);
        ComandoClick(bench.console, 11);  // passings start
        ASSERT_TRUE(bench.TickUntil([&] { return bench.Received().size() >= 25; }));
        ComandoClick(bench.console, 12);
        bench.TickUntil([] { return false; }, 500);
        MnuOpenClick(bench.console);  // closed
        decoder.Stop();
        firstSession = bench.Received();
        ASSERT_TRUE(bench.op.messages.empty());
    }
    Capture capture = ReadCaptureFile(Path("console.cap"));
    ASSERT_EQ(std::count_if(capture.records.begin(), capture.records.end(),
                            [](const CaptureRecord& r) { return r.kind == CaptureKind::Out; }),
              3);

    std::string device;
    auto replay = StartReplay({QPath("console.cap")}, device);
    ConsoleBench fresh(device);
    MnuOpenClick(fresh.console);
    ASSERT_TRUE(fresh.port.PortOpen());
    EXPECT_TRUE(fresh.TickUntil([&] { return fresh.Received().size() >= firstSession.size(); }));
    fresh.TickUntil([] { return false; }, 300);  // nothing more comes
    EXPECT_EQ(fresh.Received(), firstSession);
    EXPECT_EQ(Wait(*replay).status, 0);

    // The console's capture decoded: its send lines too, where it sent them.
    Finished decoded = RunZbctl({"decode", "--capture", QPath("console.cap")});
    std::vector<std::string> received, sent;
    for (const std::string& text : Bodies(decoded.lines))
        (text.rfind("Send : ", 0) == 0 ? sent : received).push_back(text);
    EXPECT_EQ(received, firstSession);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], "Send : (0) (1) (1) (0) (0) (0) (1) (13) (10) ");
}

TEST_F(CaptureReplay, JsonlAndCsvOfTheMonitorAreWhatItsCaptureDecodesTo) {
    sim::PseudoTerminal line;
    sim::SimRunner decoder(line.Master(), FaultyDecoder(true, 50, 33));
    decoder.Start();
    auto monitor = StartZbctl({"monitor", "--device", QString::fromStdString(line.Path()),
                               "--format", "jsonl", "--capture", QPath("j.cap")});
    QByteArray out;
    ReadLines(*monitor, 60, out);
    Interrupt(*monitor);
    Finished live = Wait(*monitor, out);
    decoder.Stop();
    ASSERT_EQ(live.status, 0) << live.err.toStdString();

    Finished decoded = RunZbctl({"decode", "--capture", QPath("j.cap"), "--format", "jsonl"});
    ASSERT_EQ(decoded.lines.size(), live.lines.size());
    Finished csv = RunZbctl({"decode", "--capture", QPath("j.cap"), "--format", "csv"});
    ASSERT_FALSE(csv.lines.empty());
    const QStringList columns = QString::fromStdString(csv.lines[0]).trimmed().split(',');
    std::size_t row = 1;
    for (std::size_t i = 0; i < live.lines.size(); ++i) {
        QJsonObject monitored = QJsonDocument::fromJson(live.lines[i].c_str()).object();
        QJsonObject fromCapture = QJsonDocument::fromJson(decoded.lines[i].c_str()).object();
        ASSERT_FALSE(monitored.isEmpty()) << live.lines[i];
        const auto when = [](const QJsonObject& o) {
            return QDateTime::fromString(o["received"].toString(), Qt::ISODateWithMs);
        };
        // Read and stamped within a moment of each other.
        EXPECT_LE(std::abs(when(monitored).msecsTo(when(fromCapture))), 1000);
        monitored.remove("received");
        fromCapture.remove("received");
        EXPECT_EQ(monitored, fromCapture) << i;
        if (monitored["name"] != "passing" && monitored["name"] != "reading") continue;
        ASSERT_LT(row, csv.lines.size());
        const QStringList cells = QString::fromStdString(csv.lines[row++]).trimmed().split(',');
        ASSERT_EQ(cells.size(), columns.size());
        for (qsizetype c = 0; c < columns.size(); ++c) {
            const QJsonValue value = fromCapture.value(columns[c]);
            if (value.isDouble()) {
                EXPECT_EQ(cells[c].toLongLong(), value.toInteger()) << i;
            }
        }
    }
    EXPECT_EQ(row, csv.lines.size());  // no row for anything else
}

// Watches a device for programs that open it.
class OpenWatch {
  public:
    explicit OpenWatch(const std::string& path) : fd_(inotify_init1(IN_NONBLOCK)) {
        inotify_add_watch(fd_, path.c_str(), IN_OPEN);
    }
    ~OpenWatch() { ::close(fd_); }
    bool Opened() {
        char events[4096];
        return ::read(fd_, events, sizeof events) > 0;
    }

  private:
    int fd_;
};

TEST_F(CaptureReplay, ACaptureThatCannotBeWrittenStopsZbctlBeforeItTouchesTheDevice) {
    sim::PseudoTerminal line;
    OpenWatch watch(line.Path());
    const QString bad = QPath("no/such/folder/x.cap");
    const QString device = QString::fromStdString(line.Path());
    for (const QStringList& args :
         {QStringList{"monitor", "--device", device, "--capture", bad},
          QStringList{"send", "--device", device, "--capture", bad, "1"}}) {
        Finished run = RunZbctl(args);
        EXPECT_EQ(run.status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains("cannot write the capture " + bad)) << run.err.toStdString();
    }
    EXPECT_FALSE(watch.Opened());
}

TEST_F(CaptureReplay, SendRecordsItsFrameAndTheAnswer) {
    sim::PseudoTerminal line;
    sim::RunnerOptions quiet;
    quiet.sim.rate = 0;
    sim::SimRunner decoder(line.Master(), quiet);
    decoder.Start();
    Finished sent = RunZbctl({"send", "--device", QString::fromStdString(line.Path()), "--capture",
                              QPath("send.cap"), "1"});
    decoder.Stop();
    ASSERT_EQ(sent.status, 0) << sent.err.toStdString();
    Capture capture = ReadCaptureFile(Path("send.cap"));
    EXPECT_EQ(capture.header.device, line.Path());
    EXPECT_EQ(capture.header.settings, "9600,n,8,1");
    ASSERT_FALSE(capture.records.empty());
    EXPECT_EQ(capture.records[0].kind, CaptureKind::Out);
    EXPECT_EQ(capture.records[0].bytes, std::string("\0\1\1\0\0\0\1\r\n", 9));
    Finished decoded = RunZbctl({"decode", "--capture", QPath("send.cap")});
    EXPECT_EQ(Bodies(decoded.lines), Bodies(sent.lines));
}

TEST_F(CaptureReplay, BadCapturesAreRefusedWithTheirLineBeforeAnythingIsPlayed) {
    const std::string header =
        "zb-capture 1\nstart 2026-05-09T14:03:07.123+02:00\ndevice /dev/x\nsettings "
        "9600,n,8,1\ntick 0\n";
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    } cases[] = {
        {"truncated", header + "10 in 00 83 01 01 00 00 00 85 0D 0A\n20 in 00 8",
         "line 7: cut short"},
        {"odd hex", header + "10 in 00 83 0\n", "line 6: odd number of hex digits"},
        {"backwards", header + "10 in 00\n20 in 01\n15 in 02\n",
         "line 8: the time 15 comes before"},
        {"version", "zb-capture 7\n" + header.substr(13),
         "line 1: capture version \"7\" is not known"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path(c.name);
        std::ofstream(path, std::ios::binary) << c.text;
        for (const QStringList& args :
             {QStringList{"replay", QString::fromStdString(path)},
              QStringList{"decode", "--capture", QString::fromStdString(path)}}) {
            Finished run = RunZbctl(args);
            EXPECT_EQ(run.status, 2);
            EXPECT_TRUE(run.err.contains(QString::fromStdString(c.says))) << run.err.toStdString();
            if (args[0] == "replay") {
                EXPECT_TRUE(run.lines.empty());  // no device was made
            }
        }
    }
}

TEST_F(CaptureReplay, ReplayRefusesOptionsItCannotUse) {
    const QString good = QPath("good.cap");
    std::ofstream(good.toStdString(), std::ios::binary)
        << "zb-capture 1\nstart 2026-05-09T14:03:07.123+02:00\ndevice /dev/x\nsettings "
           "9600,n,8,1\ntick 0\n10 in 00\n";
    std::ofstream(Path("empty.cap"), std::ios::binary)
        << "zb-capture 1\nstart 2026-05-09T14:03:07.123+02:00\ndevice /dev/x\nsettings "
           "9600,n,8,1\ntick 0\n10 out 00\n";
    for (const QStringList& args :
         {QStringList{good, "--speed", "0"}, QStringList{good, "--speed", "fast"},
          QStringList{good, "--speed", "2", "--as-fast"}, QStringList{good, "--link"},
          QStringList{"--as-fast"}, QStringList{QPath("empty.cap")}}) {
        Finished run = RunZbctl(QStringList{"replay"} + args);
        EXPECT_EQ(run.status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(run.lines.empty()) << args.join(' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty());
    }
}

}  // namespace
}  // namespace zb::e2e
