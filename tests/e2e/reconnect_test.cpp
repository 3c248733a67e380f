// zbctl monitor --reconnect: the device goes away and comes back under the same link, as a USB
// adapter pulled out and plugged back does; the monitor waits without using the processor and
// goes on with every passing sent after the device is back.

#include <gtest/gtest.h>

#include <unistd.h>
#include <QTemporaryDir>

#include <thread>

#include "tests/e2e/capture_support.h"
#include "tests/e2e/console_over_pty.h"
#include "tools/sim/pseudo_terminal.h"
#include "tools/sim/sim_runner.h"

namespace zb::e2e {
namespace {

constexpr int kBurst = 200;

// A decoder on a new pseudo-terminal behind `link`, quiet until asked for passings.
struct Device {
    explicit Device(const std::string& link, std::uint32_t seed) {
        line.Link(link);
        sim::RunnerOptions options;
        options.sim.seed = seed;
        options.sim.rate = 0;  // passings only when asked for
        options.sim.autoSend = true;
        runner = std::make_unique<sim::SimRunner>(line.Master(), options);
        runner->Start();
    }
    void Burst() {
        runner->Post([](sim::SimDecoder& d, sim::FaultInjector&, std::int64_t now) {
            return d.Burst(now, kBurst);
        });
    }
    void Unplug() {
        runner->Stop();
        line.Close();
    }
    sim::PseudoTerminal line;
    std::unique_ptr<sim::SimRunner> runner;
};

TEST(Reconnect, TheMonitorWaitsQuietlyForTheLinkAndLosesNothingOnceItIsBack) {
    QTemporaryDir dir;
    const std::string link = dir.filePath("by-id-link").toStdString();
    const QString capture = dir.filePath("r.cap");
    auto first = std::make_unique<Device>(link, 1);
    auto monitor = StartZbctl(
        {"monitor", "--device", QString::fromStdString(link), "--reconnect", "--capture", capture});
    QByteArray out;
    QString err;
    monitor->waitForReadyRead(300);  // gives it time to open the device
    first->Burst();
    ReadLines(*monitor, kBurst, out);
    ASSERT_EQ(out.count('\n'), kBurst);

    // The line dies in the middle of a message: its first bytes must spoil nothing after the gap.
    const std::string cut("\x00\x50\x01\x1a\x0c\x0b\x12", 7);
    ASSERT_EQ(::write(first->line.Master(), cut.data(), cut.size()), 7);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    first->Unplug();
    ASSERT_TRUE(WaitForError(*monitor, err, "waiting for " + QString::fromStdString(link)));
    // Waiting costs no processor time worth the name (it looks twice a second).
    const double before = CpuMsOf(monitor->processId());
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const double waited = CpuMsOf(monitor->processId()) - before;
    RecordProperty("cpu_ms_while_waiting_1500ms", std::to_string(waited));
    EXPECT_LT(waited, 60.0);

    Device second(link, 2);
    ASSERT_TRUE(WaitForError(*monitor, err, "is back"));
    second.Burst();
    ReadLines(*monitor, 2 * kBurst, out);
    std::vector<std::string> lines = SplitLines(out);
    ASSERT_EQ(lines.size(), 2u * kBurst);
    // The second decoder numbers its passings from 1 again (type 83 carries no number): every
    // one of them is there, in order.
    std::vector<long> progressives =
        Progressives(std::vector<std::string>(lines.begin() + kBurst, lines.end()));
    ASSERT_EQ(progressives.size(), static_cast<std::size_t>(kBurst) * 4 / 5);
    for (std::size_t i = 0; i < progressives.size(); ++i)
        EXPECT_EQ(progressives[i], static_cast<long>(i) + 1);
    EXPECT_EQ(err.count("went away"), 1);
    EXPECT_EQ(err.count("is back"), 1);

    // Pulled out again, Ctrl-C ends the wait at once.
    second.Unplug();
    ASSERT_TRUE(WaitForError(*monitor, err, "waiting for", 2));
    Interrupt(*monitor);
    Finished ended = Wait(*monitor, {}, {}, 3000);
    EXPECT_EQ(ended.status, 0);

    // The capture marks both gaps, each after the reads before it.
    Capture recorded = ReadCaptureFile(capture.toStdString());
    std::vector<char> kinds;
    for (const CaptureRecord& record : recorded.records)
        if (kinds.empty() || kinds.back() != "iog"[static_cast<int>(record.kind)])
            kinds.push_back("iog"[static_cast<int>(record.kind)]);
    EXPECT_EQ(std::string(kinds.begin(), kinds.end()), "igig");
}

}  // namespace
}  // namespace zb::e2e
