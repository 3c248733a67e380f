#pragma once

// The exchanges of a check: each command sent, and what came back for it. Fed with times, never
// reads a clock: the caller stamps the end of each write and each reading.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/stats/distribution.h"

namespace zb::stats {

enum class Outcome {
    Answered,     // the answer type (command + 128), checksum sound
    ErrorReport,  // type 255 refusing this command, checksum sound
    BadChecksum,  // one of the two, its checksum failed
    NoAnswer,     // nothing within the timeout
};

struct Exchange {
    int command;
    double sentMs;  // end of the write
    Outcome outcome;
    double answerMs;  // last byte of the answer minus sentMs; NoAnswer: the timeout
    int errorCode;    // ErrorReport: the code ("Errore=("); otherwise 0
};

struct CommandStats {
    int command = 0;
    std::uint64_t sent = 0;
    std::uint64_t answered = 0;
    std::uint64_t errorReports = 0;
    std::map<int, std::uint64_t> errorCodes;  // code -> error reports
    std::uint64_t noAnswer = 0;
    std::uint64_t badChecksum = 0;
    std::uint64_t late = 0;       // its answer type, arriving while no exchange waited for it
    std::optional<Spread> times;  // of the answers (Answered only), in milliseconds
};

struct Verdict {
    bool holds = false;
    std::string text;    // one line, without a line end
    std::string detail;  // what it rests on: the part of the text in brackets
};

class ExchangeLog {
  public:
    explicit ExchangeLog(double timeoutMs) : timeoutMs_(timeoutMs) {}

    // A frame of `command` has left the port at `atMs`. An exchange still waiting ends without
    // an answer.
    void Sent(int command, double atMs);

    // A message the receive path decoded, whose last byte was read at `atMs`. Returns true when
    // it ended the exchange that waited (an answer, an error report, or one of them with a
    // failed checksum); anything else is counted by its type.
    bool Received(std::string_view message, double atMs);

    // Ends the exchange that waits when its timeout has passed by `nowMs`; true when it did.
    bool Expire(double nowMs);

    bool Waiting() const { return waiting_.has_value(); }
    // When the exchange that waits times out.
    double Deadline() const { return waiting_ ? waiting_->sentMs + timeoutMs_ : 0; }
    double TimeoutMs() const { return timeoutMs_; }

    const std::vector<Exchange>& Exchanges() const { return exchanges_; }
    // Exchanges ended with their answer (Answered), kept as they end: a count for a progress
    // line, without going over every exchange.
    std::uint64_t Answered() const { return answered_; }
    // One entry per command sent, in the order each was first sent.
    std::vector<CommandStats> PerCommand() const;
    // Messages that ended no exchange (passings, late answers...), by type.
    const std::map<int, std::uint64_t>& Others() const { return others_; }
    // Every message whose checksum failed, answer or not.
    std::uint64_t ChecksumFailures() const { return checksumFailures_; }

    // Holds when something was sent, every command got its answer with a sound checksum, no
    // message at all failed its checksum, and every command's 95th percentile is within the
    // timeout.
    Verdict Judge() const;

  private:
    struct Open {
        int command;
        double sentMs;
    };
    void End(Outcome outcome, double atMs, int errorCode);

    double timeoutMs_;
    std::optional<Open> waiting_;
    std::vector<Exchange> exchanges_;
    std::map<int, std::uint64_t> others_;
    std::map<int, std::uint64_t> late_;  // command -> answers nobody waited for
    std::uint64_t checksumFailures_ = 0;
    std::uint64_t answered_ = 0;
};

// Milliseconds as the reports write them: one decimal, "." in every locale.
std::string Ms(double ms);

}  // namespace zb::stats
