// zbctl monitor: every message from a serial device, oldest first: the console's journal lines,
// or JSON Lines / CSV for other programs. With --reconnect it rides out the device going away.

#ifdef _WIN32
#include <chrono>
#include <thread>
#else
#include <poll.h>
#include <sys/stat.h>
#endif

#include <cstdio>
#include <string>

#include "formats/output_format.h"
#include "receiver/tick.h"
#include "serial/network_address.h"
#include "tools/zbctl/args.h"
#include "tools/zbctl/line_console.h"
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
};

int ParseRequest(const Args& args, MonitorRequest& request) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--reconnect") {
            request.reconnect = true;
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
            if (!format) return zbctl::Fail(kName, "format: text, jsonl or csv");
            request.format = *format;
        } else {
            return zbctl::Fail(kName, "unknown option " + args[i - 1]);
        }
    }
    if (request.device.empty()) return zbctl::Fail(kName, "name the device with --device PATH");
    return 0;
}

void Print(zb::MessagePrinter& printer) {
    std::string& out = printer.Pending();
    if (out.empty()) return;
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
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

    zbctl::LineConsole line(kName);
    if (!request.capture.empty()) {
        const std::string why = line.Capture(request.capture);
        if (!why.empty())
            return zbctl::Fail(kName, "cannot write the capture " + request.capture + ": " + why);
    }
    zb::MessagePrinter printer(request.format, line.clock, request.log);
    Print(printer);  // the CSV header comes at once
    std::string failure = line.Open(request.device, request.settings);
    if (!failure.empty()) {
        std::fprintf(stderr, "zbctl monitor: %s\n", failure.c_str());
        return 1;
    }
    const std::atomic<bool>& stopRequested = zbctl::StopOnInterrupt();

    bool alive = true, captureFailureTold = false;
    while (!stopRequested) {
        alive = line.Read(kWaitMs, failure);
        printer.SetReceived(zb::LocalNow());
        zb::DecodeAvailable(line.console.state, printer);
        Print(printer);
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
    if (alive || request.reconnect) return 0;  // Ctrl-C, also while waiting for the device
    std::fprintf(stderr, "zbctl monitor: the device went away: %s\n", failure.c_str());
    return 1;
}
