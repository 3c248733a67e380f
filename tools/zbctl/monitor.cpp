// zbctl monitor: every message from a serial device as the console's journal line, oldest first.

#include <cstdio>
#include <string>

#include "tools/zbctl/line_console.h"
#include "tools/zbctl/stop_signals.h"
#include "tools/zbctl/subcommands.h"

namespace {

constexpr int kWaitMs = 50;

struct MonitorRequest {
    std::string device;
    std::string settings = "9600,n,8,1";
    std::string log;
};

int ParseRequest(const Args& args, MonitorRequest& request) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i + 1 >= args.size()) {
            std::fprintf(stderr, "zbctl monitor: %s wants a value\n", args[i].c_str());
            return 2;
        }
        const std::string& value = args[++i];
        if (args[i - 1] == "--device") {
            request.device = value;
        } else if (args[i - 1] == "--settings") {
            request.settings = value;
        } else if (args[i - 1] == "--log") {
            request.log = value;
        } else {
            std::fprintf(stderr, "zbctl monitor: unknown option %s\n", args[i - 1].c_str());
            return 2;
        }
    }
    if (request.device.empty()) {
        std::fprintf(stderr, "zbctl monitor: name the device with --device PATH\n");
        return 2;
    }
    return 0;
}

}  // namespace

int RunMonitor(const Args& args) {
    MonitorRequest request;
    if (int status = ParseRequest(args, request)) return status;

    zbctl::LineConsole line;
    line.console.logPath = request.log;
    unsigned long long decoded = 0;
    line.view.onLine = [&decoded](const std::string& text) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        ++decoded;
    };
    std::string failure = line.Open(request.device, request.settings);
    if (!failure.empty()) {
        std::fprintf(stderr, "zbctl monitor: %s\n", failure.c_str());
        return 1;
    }
    const std::atomic<bool>& stop = zbctl::CatchStopSignals();

    bool alive = true;
    while (alive && !stop) {
        alive = line.Pump(kWaitMs, failure);
        std::fflush(stdout);
    }
    if (alive) line.port.SetPortOpen(false);
    std::fprintf(stderr, "zbctl monitor: %llu messages decoded\n", decoded);
    if (alive) return 0;
    std::fprintf(stderr, "zbctl monitor: the device went away: %s\n", failure.c_str());
    return 1;
}
