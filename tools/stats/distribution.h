#pragma once

// Spreads of measured values.

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace zb::stats {

struct Spread {
    double min = 0;
    double median = 0;  // the middle value; the mean of the two middle ones for an even count
    double p95 = 0;     // the 95th percentile, nearest rank: a value that was really measured
    double max = 0;
};

// The spread of `values`; nothing for none.
std::optional<Spread> SpreadOf(std::vector<double> values);

// Smallest, mean and largest of whole values added one by one, kept in a few numbers whatever
// their count.
class Range {
  public:
    void Add(std::uint32_t value);
    std::uint64_t Count() const { return count_; }
    std::uint32_t Min() const { return min_; }
    std::uint32_t Max() const { return max_; }
    double Mean() const {
        return count_ ? static_cast<double>(sum_) / static_cast<double>(count_) : 0;
    }

  private:
    std::uint64_t count_ = 0;
    std::uint64_t sum_ = 0;
    std::uint32_t min_ = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t max_ = 0;
};

}  // namespace zb::stats
