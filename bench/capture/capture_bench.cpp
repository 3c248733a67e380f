// How fast zbctl decodes a capture: makes a capture of passings and readings as a monitor on a
// flooded line records them (reads of one to eight messages), runs
//   zbctl decode --capture FILE --format F
// for text, jsonl and csv, and prints messages per second on the processor time zbctl used
// (one core: the decoding has one thread) and on the clock.
//   capture_bench [MESSAGES]            default 1000000
//   capture_bench make FILE [MESSAGES]  only writes the capture (for measure_replay.sh)

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "capture/capture_file.h"
#include "tools/sim/sim_decoder.h"

namespace {

constexpr long kDefaultMessages = 1000000;

// Writes `count` messages in reads of one to eight, 1 ms apart.
bool MakeCapture(const std::string& path, long count) {
    zb::sim::SimOptions options;
    options.autoSend = true;
    options.seed = 7;
    zb::sim::SimDecoder decoder(options);
    zb::CaptureWriter writer;
    std::int64_t now = 0;
    writer.clock = [&now] { return now; };
    if (!writer.Open(path).empty()) return false;
    writer.Start({zb::LocalNow(), "/dev/ttyUSB0", "9600,n,8,1", 0});
    std::mt19937 random(7);
    for (long made = 0; made < count;) {
        const long messages = std::min<long>(count - made, 1 + random() % 8);
        std::string read;
        for (const std::string& m : decoder.Burst(now / 1000, static_cast<std::size_t>(messages)))
            read += m;
        writer.In(read);
        made += messages;
        now += 1000;
    }
    return writer.Failure().empty();
}

double CpuSeconds(const rusage& usage) {
    auto s = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return s(usage.ru_utime) + s(usage.ru_stime);
}

struct Run {
    long lines = 0;
    double cpu = 0, wall = 0;
};

// Runs zbctl decode on the capture, counting its output lines; the figures are zbctl's own.
Run Decode(const std::string& path, const char* format) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execl(ZBCTL_PATH, "zbctl", "decode", "--capture", path.c_str(), "--format", format,
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    Run run;
    std::vector<char> buffer(1 << 16);
    for (ssize_t n; (n = read(pipeFds[0], buffer.data(), buffer.size())) > 0;)
        for (ssize_t i = 0; i < n; ++i) run.lines += buffer[static_cast<std::size_t>(i)] == '\n';
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpu = CpuSeconds(usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "capture_bench: zbctl decode --format %s failed\n", format);
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && !std::strcmp(argv[1], "make")) {
        const long count = argc >= 4 ? std::atol(argv[3]) : kDefaultMessages;
        return MakeCapture(argv[2], count) ? 0 : 1;
    }
    const long count = argc >= 2 ? std::atol(argv[1]) : kDefaultMessages;
    char folder[] = "/tmp/capture_bench.XXXXXX";
    if (!mkdtemp(folder)) return 1;
    const std::string path = std::string(folder) + "/bench.cap";
    if (!MakeCapture(path, count)) return 1;
    std::printf("capture of %ld messages\n", count);
    for (const char* format : {"jsonl", "csv", "text"}) {
        const Run run = Decode(path, format);
        std::printf(
            "decode --format %-5s  %9ld lines  %6.2f s CPU  %6.2f s wall  %9.0f messages/s "
            "(CPU)  %9.0f messages/s (wall)\n",
            format, run.lines, run.cpu, run.wall, count / run.cpu, count / run.wall);
    }
    std::remove(path.c_str());
    rmdir(folder);
    return 0;
}
