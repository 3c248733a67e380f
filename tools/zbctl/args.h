#pragma once

// What every zbctl subcommand reads its arguments with: whole numbers, a moment, the usage
// failure, and the stop signals of the long-running ones.

#include <QDateTime>
#include <atomic>
#include <optional>
#include <string>

namespace zbctl {

// Exit status of wrong usage or input.
inline constexpr int kUsageStatus = 2;

// The text as a whole number from `min` to `max`: leading blanks, an optional sign and decimal
// digits, nothing after them. nullopt for anything else.
std::optional<long long> ReadWhole(const std::string& text, long long min, long long max);

// A local date and time written as 2026-12-11T18:44:25; nullopt when the text is none.
std::optional<QDateTime> ReadMoment(const std::string& text);

// Prints "zbctl SUBCOMMAND: WHY" on the error output; returns kUsageStatus.
int Fail(const std::string& subcommand, const std::string& why);

// From now on Ctrl-C (SIGINT) and SIGTERM only raise the flag returned, so a running loop can end
// at its next turn and leave the device as it found it.
const std::atomic<bool>& StopOnInterrupt();

}  // namespace zbctl
