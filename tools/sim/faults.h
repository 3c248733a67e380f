#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace zb::sim {

// Line faults the simulator can put on what it sends.
enum class FaultKind {
    Split,        // a message reaches the reader in two readings, cut at a random point
    LineEnd,      // CR LF inside a field value (checksum still sound)
    Noise,        // a few stray bytes before a message
    UnknownType,  // an extra message of the unrecognised type 180
    BadChecksum,  // a message whose checksum field is off
    DroppedByte,  // one byte of a message lost on the line
};

struct FaultRate {
    FaultKind kind;
    double rate;  // chance per message, 0..1
};

// The names used on the command line, in the order of FaultKind.
const std::vector<std::string>& FaultNames();
const char* FaultName(FaultKind kind);

// "split,noise:0.2,drop:0.01" or "all" / "all:0.05": comma-separated names, each with an
// optional chance per message (default 0.05). Returns nothing and sets `error` when the list
// names an unknown fault or a chance outside 0..1.
std::optional<std::vector<FaultRate>> ParseFaults(std::string_view list, std::string& error);

// One write on the line, and the pause before the next one (so that the reader sees two
// separate readings).
struct Chunk {
    std::string bytes;
    int pauseAfterMs = 0;
};

class FaultInjector {
  public:
    FaultInjector(std::vector<FaultRate> entries, std::uint32_t seed);

    // The next message gets this fault, whatever the chances.
    void ForceNext(FaultKind kind) { forced_.push_back(kind); }

    // Turns the messages to send into the writes that carry them. Without a split the messages
    // go out in one write.
    std::vector<Chunk> Apply(const std::vector<std::string>& messages);

    std::uint64_t Injected() const { return injected_; }

    // Long enough for a reader that waits for data to see two readings; the console, which
    // polls every 100 ms, sees the cut in about half of the cases.
    static constexpr int kSplitPauseMs = 50;

  private:
    bool Chance(double rate);
    std::size_t Draw(std::size_t min, std::size_t max);
    void Inject(FaultKind kind, std::string& message, std::string& before);
    std::vector<FaultKind> FaultsFor();

    std::vector<FaultRate> rates_;
    std::mt19937 random_;
    std::deque<FaultKind> forced_;
    std::uint64_t injected_ = 0;
};

}  // namespace zb::sim
