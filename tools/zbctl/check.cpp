// zbctl check: the automatic test's cycle run on a serial device with every exchange measured,
// and a verdict on whether the decoder answers reliably and in time.
// Exit status: 0 the verdict holds, 1 it does not, 2 wrong usage, 4 the device cannot be opened
// (or went away during the run; what was measured is reported all the same).

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "commands/test_messages.h"
#include "commands/transmit.h"
#include "receiver/tick.h"
#include "tools/report/check_report.h"
#include "tools/report/plots.h"
#include "tools/zbctl/args.h"
#include "tools/zbctl/line_console.h"
#include "tools/zbctl/picture_options.h"
#include "tools/zbctl/subcommands.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kName = "check";
constexpr int kDeviceFailed = 4;
constexpr int kLookMs = 50;  // longest wait between two looks at Ctrl-C
constexpr auto kDrainLook = std::chrono::microseconds(100);
constexpr int kBarWidth = 30;
constexpr const char* kInterrupted = "interrupted";
constexpr const char* kDeviceGone = "the device went away";

struct CheckRequest {
    std::string device;
    std::string settings = "9600,n,8,1";
    int decoder = 1;
    int cycles = 10;
    int pauseMs = 100;  // the window's own pause between messages
    int timeoutMs = 2000;
    std::set<int> commands;  // ticked; empty: all four
    bool json = false;       // --format json: one JSON document in place of the table
    zbctl::PictureOptions picture;
};

bool ReadCommands(const std::string& list, std::set<int>& commands) {
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = list.find(',', start);
        auto command = zbctl::ReadWhole(list.substr(start, comma - start), 0, 255);
        bool known = false;
        for (const zb::TestMessage& m : zb::kTestMessages) known |= command == m.command;
        if (!known) return false;
        commands.insert(static_cast<int>(*command));
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

int ParseRequest(const Args& args, CheckRequest& r) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string error;
        if (zbctl::ReadPictureOption(args, i, r.picture, error)) {
            if (!error.empty()) return zbctl::Fail(kName, error);
            continue;
        }
        const std::string& option = args[i];
        if (i + 1 >= args.size())
            return zbctl::Fail(kName, "unknown option or missing value: " + option);
        const std::string& value = args[++i];
        auto whole = [&value](long long min, long long max, int& into) {
            auto read = zbctl::ReadWhole(value, min, max);
            if (read) into = static_cast<int>(*read);
            return read.has_value();
        };
        if (option == "--device") {
            r.device = value;
        } else if (option == "--settings") {
            r.settings = value;
        } else if (option == "--decoder") {
            if (!whole(1, 250, r.decoder)) return zbctl::Fail(kName, "decoder: use 1 to 250");
        } else if (option == "--cycles") {
            if (!whole(1, 99999, r.cycles)) return zbctl::Fail(kName, "cycles: use 1 to 99999");
        } else if (option == "--pause") {
            if (!whole(0, 99999, r.pauseMs))
                return zbctl::Fail(kName, "pause: milliseconds, 0 to 99999");
        } else if (option == "--timeout") {
            if (!whole(1, 3600000, r.timeoutMs))
                return zbctl::Fail(kName, "timeout: milliseconds, 1 to 3600000");
        } else if (option == "--format") {
            if (value != "text" && value != "json")
                return zbctl::Fail(kName, "format: text or json");
            r.json = value == "json";
        } else if (option == "--commands") {
            if (!ReadCommands(value, r.commands))
                return zbctl::Fail(kName, "commands: a list of 5, 1, 2 and 9, such as 5,1,2,9");
        } else {
            return zbctl::Fail(kName, "unknown option " + option);
        }
    }
    if (r.device.empty()) return zbctl::Fail(kName, "name the device with --device PATH");
    if (r.commands.empty())
        for (const zb::TestMessage& m : zb::kTestMessages) r.commands.insert(m.command);
    return 0;
}

// The frame the window's button sends, built by the console's own click handler.
std::string FrameOf(int command, int decoder) {
    zbctl::RecordingPort port;
    zbctl::CommandLineOperator op(kName);
    zb::QtClock clock;
    zbctl::NoWaitPacer pacer;
    zbctl::HeadlessView view;
    zb::Console console{port, op, clock, pacer, view};
    zbctl::Click(kName, console, view, op, {decoder, command, {}});
    return port.written.empty() ? std::string() : port.written.back();
}

// A line per cycle, or a bar redrawn in place on a terminal.
class Progress {
  public:
    explicit Progress(int cycles) : cycles_(cycles), bar_(isatty(fileno(stderr))) {}
    void Show(int cycle, bool cycleDone, const zb::stats::ExchangeLog& log) {
        const std::uint64_t sent = log.Exchanges().size(), answered = log.Answered();
        if (bar_) {
            int done = (cycle - (cycleDone ? 0 : 1)) * kBarWidth / cycles_;
            std::fprintf(stderr, "\rzbctl check: [%s%s] cycle %d of %d, %llu of %llu answered ",
                         std::string(static_cast<std::size_t>(done), '#').c_str(),
                         std::string(static_cast<std::size_t>(kBarWidth - done), '.').c_str(),
                         cycle, cycles_, static_cast<unsigned long long>(answered),
                         static_cast<unsigned long long>(sent));
        } else if (cycleDone) {
            std::fprintf(stderr, "zbctl check: cycle %d of %d done, %llu of %llu answered\n", cycle,
                         cycles_, static_cast<unsigned long long>(answered),
                         static_cast<unsigned long long>(sent));
        }
        std::fflush(stderr);
    }
    void End() {
        if (bar_) std::fputc('\n', stderr);
    }

  private:
    int cycles_;
    bool bar_;
};

class Checker : public zb::MessageSink {
  public:
    explicit Checker(const CheckRequest& request)
        : request_(request), line_(kName), log_(request.timeoutMs), start_(Clock::now()) {}

    // A message the receive path decoded, stamped with the reading that completed it.
    void Take(const zb::MessageType&, std::string_view message) override {
        log_.Received(message, Ms(line_.lastReading));
    }

    std::string Open() { return line_.Open(request_.device, request_.settings); }

    // Runs the cycles; returns why it stopped early, "" when it ran to its end.
    std::string Run(const std::atomic<bool>& stop) {
        Progress progress(request_.cycles);
        std::string why;
        for (cycles_ = 1; cycles_ <= request_.cycles && why.empty(); ++cycles_) {
            for (const zb::TestMessage& m : zb::kTestMessages) {
                if (!request_.commands.count(m.command)) continue;
                why = Exchange(m.command, stop);
                if (why.empty())
                    why = Listen(Clock::now() + std::chrono::milliseconds(request_.pauseMs), stop);
                progress.Show(cycles_, false, log_);
                if (!why.empty()) break;
            }
            if (why.empty()) progress.Show(cycles_, true, log_);
        }
        cycles_ = std::min(cycles_ - 1, request_.cycles);
        progress.End();
        if (line_.console.port.PortOpen()) line_.console.port.SetPortOpen(false);
        return why;
    }

    int CyclesRun() const { return cycles_; }
    const std::string& Failure() const { return failure_; }
    const zb::stats::ExchangeLog& Log() const { return log_; }

  private:
    double Ms(Clock::time_point at) const {
        return std::chrono::duration<double, std::milli>(at - start_).count();
    }

    // Sends one frame and waits for what answers it, up to the timeout.
    std::string Exchange(int command, const std::atomic<bool>& stop) {
        auto known = frames_.find(command);
        if (known == frames_.end())
            known = frames_.emplace(command, FrameOf(command, request_.decoder)).first;
        const std::string& frame = known->second;
        try {
            line_.console.port.Output(frame);
            // The answer is timed from the moment the frame has left the port.
            const auto bound = Clock::now() + std::chrono::milliseconds(zb::DrainBoundMs(
                                                  frame.size(), line_.console.port.Settings()));
            while (line_.console.port.OutBufferCount() > 0 && Clock::now() < bound)
                std::this_thread::sleep_for(kDrainLook);
        } catch (const zb::PortError& e) {
            failure_ = e.what();
            return kDeviceGone;
        }
        log_.Sent(command, Ms(Clock::now()));
        const auto deadline = Clock::now() + std::chrono::milliseconds(request_.timeoutMs);
        std::string why = Listen(deadline, stop, true);
        // A run cut short leaves its last exchange open: it did not time out.
        if (why.empty() && log_.Waiting()) log_.Expire(Ms(deadline));
        return why;
    }

    // Reads and counts what comes until `until` (or the answer, when `untilAnswered`).
    std::string Listen(Clock::time_point until, const std::atomic<bool>& stop,
                       bool untilAnswered = false) {
        std::string failure;
        for (;;) {
            if (stop) return kInterrupted;
            if (untilAnswered && !log_.Waiting()) return "";
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
            if (left.count() < 0) return "";
            int wait = static_cast<int>(std::min<long long>(left.count() + 1, kLookMs));
            const bool alive = line_.Read(wait, failure);
            zb::DecodeAvailable(line_.console.state, *this);
            if (!alive) {
                failure_ = failure;
                return kDeviceGone;
            }
        }
    }

    const CheckRequest& request_;
    zbctl::LineConsole line_;
    zb::stats::ExchangeLog log_;
    Clock::time_point start_;
    int cycles_ = 0;
    std::map<int, std::string> frames_;  // command -> its frame, built once
    std::string failure_;                // the port's text when the device went away
};

}  // namespace

int RunCheck(const Args& args) {
    CheckRequest request;
    if (int status = ParseRequest(args, request)) return status;
    std::string why = zbctl::ClaimPictureFile(request.picture);
    if (!why.empty()) return zbctl::Fail(kName, why);

    Checker checker(request);
    std::string failure = checker.Open();
    if (!failure.empty()) {
        std::fprintf(stderr, "zbctl check: %s\n", failure.c_str());
        return kDeviceFailed;
    }
    const std::string cutShort = checker.Run(zbctl::StopOnInterrupt());

    zb::report::CheckRun run;
    run.device = request.device;
    run.decoder = request.decoder;
    run.cyclesAsked = request.cycles;
    run.cyclesRun = checker.CyclesRun();
    run.pauseMs = request.pauseMs;
    run.cutShort = cutShort;
    run.log = &checker.Log();
    if (request.json)
        std::fputs(zb::report::CheckJson(run).toJson().constData(), stdout);
    else
        std::fputs(zb::report::CheckText(run).c_str(), stdout);
    std::fflush(stdout);
    const bool drawn = zbctl::WritePicture(
        kName, request.picture,
        [&run](QPainter& p, const QRectF& area) { zb::report::PaintCheck(p, area, run); });
    if (cutShort == kDeviceGone) {
        std::fprintf(stderr, "zbctl check: the device went away: %s\n", checker.Failure().c_str());
        return kDeviceFailed;
    }
    return zb::report::CheckVerdict(run).holds && drawn ? 0 : 1;
}
