#include "tools/sim/answer_timing.h"

#include <algorithm>
#include <charconv>

#include "protocol/numbers.h"

namespace zb::sim {
namespace {

constexpr unsigned char kFirstAnswerType = 129;

bool ReadMs(std::string_view text, int& ms) {
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, ms);
    return !text.empty() && error == std::errc{} && at == end && ms >= 0 &&
           ms <= kLongestAnswerDelayMs;
}

bool IsAnswer(const std::string& message) {
    return message.size() > 1 && static_cast<unsigned char>(message[1]) >= kFirstAnswerType;
}

}  // namespace

bool ParseAnswerDelay(std::string_view text, AnswerTiming& timing, std::string& error) {
    std::size_t colon = text.find(':');
    int delay = 0;
    int jitter = 0;
    bool read = ReadMs(text.substr(0, colon), delay) &&
                (colon == std::string_view::npos || ReadMs(text.substr(colon + 1), jitter));
    if (!read || jitter > delay) {
        error = "answer delay \"" + std::string(text) +
                "\": MS or MS:JITTER, whole milliseconds, JITTER at most MS, MS at most " +
                std::to_string(kLongestAnswerDelayMs);
        return false;
    }
    timing.delayMs = delay;
    timing.jitterMs = jitter;
    return true;
}

bool ParseAnswerLoss(std::string_view text, AnswerTiming& timing, std::string& error) {
    double chance = ReadNumber(text, {".", ""}).value_or(-1);
    if (!(chance >= 0 && chance <= 1)) {
        error = "answer loss \"" + std::string(text) + "\": a chance 0..1, such as 0.1";
        return false;
    }
    timing.loss = chance;
    return true;
}

AnswerHold::AnswerHold(AnswerTiming timing, std::uint32_t seed)
    : timing_(timing), random_(seed ^ 0xA45Eu) {}

void AnswerHold::Take(const std::vector<std::string>& messages, std::int64_t nowMs) {
    for (const std::string& message : messages) {
        std::int64_t due = nowMs;
        if (IsAnswer(message)) {
            if (timing_.loss > 0 &&
                std::uniform_real_distribution<double>(0, 1)(random_) < timing_.loss) {
                ++leftOut_;
                continue;
            }
            int delay = timing_.delayMs;
            if (timing_.jitterMs > 0)
                delay =
                    std::uniform_int_distribution<int>(timing_.delayMs - timing_.jitterMs,
                                                       timing_.delayMs + timing_.jitterMs)(random_);
            due += delay;
        }
        if (!held_.empty()) due = std::max(due, held_.back().dueMs);
        held_.push_back({due, message});
    }
}

std::vector<std::string> AnswerHold::Due(std::int64_t nowMs) {
    std::vector<std::string> due;
    while (!held_.empty() && held_.front().dueMs <= nowMs) {
        due.push_back(std::move(held_.front().message));
        held_.pop_front();
    }
    return due;
}

std::int64_t AnswerHold::MsUntilNext(std::int64_t nowMs) const {
    if (held_.empty()) return -1;
    return std::max<std::int64_t>(0, held_.front().dueMs - nowMs);
}

}  // namespace zb::sim
