#pragma once

// The capture file: what crossed a serial line, both ways, with its timing and its pieces.
//
// A text file of lines ending in LF. Five header lines, always in this order:
//   zb-capture 1                              format name and version
//   start 2026-05-04T14:03:07.123+02:00       when the capture began (ISO 8601, ms, offset)
//   device /dev/serial/by-id/usb-...          the device the port was on
//   settings 9600,n,8,1                       the port's settings text
//   tick 86400123                             the console's millisecond tick counter at start
// then one line per event, in order:
//   MICROS in HEX      one read from the port: everything that read returned, as it came
//   MICROS out HEX     one frame written to the port
//   MICROS gap         the device went away here; what follows comes from it reopened
// MICROS counts microseconds since the start on a monotonic clock and never goes back; HEX is
// the bytes as two hex digits each, separated by single blanks.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "capture/moment.h"

namespace zb {

inline constexpr int kCaptureVersion = 1;

struct CaptureHeader {
    Moment start;
    std::string device;
    std::string settings;
    std::int32_t tick = 0;  // the console's tick counter at start (the digits of its stamps)
};

enum class CaptureKind { In, Out, Gap };

struct CaptureRecord {
    std::int64_t micros = 0;
    CaptureKind kind = CaptureKind::In;
    std::string bytes;  // empty for a gap
};

// Microseconds of the monotonic clock.
std::int64_t SteadyMicros();

// Writes a capture. Each line goes to the file as a whole and is flushed at once, so a program
// killed meanwhile loses at most the line it was writing. A write that fails stops the capture
// (nothing more is written) and keeps the reason.
class CaptureWriter {
  public:
    CaptureWriter() = default;
    ~CaptureWriter();
    CaptureWriter(const CaptureWriter&) = delete;
    CaptureWriter& operator=(const CaptureWriter&) = delete;

    // Creates the file, or empties it; "" when done, else the reason.
    std::string Open(const std::string& path);
    bool IsOpen() const { return file_ != nullptr; }
    // The header has been written.
    bool Started() const { return started_; }

    // Writes the header; the times of the lines count from now. Once only.
    void Start(const CaptureHeader& header);
    // No effect before Start, on a writer that is not open, and for no bytes.
    void In(std::string_view bytes);
    void Out(std::string_view bytes);
    void Gap();

    // Why writing stopped; "" while it goes on.
    const std::string& Failure() const { return failure_; }

    // The monotonic clock, in microseconds; tests set their own.
    std::function<std::int64_t()> clock = SteadyMicros;

  private:
    void Record(std::string_view kind, std::string_view bytes);
    void Put(const std::string& text);

    std::FILE* file_ = nullptr;
    bool started_ = false;
    std::int64_t origin_ = 0;
    std::int64_t last_ = 0;
    std::string line_;
    std::string failure_;
};

// A capture file that breaks the format: what() is "line N: what is wrong".
class CaptureError : public std::runtime_error {
  public:
    CaptureError(int line, const std::string& what);
    int line;
};

// Reads a capture strictly, one record at a time. Throws CaptureError for the first line that
// breaks the format: an unknown version, a header line missing or out of order, a line cut
// short, an odd or foreign hex digit, a time that goes back.
class CaptureReader {
  public:
    // Reads the header from `file`, which stays the caller's.
    explicit CaptureReader(std::FILE* file);

    const CaptureHeader& Header() const { return header_; }

    // The next record, into `record` (its buffer is reused); false at the end of the file.
    bool Next(CaptureRecord& record);

    // Line number of the last line read.
    int LineNumber() const { return lineNumber_; }

  private:
    // The next line without its end; false at the end of the file.
    bool NextLine(std::string_view& line);
    std::string_view HeaderLine(std::string_view key);
    [[noreturn]] void Fail(const std::string& what) const;

    std::FILE* file_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;  // unread bytes are buffer_[begin_, end_)
    std::size_t end_ = 0;
    bool eof_ = false;
    int lineNumber_ = 0;
    std::int64_t last_ = 0;
    CaptureHeader header_;
};

// Reads a whole capture file into memory; throws CaptureError, or std::runtime_error when the
// file cannot be read.
struct Capture {
    CaptureHeader header;
    std::vector<CaptureRecord> records;
};
Capture ReadCaptureFile(const std::string& path);

// Opens a capture for reading (UTF-8 path); nullptr with `error` set when it cannot be.
std::FILE* OpenCaptureFile(const std::string& path, std::string& error);

}  // namespace zb
