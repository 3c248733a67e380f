#include "tools/stats/exchange_stats.h"

#include <algorithm>
#include <charconv>

#include "receiver/decoded_line.h"
#include "tools/stats/message_fields.h"

namespace zb::stats {
namespace {

constexpr int kAnswerOffset = 128;
constexpr int kErrorReport = 255;

std::string Count(std::uint64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A setting the operator gave, written as given: 2000, not 2000.0.
std::string Whole(double value) {
    char digits[32];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, end);
}

}  // namespace

std::string Ms(double ms) {
    char digits[32];
    auto end = std::to_chars(digits, digits + sizeof digits, ms, std::chars_format::fixed, 1).ptr;
    return std::string(digits, end);
}

void ExchangeLog::Sent(int command, double atMs) {
    if (waiting_) End(Outcome::NoAnswer, waiting_->sentMs + timeoutMs_, 0);
    waiting_ = Open{command, atMs};
}

void ExchangeLog::End(Outcome outcome, double atMs, int errorCode) {
    const double taken = outcome == Outcome::NoAnswer ? timeoutMs_ : atMs - waiting_->sentMs;
    exchanges_.push_back({waiting_->command, waiting_->sentMs, outcome, taken, errorCode});
    if (outcome == Outcome::Answered) ++answered_;
    waiting_.reset();
}

bool ExchangeLog::Received(std::string_view message, double atMs) {
    const int type = MessageType(message);
    const bool sound = ChecksumSound(message);
    if (!sound) ++checksumFailures_;
    if (waiting_ && atMs - waiting_->sentMs > timeoutMs_) Expire(atMs);
    const bool answer = waiting_ && type == waiting_->command + kAnswerOffset;
    const bool refusal =
        waiting_ && type == kErrorReport &&
        FieldValue(message, "MSG orig=(") == std::optional<std::uint32_t>(waiting_->command);
    if (answer || (refusal && !sound)) {
        End(sound ? Outcome::Answered : Outcome::BadChecksum, atMs, 0);
        return true;
    }
    if (refusal) {
        End(Outcome::ErrorReport, atMs,
            static_cast<int>(FieldValue(message, "Errore=(").value_or(0)));
        return true;
    }
    ++others_[type];
    if (type > kAnswerOffset && type != kErrorReport) ++late_[type - kAnswerOffset];
    return false;
}

bool ExchangeLog::Expire(double nowMs) {
    if (!waiting_ || nowMs - waiting_->sentMs < timeoutMs_) return false;
    End(Outcome::NoAnswer, nowMs, 0);
    return true;
}

std::vector<CommandStats> ExchangeLog::PerCommand() const {
    std::vector<CommandStats> stats;
    std::map<int, std::vector<double>> times;
    for (const Exchange& e : exchanges_) {
        auto it = std::find_if(stats.begin(), stats.end(),
                               [&e](const CommandStats& s) { return s.command == e.command; });
        if (it == stats.end()) {
            stats.push_back({});
            it = stats.end() - 1;
            it->command = e.command;
        }
        CommandStats& s = *it;
        ++s.sent;
        switch (e.outcome) {
            case Outcome::Answered:
                ++s.answered;
                times[e.command].push_back(e.answerMs);
                break;
            case Outcome::ErrorReport:
                ++s.errorReports;
                ++s.errorCodes[e.errorCode];
                break;
            case Outcome::BadChecksum:
                ++s.badChecksum;
                break;
            case Outcome::NoAnswer:
                ++s.noAnswer;
                break;
        }
    }
    for (CommandStats& s : stats) {
        s.times = SpreadOf(times[s.command]);
        auto late = late_.find(s.command);
        if (late != late_.end()) s.late = late->second;
    }
    return stats;
}

Verdict ExchangeLog::Judge() const {
    std::uint64_t sent = 0, answered = 0, errors = 0, missing = 0, badAnswers = 0;
    double worstP95 = 0;
    for (const CommandStats& s : PerCommand()) {
        sent += s.sent;
        answered += s.answered;
        errors += s.errorReports;
        missing += s.noAnswer;
        badAnswers += s.badChecksum;
        if (s.times) worstP95 = std::max(worstP95, s.times->p95);
    }
    Verdict verdict;
    if (sent == 0) {
        verdict.text = "verdict: does not hold: nothing was sent";
        return verdict;
    }
    const bool slow = worstP95 > timeoutMs_;
    verdict.holds = answered == sent && checksumFailures_ == 0 && !slow;
    std::string what = std::to_string(answered) + " of " + std::to_string(sent) + " answered";
    if (missing) what += ", " + Count(missing, "without an answer", "without an answer");
    if (errors) what += ", " + Count(errors, "error report", "error reports");
    if (badAnswers)
        what +=
            ", " + Count(badAnswers, "answer with a bad checksum", "answers with a bad checksum");
    what +=
        checksumFailures_ == 0
            ? std::string(", no checksum failure")
            : ", " + Count(checksumFailures_, "checksum failure", "checksum failures") + " in all";
    if (answered > 0)
        what += ", 95th percentile " + Ms(worstP95) + " ms " + (slow ? "beyond" : "within") +
                " the " + Whole(timeoutMs_) + " ms timeout";
    verdict.detail = what;
    verdict.text =
        std::string("verdict: ") + (verdict.holds ? "holds" : "does not hold") + " (" + what + ")";
    return verdict;
}

}  // namespace zb::stats
