// zbctl monitor: every message from a serial device as the console's journal line, oldest first.

#include <cstdio>
#include <string>

#include "tools/zbctl/args.h"
#include "tools/zbctl/line_console.h"
#include "tools/zbctl/subcommands.h"

namespace {

constexpr const char* kName = "monitor";
constexpr int kWaitMs = 50;

struct MonitorRequest {
    std::string device;
    std::string settings = "9600,n,8,1";
    std::string log;
};

int ParseRequest(const Args& args, MonitorRequest& request) {
    for (std::size_t i = 0; i < args.size(); ++i) {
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
    return 0;
}

}  // namespace

int RunMonitor(const Args& args) {
    MonitorRequest request;
    if (int status = ParseRequest(args, request)) return status;

    zbctl::LineConsole line(kName);
    line.console.logPath = request.log;
    unsigned long long decoded = 0;
    line.view.onJournalLine = [&decoded](const std::string& text) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        ++decoded;
    };
    std::string failure = line.Open(request.device, request.settings);
    if (!failure.empty()) {
        std::fprintf(stderr, "zbctl monitor: %s\n", failure.c_str());
        return 1;
    }
    const std::atomic<bool>& stopRequested = zbctl::StopOnInterrupt();

    bool alive = true;
    while (alive && !stopRequested) {
        alive = line.Pump(kWaitMs, failure);
        std::fflush(stdout);
    }
    if (alive) line.port.SetPortOpen(false);
    std::fprintf(stderr, "zbctl monitor: %llu messages decoded\n", decoded);
    if (alive) return 0;
    std::fprintf(stderr, "zbctl monitor: the device went away: %s\n", failure.c_str());
    return 1;
}
