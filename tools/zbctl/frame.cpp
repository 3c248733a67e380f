// zbctl frame / zbctl report: the frames the console would send for a command, and their send
// reports, built by the console's own click handler with the answers given on the command line.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "commands/catalogue.h"
#include "protocol/text.h"
#include "serial/qt_platform.h"
#include "tools/zbctl/args.h"
#include "tools/zbctl/console_parts.h"
#include "tools/zbctl/subcommands.h"

namespace {

struct FrameRequest {
    zbctl::ClickRequest click;
    std::optional<QDateTime> at;  // for command 03 and the batch; none: now
};

// Returns 0 when the request is usable, otherwise the exit status after a message on stderr.
// The options may stand anywhere; "--" makes everything after it an answer.
int ParseRequest(const Args& args, FrameRequest& request, const char* name) {
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--") {
            rest.insert(rest.end(), args.begin() + static_cast<long>(i) + 1, args.end());
            break;
        }
        if (args[i] == "--decoder" && i + 1 < args.size()) {
            auto decoder = zbctl::ReadWhole(args[++i], 0, 250);
            if (!decoder)
                return zbctl::Fail(name,
                                   "decoder number \"" + args[i] + "\" is not valid: use 0 to 250");
            request.click.decoder = static_cast<int>(*decoder);
        } else if (args[i] == "--at" && i + 1 < args.size()) {
            request.at = zbctl::ReadMoment(args[++i]);
            if (!request.at)
                return zbctl::Fail(name, "date and time \"" + args[i] +
                                             "\" is not valid: use 2026-12-11T18:44:25");
        } else {
            rest.push_back(args[i]);
        }
    }
    return zbctl::ReadClick(name, rest, request.click);
}

// CR LF as the text area holds it, LF on a terminal.
void PrintReport(std::string report) {
    for (std::size_t at = report.find("\r\n"); at != std::string::npos;
         at = report.find("\r\n", at))
        report.erase(at, 1);
    std::printf("%s", report.c_str());
}

int Execute(const Args& args, const char* name, bool printReport) {
    FrameRequest request;
    if (int status = ParseRequest(args, request, name)) return status;
    if (zb::SendsNoFrame(request.click.command))
        return zbctl::Fail(name, "command 23 sends no frame: it pulses the DTR line");

    zbctl::RecordingPort port;
    zbctl::CommandLineOperator op(name);
    zb::QtClock clock(request.at);
    zbctl::NoWaitPacer pacer;
    zbctl::HeadlessView view;
    zb::Console console{port, op, clock, pacer, view};
    if (int status = zbctl::Click(name, console, view, op, request.click)) return status;
    if (port.written.empty())
        return zbctl::Fail(name,
                           "command " + std::to_string(request.click.command) + " sent no frame");
    if (printReport) {
        for (const std::string& report : view.Reports()) PrintReport(report);
    } else {
        for (const std::string& frame : port.written)
            std::printf("%s\n", zb::HexBytes(frame).c_str());
    }
    return 0;
}

}  // namespace

int RunFrame(const Args& args) {
    return Execute(args, "frame", false);
}
int RunReport(const Args& args) {
    return Execute(args, "report", true);
}
