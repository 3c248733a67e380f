// zbctl replay: plays the device side of a capture on a pseudo-terminal, as zbctl sim plays a
// decoder: the console or the monitor on the other end gets the same pieces, in the same
// order, with the recorded gaps between them.

#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "capture/capture_file.h"
#include "protocol/numbers.h"
#include "tools/sim/pseudo_terminal.h"
#include "tools/sim/replay.h"
#include "tools/zbctl/args.h"
#include "tools/zbctl/subcommands.h"

namespace {

constexpr const char* kName = "replay";
constexpr double kFastestSpeed = 1000000;

constexpr const char* kHelp =
    "usage: zbctl replay FILE [--link PATH] [--speed X | --as-fast] [--loop]\n"
    "Plays the reads of a capture on a pseudo-terminal and prints its device path; waits for a\n"
    "program to open it, then plays; ends at the end of the capture. Stops on Ctrl-C.\n"
    "  --link PATH   PATH becomes a link to the device while the replay runs\n"
    "  --speed X     the recorded gaps divided by X (2: twice as fast; default 1)\n"
    "  --as-fast     no gaps: as fast as the line takes the pieces\n"
    "  --loop        from the start again after the last read\n";

struct ReplayRequest {
    std::string file;
    std::string link;
    zb::sim::ReplayOptions options;
};

// 0 when usable, -1 after the help, else the exit status after a message.
int ParseRequest(const Args& args, ReplayRequest& request) {
    bool speedGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kHelp, stdout);
            return -1;
        } else if (a == "--as-fast") {
            request.options.asFast = true;
        } else if (a == "--loop") {
            request.options.loop = true;
        } else if ((a == "--link" || a == "--speed") && i + 1 >= args.size()) {
            return zbctl::Fail(kName, a + " wants a value");
        } else if (a == "--link") {
            request.link = args[++i];
        } else if (a == "--speed") {
            // "." in every locale, as everywhere on the command line
            const double speed = zb::ReadNumber(args[++i], {".", ""}).value_or(0);
            if (!(speed > 0 && speed <= kFastestSpeed))
                return zbctl::Fail(kName, "speed: a number above 0, at most 1000000");
            request.options.speed = speed;
            speedGiven = true;
        } else if (a.rfind("-", 0) != 0 && request.file.empty()) {
            request.file = a;
        } else {
            return zbctl::Fail(kName, "unknown option or a second file: " + a);
        }
    }
    if (speedGiven && request.options.asFast)
        return zbctl::Fail(kName, "--speed and --as-fast: one or the other");
    if (request.file.empty()) return zbctl::Fail(kName, "name the capture to play");
    return 0;
}

}  // namespace

int RunReplay(const Args& args) {
    ReplayRequest request;
    if (int status = ParseRequest(args, request)) return status < 0 ? 0 : status;
    // The whole capture is read, and found sound, before anything is played.
    zb::Capture capture;
    try {
        capture = zb::ReadCaptureFile(request.file);
    } catch (const zb::CaptureError& e) {
        return zbctl::Fail(kName, request.file + ": " + e.what());
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "zbctl replay: %s\n", e.what());
        return 1;
    }
    try {
        zb::sim::PseudoTerminal line;
        if (!request.link.empty()) line.Link(request.link);
        zb::sim::Replay replay(line, capture.records, request.options);
        if (replay.Pieces() == 0)
            return zbctl::Fail(kName, request.file + " holds no reads: nothing to play");
        std::printf("%s\n", line.Path().c_str());
        std::fflush(stdout);
        const std::atomic<bool>& stopRequested = zbctl::StopOnInterrupt();
        std::signal(SIGPIPE, SIG_IGN);
        replay.Run(stopRequested);
        line.Close();
        std::fprintf(stderr, "zbctl replay: %llu of %zu reads played, %llu bytes\n",
                     static_cast<unsigned long long>(replay.PiecesWritten()), replay.Pieces(),
                     static_cast<unsigned long long>(replay.BytesWritten()));
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "zbctl replay: %s\n", e.what());
        return 1;
    }
    return 0;
}
