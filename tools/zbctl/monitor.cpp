// zbctl monitor: every message from a serial device, oldest first: the console's journal lines,
// or JSON Lines / CSV for other programs. With --reconnect it rides out the device going away;
// with --summary it tells, when it ends, what it saw per transponder and per type.

#ifdef _WIN32
#include <chrono>
#include <thread>
#else
#include <poll.h>
#include <sys/stat.h>
#endif

#include <QDateTime>
#include <cstdio>
#include <optional>
#include <string>

#include "formats/output_format.h"
#include "receiver/tick.h"
#include "serial/network_address.h"
#include "tools/report/plots.h"
#include "tools/report/summary_report.h"
#include "tools/stats/transponder_summary.h"
#include "tools/zbctl/args.h"
#include "tools/zbctl/line_console.h"
#include "tools/zbctl/picture_options.h"
#include "tools/zbctl/subcommands.h"

namespace {

constexpr const char* kName = "monitor";
constexpr int kWaitMs = 50;
// How often a vanished device's path is looked for: twice a second costs nothing and finds
// an adapter plugged back before the operator looks up.
constexpr int kLookForDeviceMs = 500;

struct MonitorRequest {
    std::string device;
    std::string settings = "9600,n,8,1";
    std::string log;
    std::string capture;
    zb::OutputFormat format = zb::OutputFormat::Text;
    bool reconnect = false;
    bool summary = false;
    bool summaryJson = false;  // --format json: the summary as one JSON document, and no lines
    zbctl::PictureOptions picture;
};

int ParseRequest(const Args& args, MonitorRequest& request) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string error;
        if (zbctl::ReadPictureOption(args, i, request.picture, error)) {
            if (!error.empty()) return zbctl::Fail(kName, error);
            continue;
        }
        if (args[i] == "--reconnect" || args[i] == "--summary") {
            (args[i] == "--reconnect" ? request.reconnect : request.summary) = true;
            continue;
        }
        if (i + 1 >= args.size()) return zbctl::Fail(kName, args[i] + " wants a value");
        const std::string& value = args[++i];
        if (args[i - 1] == "--device") {
            request.device = value;
        } else if (args[i - 1] == "--settings") {
            request.settings = value;
        } else if (args[i - 1] == "--log") {
            request.log = value;
        } else if (args[i - 1] == "--capture") {
            request.capture = value;
        } else if (args[i - 1] == "--format") {
            auto format = zb::ReadOutputFormat(value);
            request.summaryJson = value == "json";
            if (!format && !request.summaryJson)
                return zbctl::Fail(kName, "format: text, jsonl or csv (json with --summary)");
            request.format = format.value_or(zb::OutputFormat::Text);
        } else {
            return zbctl::Fail(kName, "unknown option " + args[i - 1]);
        }
    }
    if (request.device.empty()) return zbctl::Fail(kName, "name the device with --device PATH");
    if (!request.summary && (request.summaryJson || !request.picture.path.empty()))
        return zbctl::Fail(kName, "--format json and --plot go with --summary");
    // The table closes the journal lines; it would break a stream of JSON Lines or CSV.
    if (request.summary && request.format != zb::OutputFormat::Text)
        return zbctl::Fail(kName, "--summary goes with --format text or json");
    return 0;
}

// What the run saw, from the moment the device was open: one record per transponder and per
// type, whatever the number of messages. Each message goes on to the printer as well, which
// also keeps the receive log.
class Summary : public zb::MessageSink {
  public:
    Summary(zb::MessageSink& printer, std::string device)
        : printer_(printer),
          device_(std::move(device)),
          startMs_(QDateTime::currentMSecsSinceEpoch()) {}

    // When the messages handed over next were received.
    void SetReceived(std::int64_t ms) { receivedMs_ = ms; }

    void Take(const zb::MessageType& type, std::string_view message) override {
        printer_.Take(type, message);
        summary_.Add(message, receivedMs_);
    }

    std::uint64_t Messages() const { return summary_.Messages(); }

    // Prints the table or the JSON document, and draws the picture asked for.
    bool Report(const MonitorRequest& request) const {
        zb::report::SummaryRun run{device_, startMs_, QDateTime::currentMSecsSinceEpoch(),
                                   &summary_};
        if (request.summaryJson)
            std::fputs(zb::report::SummaryJson(run).toJson().constData(), stdout);
        else
            std::fputs(("\n" + zb::report::SummaryText(run)).c_str(), stdout);
        std::fflush(stdout);
        return zbctl::WritePicture(kName, request.picture, [&run](QPainter& p, const QRectF& a) {
            zb::report::PaintSummary(p, a, run);
        });
    }

  private:
    zb::MessageSink& printer_;
    std::string device_;
    std::int64_t startMs_;
    std::int64_t receivedMs_ = 0;
    zb::stats::TransponderSummary summary_;
};

// `shown` false: the output is dropped (the summary's JSON document is all the output).
void Print(zb::MessagePrinter& printer, bool shown = true) {
    std::string& out = printer.Pending();
    if (out.empty()) return;
    if (shown) {
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fflush(stdout);
    }
    out.clear();
}

// Looks for the device's path twice a second and opens it once it is there; a network address
// has no path to look for, and is connected to again at the same pace. False when Ctrl-C came
// first (the signal also cuts the pause short).
bool DevicePathExists(const std::string& device) {
#ifdef _WIN32
    // A COM port is no file to look for: trying to open it is the only test.
    (void)device;
    return true;
#else
    struct stat info {};
    return ::stat(device.c_str(), &info) == 0;
#endif
}

void PauseBeforeLookingAgain() {
#ifdef _WIN32
    // Ctrl-C runs its handler on a thread of its own and cuts nothing short: the loop sees it
    // at its next turn.
    std::this_thread::sleep_for(std::chrono::milliseconds(kLookForDeviceMs));
#else
    ::poll(nullptr, 0, kLookForDeviceMs);
#endif
}

bool WaitForDevice(zbctl::LineConsole& line, const std::string& device,
                   const std::atomic<bool>& stop) {
    const bool network = zb::IsNetworkDevice(device);
    while (!stop) {
        if ((network || DevicePathExists(device)) && line.Reopen().empty()) return true;
        PauseBeforeLookingAgain();
    }
    return false;
}

}  // namespace

int RunMonitor(const Args& args) {
    MonitorRequest request;
    if (int status = ParseRequest(args, request)) return status;

    std::string why = zbctl::ClaimPictureFile(request.picture);
    if (!why.empty()) return zbctl::Fail(kName, why);
    zbctl::LineConsole line(kName);
    if (!request.capture.empty()) {
        const std::string why = line.Capture(request.capture);
        if (!why.empty())
            return zbctl::Fail(kName, "cannot write the capture " + request.capture + ": " + why);
    }
    zb::MessagePrinter printer(request.format, line.clock, request.log);
    const bool showLines = !request.summaryJson;
    Print(printer, showLines);  // the CSV header comes at once
    std::string failure = line.Open(request.device, request.settings);
    if (!failure.empty()) {
        std::fprintf(stderr, "zbctl monitor: %s\n", failure.c_str());
        return 1;
    }
    std::optional<Summary> summary;
    if (request.summary) summary.emplace(printer, request.device);
    zb::MessageSink& sink = summary ? static_cast<zb::MessageSink&>(*summary) : printer;
    const std::atomic<bool>& stopRequested = zbctl::StopOnInterrupt();

    bool alive = true, captureFailureTold = false;
    while (!stopRequested) {
        alive = line.Read(kWaitMs, failure);
        printer.SetReceived(zb::LocalNow());
        if (summary) summary->SetReceived(QDateTime::currentMSecsSinceEpoch());
        zb::DecodeAvailable(line.console.state, sink);
        Print(printer, showLines);
        if (!captureFailureTold && !line.capture.Failure().empty()) {
            std::fprintf(stderr, "zbctl monitor: the capture stopped: %s\n",
                         line.capture.Failure().c_str());
            captureFailureTold = true;
        }
        if (alive) continue;
        if (!request.reconnect) break;
        std::fprintf(stderr,
                     "zbctl monitor: the device went away: %s; waiting for %s to come back\n",
                     failure.c_str(), request.device.c_str());
        line.MarkGap();
        if (!WaitForDevice(line, request.device, stopRequested)) break;
        std::fprintf(stderr, "zbctl monitor: %s is back; reading again\n", request.device.c_str());
        failure.clear();
        alive = true;
    }
    if (alive) line.port.SetPortOpen(false);
    std::fprintf(stderr, "zbctl monitor: %llu messages decoded\n",
                 static_cast<unsigned long long>(printer.Messages()));
    const bool reported = !summary || summary->Report(request);
    if (alive || request.reconnect) return reported ? 0 : 1;  // Ctrl-C, also while waiting
    std::fprintf(stderr, "zbctl monitor: the device went away: %s\n", failure.c_str());
    return 1;
}
