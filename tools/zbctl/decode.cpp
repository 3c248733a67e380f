// zbctl decode: the journal lines the console shows for recorded port readings, produced by the
// console's own receive path and stamped by the console's clock.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "receiver/tick.h"
#include "serial/qt_platform.h"
#include "tools/zbctl/args.h"
#include "tools/zbctl/console_parts.h"
#include "tools/zbctl/subcommands.h"

namespace {

constexpr const char* kName = "decode";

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

int Decode(std::istream& in, const std::string& logPath, const std::optional<QDateTime>& at) {
    zbctl::RecordingPort port;  // the readings go to the receive path directly
    zbctl::CommandLineOperator op(kName);
    zb::QtClock clock(at);
    zbctl::NoWaitPacer pacer;
    zbctl::HeadlessView view;
    // Printed as they are written (oldest first) instead of piling up.
    view.onJournalLine = [](const std::string& line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    };
    zb::Console console{port, op, clock, pacer, view};
    console.logPath = logPath;

    std::string text, bytes;
    for (int number = 1; std::getline(in, text); ++number) {
        if (!ParseHexLine(text, bytes)) {
            std::fprintf(stderr,
                         "zbctl decode: line %d is not hex bytes (two digits each, "
                         "separated by blanks): \"%s\"\n",
                         number, text.c_str());
            return 2;
        }
        console.state.BufferRx += bytes;
        zb::DecodeAvailable(console);
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace

int RunDecode(const Args& args) {
    std::string logPath, inputPath;
    std::optional<QDateTime> at;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--log" && i + 1 < args.size()) {
            logPath = args[++i];
        } else if (args[i] == "--at" && i + 1 < args.size()) {
            at = zbctl::ReadMoment(args[++i]);
            if (!at)
                return zbctl::Fail(kName, "date and time \"" + args[i] +
                                              "\" is not valid: use 2026-12-11T18:44:25");
        } else if (inputPath.empty() && (args[i] == "-" || args[i].rfind("-", 0) != 0)) {
            inputPath = args[i];
        } else {
            return zbctl::Fail(
                kName, "usage: zbctl decode [--at YYYY-MM-DDTHH:MM:SS] [--log FILE] [FILE]");
        }
    }
    if (inputPath.empty() || inputPath == "-") return Decode(std::cin, logPath, at);
    std::ifstream file(inputPath);
    if (!file) {
        std::fprintf(stderr, "zbctl decode: cannot read \"%s\"\n", inputPath.c_str());
        return 1;
    }
    return Decode(file, logPath, at);
}
