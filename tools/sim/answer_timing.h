#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace zb::sim {

// A decoder slow or forgetful in answering. Every answer (types 129 and above, the error report
// included) waits a delay drawn evenly from delayMs - jitterMs to delayMs + jitterMs, and is left
// out with the chance `loss`. Passings are not answers: they keep their own pace.
struct AnswerTiming {
    int delayMs = 0;
    int jitterMs = 0;
    double loss = 0;
};

inline constexpr int kLongestAnswerDelayMs = 60000;

// "MS" or "MS:JITTER", whole milliseconds, JITTER at most MS (so the middle of the delays stays
// at MS) and MS at most kLongestAnswerDelayMs. Sets `error` and returns false otherwise.
bool ParseAnswerDelay(std::string_view text, AnswerTiming& timing, std::string& error);

// A chance 0..1 written with "." in every locale. Sets `error` and returns false otherwise.
bool ParseAnswerLoss(std::string_view text, AnswerTiming& timing, std::string& error);

// Holds what the decoder says until it is due, in the order it was said.
class AnswerHold {
  public:
    AnswerHold(AnswerTiming timing, std::uint32_t seed);

    // The messages the decoder says at `nowMs` (the answers of one reading, and the passings
    // some commands send with their answer). Answers are drawn for loss and delay; a message
    // never overtakes the one said before it.
    void Take(const std::vector<std::string>& messages, std::int64_t nowMs);

    // The messages due by `nowMs`, taken out, in order.
    std::vector<std::string> Due(std::int64_t nowMs);

    // Milliseconds until the next message falls due (0 when one is due); -1 when none waits.
    std::int64_t MsUntilNext(std::int64_t nowMs) const;

    // Forgets what waits: it was said to a line that is gone.
    void Drop() { held_.clear(); }

    // Answers left out so far.
    std::uint64_t LeftOut() const { return leftOut_; }

  private:
    struct Held {
        std::int64_t dueMs;
        std::string message;
    };
    AnswerTiming timing_;
    std::mt19937 random_;
    std::deque<Held> held_;
    std::uint64_t leftOut_ = 0;
};

}  // namespace zb::sim
