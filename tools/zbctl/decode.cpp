// zbctl decode: the journal lines the console shows for recorded port readings, produced by the
// console's own tick.

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <string>

#include "fakes/fakes.h"
#include "receiver/framing.h"
#include "receiver/tick.h"
#include "seams/console.h"
#include "tools/zbctl/subcommands.h"

namespace {

// Prints journal lines as they are written (oldest first) instead of piling them up.
class PrintingView : public zb::MemoryView {
  public:
    void PrependLine(zb::Ctl control, const std::string& line) override {
        if (control == zb::Ctl::txtDatiRicevuti) {
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fputc('\n', stdout);
            return;
        }
        MemoryView::PrependLine(control, line);
    }
};

// The fake clock set to the wall clock, so the stamps read as the console's would.
void SetToNow(zb::FakeClock& clock) {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    char date[16], time[16];
    std::strftime(date, sizeof date, "%d/%m/%Y", &local);
    std::strftime(time, sizeof time, "%H:%M:%S", &local);
    clock.date = date;
    clock.time = time;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    clock.tick = static_cast<std::int32_t>(static_cast<std::uint32_t>(ms.count()));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Bytes written as two hex digits each, separated by blanks. False on anything else.
bool ParseHexLine(const std::string& text, std::string& bytes) {
    bytes.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '\t' || text[i] == '\r') {
            ++i;
            continue;
        }
        if (i + 1 >= text.size()) return false;
        int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
        bool separated = i + 2 == text.size() || text[i + 2] == ' ' || text[i + 2] == '\t' ||
                         text[i + 2] == '\r';
        if (high < 0 || low < 0 || !separated) return false;
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

int Decode(std::istream& in, const std::string& logPath) {
    zb::FakeSerialPort port;
    zb::ScriptedOperator op;
    zb::FakeClock clock;
    zb::RecordingPacer pacer(&clock);
    PrintingView view;
    zb::Console console{port, op, clock, pacer, view};
    console.logPath = logPath;
    port.SetPortOpen(true);

    std::string text, bytes;
    for (int number = 1; std::getline(in, text); ++number) {
        if (!ParseHexLine(text, bytes)) {
            std::fprintf(stderr,
                         "zbctl decode: line %d is not hex bytes (two digits each, "
                         "separated by blanks): \"%s\"\n",
                         number, text.c_str());
            return 2;
        }
        port.Feed(bytes);
        SetToNow(clock);
        zb::Timer1Tick(console);
    }
    // Further ticks until no piece is left to cut.
    while (zb::FirstPieceLength(console.state.BufferRx) != 0) {
        SetToNow(clock);
        zb::Timer1Tick(console);
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace

int RunDecode(const Args& args) {
    std::string logPath, inputPath;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--log" && i + 1 < args.size()) {
            logPath = args[++i];
        } else if (inputPath.empty() && (args[i] == "-" || args[i].rfind("-", 0) != 0)) {
            inputPath = args[i];
        } else {
            std::fprintf(stderr, "usage: zbctl decode [--log FILE] [FILE]\n");
            return 2;
        }
    }
    if (inputPath.empty() || inputPath == "-") return Decode(std::cin, logPath);
    std::ifstream file(inputPath);
    if (!file) {
        std::fprintf(stderr, "zbctl decode: cannot read \"%s\"\n", inputPath.c_str());
        return 1;
    }
    return Decode(file, logPath);
}
