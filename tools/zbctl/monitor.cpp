// zbctl monitor: every message from a serial device as the console's journal line, oldest first;
// with --summary, what was seen per transponder and per type when it ends.

#include <QDateTime>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "tools/report/plots.h"
#include "tools/report/summary_report.h"
#include "tools/stats/transponder_summary.h"
#include "tools/zbctl/args.h"
#include "tools/zbctl/line_console.h"
#include "tools/zbctl/report_options.h"
#include "tools/zbctl/subcommands.h"

namespace {

constexpr const char* kName = "monitor";
constexpr int kWaitMs = 50;

struct MonitorRequest {
    std::string device;
    std::string settings = "9600,n,8,1";
    std::string log;
    bool summary = false;
    zbctl::ReportOptions report;
};

int ParseRequest(const Args& args, MonitorRequest& request) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string error;
        if (zbctl::ReadReportOption(args, i, request.report, error)) {
            if (!error.empty()) return zbctl::Fail(kName, error);
            continue;
        }
        if (args[i] == "--summary") {
            request.summary = true;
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
        } else {
            return zbctl::Fail(kName, "unknown option " + args[i - 1]);
        }
    }
    if (request.device.empty()) return zbctl::Fail(kName, "name the device with --device PATH");
    if (!request.summary && (request.report.json || !request.report.plot.empty()))
        return zbctl::Fail(kName, "--format json and --plot go with --summary");
    return 0;
}

// What the run saw, from the moment the device was open: one record per transponder and per
// type, whatever the number of messages.
class Summary {
  public:
    explicit Summary(zbctl::LineConsole& line)
        : line_(line),
          startMs_(QDateTime::currentMSecsSinceEpoch()),
          startSteady_(std::chrono::steady_clock::now()) {
        line_.onMessage = [this](std::string_view message) {
            summary_.Add(message, startMs_ + std::chrono::duration_cast<std::chrono::milliseconds>(
                                                 line_.lastReading - startSteady_)
                                                 .count());
        };
    }

    // Prints the table or the JSON document, and draws the picture asked for.
    bool Report(const MonitorRequest& request) const {
        zb::report::SummaryRun run{request.device, startMs_, QDateTime::currentMSecsSinceEpoch(),
                                   &summary_};
        if (request.report.json)
            std::fputs(zb::report::SummaryJson(run).toJson().constData(), stdout);
        else
            std::fputs(("\n" + zb::report::SummaryText(run)).c_str(), stdout);
        std::fflush(stdout);
        return zbctl::WritePicture(kName, request.report, [&run](QPainter& p, const QRectF& area) {
            zb::report::PaintSummary(p, area, run);
        });
    }

  private:
    zbctl::LineConsole& line_;
    zb::stats::TransponderSummary summary_;
    std::int64_t startMs_;
    std::chrono::steady_clock::time_point startSteady_;
};

}  // namespace

int RunMonitor(const Args& args) {
    MonitorRequest request;
    if (int status = ParseRequest(args, request)) return status;

    std::string why = zbctl::ClaimPictureFile(request.report);
    if (!why.empty()) return zbctl::Fail(kName, why);
    zbctl::LineConsole line(kName);
    line.console.logPath = request.log;
    unsigned long long decoded = 0;
    // The JSON document is all the output, so the lines are left out.
    const bool printLines = !request.report.json;
    line.view.onJournalLine = [&decoded, printLines](const std::string& text) {
        if (printLines) {
            std::fwrite(text.data(), 1, text.size(), stdout);
            std::fputc('\n', stdout);
        }
        ++decoded;
    };
    std::string failure = line.Open(request.device, request.settings);
    if (!failure.empty()) {
        std::fprintf(stderr, "zbctl monitor: %s\n", failure.c_str());
        return 1;
    }
    std::optional<Summary> summary;
    if (request.summary) summary.emplace(line);
    const std::atomic<bool>& stopRequested = zbctl::StopOnInterrupt();

    bool alive = true;
    while (alive && !stopRequested) {
        alive = line.Pump(kWaitMs, failure);
        std::fflush(stdout);
    }
    if (alive) line.port.SetPortOpen(false);
    std::fprintf(stderr, "zbctl monitor: %llu messages decoded\n", decoded);
    const bool reported = !summary || summary->Report(request);
    if (alive) return reported ? 0 : 1;
    std::fprintf(stderr, "zbctl monitor: the device went away: %s\n", failure.c_str());
    return 1;
}
