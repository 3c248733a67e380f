#pragma once

// What a monitor run saw, per transponder and per message type, in one small record each: the
// messages themselves are never kept, so the memory stays the same however long it runs.

#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tools/stats/distribution.h"

namespace zb::stats {

// One transponder (its "TXT=(" code): passings are the messages of types 80, 84 and 90 that
// carry it, readings those of type 83; only messages with a sound checksum count there.
struct TransponderRecord {
    std::uint32_t code = 0;
    std::uint64_t passings = 0;
    std::uint64_t readings = 0;
    std::int64_t firstSeenMs = 0;  // reception of its first and last sound message
    std::int64_t lastSeenMs = 0;
    Range redundancies;  // "Rind=(" of each passing
    int battery = -1;    // "Bat=(" of its last passing; -1: none yet
    Range speed;         // "Vel=(" of each passing of type 90
    // Messages that failed their checksum while carrying this code. A code that no sound
    // message carried is not trusted: such failures count only under their type.
    std::uint64_t checksumFailures = 0;
};

struct TypeCount {
    int type = 0;
    std::uint64_t messages = 0;
    std::uint64_t checksumFailures = 0;
};

class TransponderSummary {
  public:
    // A message the receive path decoded, received at `receivedMs` (any clock, milliseconds).
    void Add(std::string_view message, std::int64_t receivedMs);

    // Ordered by code.
    std::vector<TransponderRecord> Transponders() const;
    // The types seen, in ascending order.
    std::vector<TypeCount> Types() const;
    std::uint64_t Messages() const { return messages_; }

  private:
    std::unordered_map<std::uint32_t, TransponderRecord> transponders_;
    std::array<TypeCount, 256> types_{};
    std::uint64_t messages_ = 0;
};

// The transponders that read poorly: mean redundancies below half the middle value of the
// field's means. Needs three transponders with passings to have a field to compare with.
std::vector<std::uint32_t> WeakTransponders(const std::vector<TransponderRecord>& records);

}  // namespace zb::stats
