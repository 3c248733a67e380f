#include "capture/capture_file.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>

#include "protocol/text.h"

namespace zb {
namespace {

constexpr std::string_view kMagic = "zb-capture";
constexpr std::size_t kReadChunk = 1 << 20;
constexpr std::size_t kMostTimeDigits = 18;  // stays within 64 bits

constexpr std::string_view KindWord(CaptureKind kind) {
    switch (kind) {
        case CaptureKind::In:
            return "in";
        case CaptureKind::Out:
            return "out";
        case CaptureKind::Gap:
            break;
    }
    return "gap";
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A header value on one line: control characters (a newline in a device name) become "?".
std::string OneLine(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}

std::string Quoted(std::string_view text) {
    constexpr std::size_t kShown = 40;
    std::string out = "\"";
    out += text.substr(0, kShown);
    if (text.size() > kShown) out += "...";
    return out + "\"";
}

}  // namespace

std::int64_t SteadyMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// Writer

CaptureWriter::~CaptureWriter() {
    if (file_) std::fclose(file_);
}

std::string CaptureWriter::Open(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return std::strerror(errno);
    if (file_) std::fclose(file_);
    file_ = file;
    started_ = false;
    failure_.clear();
    return "";
}

void CaptureWriter::Start(const CaptureHeader& header) {
    if (!file_ || started_) return;
    started_ = true;
    origin_ = clock();
    last_ = 0;
    std::string text = std::string(kMagic) + " " + std::to_string(kCaptureVersion) + "\n";
    text += "start " + IsoText(header.start) + "\n";
    text += "device " + OneLine(header.device) + "\n";
    text += "settings " + OneLine(header.settings) + "\n";
    text += "tick " + std::to_string(header.tick) + "\n";
    Put(text);
}

void CaptureWriter::In(std::string_view bytes) {
    if (!bytes.empty()) Record(KindWord(CaptureKind::In), bytes);
}

void CaptureWriter::Out(std::string_view bytes) {
    if (!bytes.empty()) Record(KindWord(CaptureKind::Out), bytes);
}

void CaptureWriter::Gap() {
    Record(KindWord(CaptureKind::Gap), {});
}

void CaptureWriter::Record(std::string_view kind, std::string_view bytes) {
    if (!file_ || !started_) return;
    // The monotonic clock never goes back; the guard keeps the file readable if it did.
    last_ = std::max(last_, clock() - origin_);
    line_.clear();
    char digits[24];
    line_.append(digits, std::to_chars(digits, digits + sizeof digits, last_).ptr);
    line_ += ' ';
    line_ += kind;
    if (!bytes.empty()) {
        line_ += ' ';
        line_ += HexBytes(bytes);
    }
    line_ += '\n';
    Put(line_);
}

void CaptureWriter::Put(const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), file_) == text.size() && std::fflush(file_) == 0)
        return;
    failure_ = std::strerror(errno);
    std::fclose(file_);
    file_ = nullptr;
}

// Reader

CaptureError::CaptureError(int line, const std::string& what)
    : std::runtime_error("line " + std::to_string(line) + ": " + what), line(line) {}

CaptureReader::CaptureReader(std::FILE* file) : file_(file), buffer_(kReadChunk) {
    std::string_view first;
    if (!NextLine(first)) {
        lineNumber_ = 1;
        Fail("the file is empty, not a capture");
    }
    const std::string expected = std::string(kMagic) + " " + std::to_string(kCaptureVersion);
    if (first.substr(0, kMagic.size() + 1) != std::string(kMagic) + " ")
        Fail("not a capture: the first line should be \"" + expected + "\"");
    std::string_view version = first.substr(kMagic.size() + 1);
    if (version != std::to_string(kCaptureVersion))
        Fail("capture version " + Quoted(version) + " is not known; this program reads version " +
             std::to_string(kCaptureVersion));

    std::string_view start = HeaderLine("start");
    auto moment = ParseIso(start);
    if (!moment)
        Fail("the start " + Quoted(start) +
             " is not a date and time like 2026-05-04T14:03:07.123+02:00");
    header_.start = *moment;
    header_.device = std::string(HeaderLine("device"));
    header_.settings = std::string(HeaderLine("settings"));
    std::string_view tick = HeaderLine("tick");
    long long value = 0;
    auto [end, error] = std::from_chars(tick.data(), tick.data() + tick.size(), value);
    if (tick.empty() || error != std::errc{} || end != tick.data() + tick.size() ||
        value < INT32_MIN || value > INT32_MAX)
        Fail("the tick " + Quoted(tick) + " is not a whole number of 32 bits");
    header_.tick = static_cast<std::int32_t>(value);
}

std::string_view CaptureReader::HeaderLine(std::string_view key) {
    std::string_view line;
    if (!NextLine(line)) {
        ++lineNumber_;
        Fail("the capture ends inside its header (no \"" + std::string(key) + "\" line)");
    }
    if (line.substr(0, key.size()) != key || line.size() == key.size() || line[key.size()] != ' ')
        Fail("the header line \"" + std::string(key) + " ...\" was expected here, not " +
             Quoted(line));
    return line.substr(key.size() + 1);
}

void CaptureReader::Fail(const std::string& what) const {
    throw CaptureError(lineNumber_, what);
}

bool CaptureReader::NextLine(std::string_view& line) {
    for (;;) {
        const char* from = buffer_.data() + begin_;
        const void* newline = std::memchr(from, '\n', end_ - begin_);
        if (newline) {
            std::size_t length = static_cast<const char*>(newline) - from;
            begin_ += length + 1;
            ++lineNumber_;
            if (length > 0 && from[length - 1] == '\r') --length;  // a copy that went via Windows
            line = std::string_view(from, length);
            return true;
        }
        if (eof_) {
            if (begin_ == end_) return false;
            ++lineNumber_;
            Fail("cut short: the file ends inside this line");
        }
        // Keep the unread part, make room, read on.
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
        if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
        std::size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
        if (got == 0) {
            if (std::ferror(file_))
                throw std::runtime_error(std::string("cannot read the capture: ") +
                                         std::strerror(errno));
            eof_ = true;
        }
        end_ += got;
    }
}

bool CaptureReader::Next(CaptureRecord& record) {
    std::string_view line;
    if (!NextLine(line)) return false;

    std::size_t blank = line.find(' ');
    std::string_view time = line.substr(0, blank);
    std::int64_t micros = 0;
    auto [end, error] = std::from_chars(time.data(), time.data() + time.size(), micros);
    if (time.empty() || time.size() > kMostTimeDigits || error != std::errc{} ||
        end != time.data() + time.size() || time[0] == '-')
        Fail(Quoted(time) + " is not a time in microseconds");
    if (micros < last_)
        Fail("the time " + std::to_string(micros) + " comes before the previous line's " +
             std::to_string(last_));
    last_ = micros;
    if (blank == std::string_view::npos) Fail("a time and nothing else; in, out or gap expected");

    std::string_view rest = line.substr(blank + 1);
    std::size_t kindEnd = rest.find(' ');
    std::string_view kind = rest.substr(0, kindEnd);
    std::string_view hex =
        kindEnd == std::string_view::npos ? std::string_view{} : rest.substr(kindEnd + 1);
    record.micros = micros;
    record.bytes.clear();
    if (kind == "gap") {
        if (kindEnd != std::string_view::npos) Fail("a gap line carries nothing after \"gap\"");
        record.kind = CaptureKind::Gap;
        return true;
    }
    if (kind == "in") {
        record.kind = CaptureKind::In;
    } else if (kind == "out") {
        record.kind = CaptureKind::Out;
    } else {
        Fail(Quoted(kind) + " is not a direction; in, out or gap expected");
    }
    if (hex.empty()) Fail("\"" + std::string(kind) + "\" without bytes");

    // "HH HH HH": two digits, then a blank or the end.
    const char* p = hex.data();
    const char* stop = p + hex.size();
    for (;;) {
        const char* token = p;
        while (p < stop && *p != ' ') ++p;
        const std::size_t size = static_cast<std::size_t>(p - token);
        const int high = size == 2 ? HexValue(token[0]) : -1;
        const int low = size == 2 ? HexValue(token[1]) : -1;
        if (high < 0 || low < 0) {
            std::string_view bad(token, size);
            if (size == 0) Fail("a stray blank among the hex bytes");
            if (size % 2 == 1) Fail("odd number of hex digits in " + Quoted(bad));
            Fail(Quoted(bad) + " is not a byte of two hex digits");
        }
        record.bytes += static_cast<char>(high * 16 + low);
        if (p == stop) break;
        ++p;  // the blank
        if (p == stop) Fail("a stray blank at the end of the line");
    }
    return true;
}

std::FILE* OpenCaptureFile(const std::string& path, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) error = "cannot read " + path + ": " + std::strerror(errno);
    return file;
}

Capture ReadCaptureFile(const std::string& path) {
    std::string error;
    std::FILE* file = OpenCaptureFile(path, error);
    if (!file) throw std::runtime_error(error);
    struct Closer {
        std::FILE* f;
        ~Closer() { std::fclose(f); }
    } closer{file};
    CaptureReader reader(file);
    Capture capture{reader.Header(), {}};
    CaptureRecord record;
    while (reader.Next(record)) capture.records.push_back(record);
    return capture;
}

}  // namespace zb
