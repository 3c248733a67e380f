#include "tools/stats/distribution.h"

#include <algorithm>
#include <cmath>

namespace zb::stats {

std::optional<Spread> SpreadOf(std::vector<double> values) {
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    Spread spread;
    spread.min = values.front();
    spread.max = values.back();
    spread.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    // Nearest rank: the smallest value with at least 95 % of the values at or below it.
    auto rank = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(n)));
    spread.p95 = values[std::max<std::size_t>(rank, 1) - 1];
    return spread;
}

void Range::Add(std::uint32_t value) {
    ++count_;
    sum_ += value;
    min_ = std::min(min_, value);
    max_ = std::max(max_, value);
}

}  // namespace zb::stats
