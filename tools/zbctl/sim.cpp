// zbctl sim: the simulated decoder on a pseudo-terminal or a TCP port, until SIGINT or SIGTERM.

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>

#include "protocol/numbers.h"
#include "serial/network_address.h"
#include "serial/qt_platform.h"
#include "tools/sim/faults.h"
#include "tools/sim/pseudo_terminal.h"
#include "tools/sim/sim_runner.h"
#include "tools/sim/tcp_line.h"
#include "tools/zbctl/args.h"
#include "tools/zbctl/subcommands.h"

namespace {

constexpr int kDrainMs = 3000;

struct SimRequest {
    zb::sim::RunnerOptions runner;
    std::string link;
    std::optional<zb::NetworkAddress> listen;
};

bool ReadTypes(const std::string& text, std::vector<int>& types) {
    types.clear();
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma - start);
        auto type = zbctl::ReadWhole(item, 0, 255);
        if (!type || (*type != 80 && *type != 81 && *type != 83 && *type != 84 && *type != 90))
            return false;
        types.push_back(static_cast<int>(*type));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return !types.empty();
}

constexpr const char* kHelp =
    "usage: zbctl sim [--decoder N] [--link PATH | --listen HOST:PORT] [--passings RATE|max]\n"
    "                 [--auto] [--faults LIST] [--types LIST] [--seed N]\n"
    "                 [--answer-delay MS[:JITTER]] [--answer-loss CHANCE] [--riders N] [--weak N]\n"
    "Plays the decoder on a pseudo-terminal and prints its device path; stops on Ctrl-C.\n"
    "  --decoder N       the decoder's own number, 1..250 (default 1)\n"
    "  --link PATH       PATH becomes a link to the device while the simulator runs\n"
    "  --listen HOST:PORT  plays the decoder on TCP instead, as a serial device server in raw\n"
    "                    mode does, one client at a time (the next one waits); prints the\n"
    "                    address, tcp://HOST:PORT. Port 0 takes a free port; IPv6 in brackets\n"
    "  --passings RATE   passings per second while automatic sending is on (default 2);\n"
    "                    max: as fast as the line takes them\n"
    "  --auto            automatic sending on from the start (otherwise command 11 turns it on)\n"
    "  --faults LIST     line faults, comma-separated, each NAME or NAME:CHANCE (0..1 per\n"
    "                    message, default 0.05); names: split, crlf, noise, unknown, badsum,\n"
    "                    drop, all\n"
    "  --types LIST      passing types sent in turn (default 80,84,90,81,83)\n"
    "  --seed N          race data and fault draws (default: the time)\n"
    "  --answer-delay MS[:JITTER]  every answer waits MS milliseconds, or a time drawn evenly\n"
    "                    from MS-JITTER to MS+JITTER\n"
    "  --answer-loss CHANCE  each answer is left out with this chance (0..1); the count is\n"
    "                    printed when the simulator stops\n"
    "  --riders N        a field of N transponders (default 60), each read at a level of its\n"
    "                    own: redundancies around its own middle value, its own battery\n"
    "  --weak N          N of them read poorly (1 or 2 redundancies, battery 1); their codes\n"
    "                    are printed at the start\n";

int Fail(const std::string& message) {
    return zbctl::Fail("sim", message);
}

// Returns 0 when the request is usable, -1 after the help, otherwise the exit status after a
// message.
int ParseRequest(const Args& args, SimRequest& request) {
    zb::sim::SimOptions& sim = request.runner.sim;
    sim.clock = zb::QtClock().Now();
    sim.seed = static_cast<std::uint32_t>(std::time(nullptr));
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool hasValue = i + 1 < args.size();
        if (a == "--help" || a == "-h") {
            std::fputs(kHelp, stdout);
            return -1;
        } else if (a == "--auto") {
            sim.autoSend = true;
        } else if (!hasValue) {
            return Fail("unknown option or missing value: " + a);
        } else if (a == "--decoder") {
            auto decoder = zbctl::ReadWhole(args[++i], 1, 250);
            if (!decoder) return Fail("decoder number: use 1 to 250");
            sim.decoder = static_cast<int>(*decoder);
        } else if (a == "--link") {
            request.link = args[++i];
        } else if (a == "--listen") {
            std::string why;
            request.listen = zb::ParseHostPort(args[++i], 0, why);
            if (!request.listen) return Fail("--listen HOST:PORT: " + why);
        } else if (a == "--passings") {
            const std::string& rate = args[++i];
            request.runner.flood = rate == "max";
            // "." in every locale, as everywhere on the command line
            sim.rate = request.runner.flood ? 0 : zb::ReadNumber(rate, {".", ""}).value_or(-1);
            if (!request.runner.flood && !(sim.rate >= 0 && sim.rate <= 100000))
                return Fail("passings per second: a number 0 to 100000, or max");
        } else if (a == "--faults") {
            std::string error;
            auto entries = zb::sim::ParseFaults(args[++i], error);
            if (!entries) return Fail(error);
            request.runner.faults = *entries;
        } else if (a == "--seed") {
            auto seed = zbctl::ReadWhole(args[++i], 0, 0xFFFFFFFFLL);
            if (!seed) return Fail("seed: a whole number");
            sim.seed = static_cast<std::uint32_t>(*seed);
        } else if (a == "--answer-delay" || a == "--answer-loss") {
            std::string error;
            zb::sim::AnswerTiming& timing = request.runner.answers;
            if (!(a == "--answer-delay" ? zb::sim::ParseAnswerDelay(args[++i], timing, error)
                                        : zb::sim::ParseAnswerLoss(args[++i], timing, error)))
                return Fail(error);
        } else if (a == "--riders") {
            auto riders = zbctl::ReadWhole(args[++i], 1, 10000);
            if (!riders) return Fail("riders: use 1 to 10000");
            sim.field.riders = static_cast<int>(*riders);
            sim.field.ownLevels = true;
        } else if (a == "--weak") {
            auto weak = zbctl::ReadWhole(args[++i], 0, 10000);
            if (!weak) return Fail("weak: use 0 to 10000");
            sim.field.weak = static_cast<int>(*weak);
            sim.field.ownLevels = true;
        } else if (a == "--types") {
            if (!ReadTypes(args[++i], sim.passingTypes))
                return Fail("passing types: a list of 80, 81, 83, 84, 90");
        } else {
            return Fail("unknown option " + a);
        }
    }
    if (request.listen && !request.link.empty()) return Fail("--link or --listen, not both");
    if (sim.field.weak > sim.field.riders) return Fail("weak: at most as many as the riders");
    return 0;
}

// Ctrl-C and SIGTERM end the run; a reader gone away only ends its connection.
const std::atomic<bool>& StopOnSignals() {
    const std::atomic<bool>& stop = zbctl::StopOnInterrupt();
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
    return stop;
}

// The transponders the simulator was told to make weak, for whoever checks a summary.
void ReportWeak(const zb::sim::SimRunner& runner) {
    std::vector<std::uint32_t> weak = runner.WeakTransponders();
    if (weak.empty()) return;
    std::string codes;
    for (std::uint32_t code : weak) codes += " " + std::to_string(code);
    std::fprintf(stderr, "zbctl sim: weak transponders:%s\n", codes.c_str());
}

void ReportStop(const zb::sim::SimRunner& runner, const zb::sim::RunnerOptions& options) {
    std::fprintf(stderr,
                 "zbctl sim: decoder %d stopped; %llu passings and %llu bytes sent, %llu faults\n",
                 runner.DecoderNumber(), static_cast<unsigned long long>(runner.PassingsSent()),
                 static_cast<unsigned long long>(runner.BytesWritten()),
                 static_cast<unsigned long long>(runner.FaultsInjected()));
    if (options.answers.loss > 0)
        std::fprintf(stderr, "zbctl sim: %llu answers left out\n",
                     static_cast<unsigned long long>(runner.AnswersLeftOut()));
}

// The decoder keeps its state from one client to the next, as a decoder behind a device
// server does.
void ServeOnTcp(const SimRequest& request) {
    zb::sim::TcpLine line(request.listen->host, request.listen->port);
    std::printf("%s\n", line.Address().c_str());
    std::fflush(stdout);
    const std::atomic<bool>& stopRequested = StopOnSignals();
    zb::sim::SimRunner runner(-1, request.runner);
    ReportWeak(runner);
    zb::sim::ServeTcp(line, runner, stopRequested, kDrainMs);
    ReportStop(runner, request.runner);
}

}  // namespace

int RunSim(const Args& args) {
    SimRequest request;
    if (int status = ParseRequest(args, request)) return status < 0 ? 0 : status;
    try {
        if (request.listen) {
            ServeOnTcp(request);
            return 0;
        }
        zb::sim::PseudoTerminal line;
        if (!request.link.empty()) line.Link(request.link);
        std::printf("%s\n", line.Path().c_str());
        std::fflush(stdout);
        const std::atomic<bool>& stopRequested = StopOnSignals();

        zb::sim::SimRunner runner(line.Master(), request.runner);
        ReportWeak(runner);
        runner.Run(stopRequested);
        runner.Drain(kDrainMs, [&line] { return line.Unread(); });
        line.Close();
        ReportStop(runner, request.runner);
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "zbctl sim: %s\n", e.what());
        return 1;
    }
    return 0;
}
