// zbctl decode: the journal lines the console shows for recorded port readings or a capture,
// produced by the console's own receive path and stamped by the console's clock (a capture's
// own times), or the same messages as JSON Lines or CSV.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "capture/capture_file.h"
#include "formats/moment_clock.h"
#include "formats/output_format.h"
#include "receiver/tick.h"
#include "serial/qt_platform.h"
#include "tools/zbctl/args.h"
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

constexpr std::size_t kPrintAfterBytes = 1 << 16;

void Print(zb::MessagePrinter& printer) {
    std::string& out = printer.Pending();
    std::fwrite(out.data(), 1, out.size(), stdout);
    out.clear();
}

zb::Moment MomentOf(const QDateTime& at) {
    return {at.toMSecsSinceEpoch(), at.offsetFromUtc() / 60};
}

int DecodeReadings(std::istream& in, zb::MessagePrinter& printer,
                   const std::optional<QDateTime>& at) {
    zb::ModuleState state;
    std::string text, bytes;
    for (int number = 1; std::getline(in, text); ++number) {
        if (!ParseHexLine(text, bytes)) {
            Print(printer);
            std::fprintf(stderr,
                         "zbctl decode: line %d is not hex bytes (two digits each, "
                         "separated by blanks): \"%s\"\n",
                         number, text.c_str());
            return 2;
        }
        printer.SetReceived(at ? MomentOf(*at) : zb::LocalNow());
        state.BufferRx += bytes;
        zb::DecodeAvailable(state, printer);
        if (printer.Pending().size() >= kPrintAfterBytes) Print(printer);
    }
    Print(printer);
    return 0;
}

// The capture's records in order: reads go to the receive path, stamped with the capture's
// start plus their offset; frames written give their send lines; a gap drops the pieces of a
// message it cut off, as the monitor that wrote it did.
void DecodeRecords(zb::CaptureReader& reader, zb::MomentClock& clock, zb::MessagePrinter& printer) {
    const zb::CaptureHeader& header = reader.Header();
    zb::ModuleState state;
    zb::CaptureRecord record;
    while (reader.Next(record)) {
        const std::int64_t ms = record.micros / 1000;
        const zb::Moment at = zb::Later(header.start, ms);
        // The tick counter runs on from the header's, wrapping as the console's does.
        clock.Set(at, static_cast<std::int32_t>(static_cast<std::uint32_t>(header.tick) +
                                                static_cast<std::uint32_t>(ms)));
        printer.SetReceived(at);
        switch (record.kind) {
            case zb::CaptureKind::In:
                state.BufferRx += record.bytes;
                zb::DecodeAvailable(state, printer);
                break;
            case zb::CaptureKind::Out:
                printer.Sent(record.bytes);
                break;
            case zb::CaptureKind::Gap:
                state.BufferRx.clear();
                state.MsgRicevuto.clear();
                break;
        }
        if (printer.Pending().size() >= kPrintAfterBytes) Print(printer);
    }
}

int DecodeCapture(const std::string& path, zb::OutputFormat format, const std::string& log) {
    std::string error;
    std::FILE* file = zb::OpenCaptureFile(path, error);
    if (!file) {
        std::fprintf(stderr, "zbctl decode: %s\n", error.c_str());
        return 1;
    }
    zb::MomentClock clock;
    zb::MessagePrinter printer(format, clock, log);
    int status = 0;
    try {
        zb::CaptureReader reader(file);
        DecodeRecords(reader, clock, printer);
    } catch (const zb::CaptureError& e) {
        Print(printer);  // what came before the bad line
        status = zbctl::Fail(kName, path + ": " + e.what());
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "zbctl decode: %s\n", e.what());
        status = 1;
    }
    std::fclose(file);
    Print(printer);
    return status;
}

}  // namespace

int RunDecode(const Args& args) {
    std::string logPath, inputPath, capturePath;
    std::optional<QDateTime> at;
    zb::OutputFormat format = zb::OutputFormat::Text;
    const std::string usage =
        "usage: zbctl decode [--at YYYY-MM-DDTHH:MM:SS | --capture CAPTURE] "
        "[--format text|jsonl|csv] [--log FILE] [FILE]";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--log" && hasValue) {
            logPath = args[++i];
        } else if (args[i] == "--capture" && hasValue) {
            capturePath = args[++i];
        } else if (args[i] == "--format" && hasValue) {
            auto named = zb::ReadOutputFormat(args[++i]);
            if (!named) return zbctl::Fail(kName, "format: text, jsonl or csv");
            format = *named;
        } else if (args[i] == "--at" && hasValue) {
            at = zbctl::ReadMoment(args[++i]);
            if (!at)
                return zbctl::Fail(kName, "date and time \"" + args[i] +
                                              "\" is not valid: use 2026-12-11T18:44:25");
        } else if (inputPath.empty() && (args[i] == "-" || args[i].rfind("-", 0) != 0)) {
            inputPath = args[i];
        } else {
            return zbctl::Fail(kName, usage);
        }
    }
    if (!capturePath.empty()) {
        // A capture carries its own times, and is the only input.
        if (at || !inputPath.empty()) return zbctl::Fail(kName, usage);
        return DecodeCapture(capturePath, format, logPath);
    }
    zb::QtClock clock(at);
    zb::MessagePrinter printer(format, clock, logPath);
    if (inputPath.empty() || inputPath == "-") return DecodeReadings(std::cin, printer, at);
    std::ifstream file(inputPath);
    if (!file) {
        std::fprintf(stderr, "zbctl decode: cannot read \"%s\"\n", inputPath.c_str());
        return 1;
    }
    return DecodeReadings(file, printer, at);
}
