// zbctl frame / zbctl report: the frame the console would send for a command, and its send
// report, built by the console's own click handler with a scripted operator.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "commands/catalogue.h"
#include "commands/comando.h"
#include "protocol/numbers.h"
#include "seams/fakes.h"
#include "tools/zbctl/subcommands.h"

namespace {

struct FrameRequest {
    int decoder = 1;
    int command = 0;
    std::vector<std::string> answers;
};

std::string ValidCommands() {
    std::string list;
    for (int index : zb::CommandIndexes()) {
        if (!list.empty()) list += ", ";
        list += std::to_string(index);
    }
    return list;
}

bool ParseWhole(const std::string& text, int& value) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < -1000000 || v > 1000000) return false;
    value = static_cast<int>(v);
    return true;
}

// Returns 0 when the request is usable, otherwise the exit status after a message on stderr.
int ParseRequest(const Args& args, FrameRequest& request, const char* name) {
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        if (args[i] == "--decoder" && i + 1 < args.size()) {
            if (!ParseWhole(args[++i], request.decoder) || request.decoder < 0 ||
                request.decoder > 250) {
                std::fprintf(stderr, "zbctl %s: decoder number \"%s\" is not valid: use 0 to 250\n",
                             name, args[i].c_str());
                return 2;
            }
        } else {
            break;
        }
    }
    if (i >= args.size()) {
        std::fprintf(stderr, "zbctl %s: no command given; valid commands: %s\n", name,
                     ValidCommands().c_str());
        return 2;
    }
    if (!ParseWhole(args[i], request.command) || !zb::HasButton(request.command)) {
        std::fprintf(stderr, "zbctl %s: unknown command \"%s\"; valid commands: %s\n", name,
                     args[i].c_str(), ValidCommands().c_str());
        return 2;
    }
    request.answers.assign(args.begin() + static_cast<long>(i) + 1, args.end());
    return 0;
}

struct Run {
    zb::FakeSerialPort port;
    zb::ScriptedOperator op;
    zb::FakeClock clock;
    zb::RecordingPacer pacer{&clock};
    zb::MemoryView view;
    zb::Console console{port, op, clock, pacer, view};
};

int Execute(const Args& args, const char* name, bool printReport) {
    FrameRequest request;
    if (int status = ParseRequest(args, request, name)) return status;
    Run run;
    run.port.SetPortOpen(true);
    run.op.answers.assign(request.answers.begin(), request.answers.end());
    run.console.state.IdDecoder = std::string(1, static_cast<char>(request.decoder));
    try {
        zb::ComandoClick(run.console, request.command);
    } catch (const zb::AnswersExhausted& e) {
        std::fprintf(stderr, "zbctl %s: the prompt \"%s\" wants an answer\n", name,
                     e.prompt.c_str());
        return 2;
    }
    if (run.port.written.empty()) {
        std::fprintf(stderr, "zbctl %s: command %d sends no frame\n", name, request.command);
        return 2;
    }
    if (printReport) {
        for (const std::string& line : run.view.Lines(zb::Ctl::txtDatiInviati))
            std::printf("%s\n", line.c_str());
        return 0;
    }
    for (const std::string& frame : run.port.written) {
        std::string hex;
        for (unsigned char byte : frame) {
            char buffer[4];
            std::snprintf(buffer, sizeof buffer, "%s%02X", hex.empty() ? "" : " ", byte);
            hex += buffer;
        }
        std::printf("%s\n", hex.c_str());
    }
    return 0;
}

}  // namespace

int RunFrame(const Args& args) { return Execute(args, "frame", false); }
int RunReport(const Args& args) { return Execute(args, "report", true); }
