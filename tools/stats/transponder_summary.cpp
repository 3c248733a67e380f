#include "tools/stats/transponder_summary.h"

#include <algorithm>
#include <optional>

#include "receiver/decoded_line.h"
#include "tools/stats/message_fields.h"

namespace zb::stats {
namespace {

constexpr std::size_t kFieldForComparison = 3;

bool IsPassing(int type) {
    return type == 80 || type == 84 || type == 90;
}

}  // namespace

void TransponderSummary::Add(std::string_view message, std::int64_t receivedMs) {
    const int type = MessageType(message);
    if (type < 0) return;
    const bool sound = ChecksumSound(message);
    ++messages_;
    TypeCount& count = types_[static_cast<std::size_t>(type)];
    count.type = type;
    ++count.messages;
    if (!sound) ++count.checksumFailures;

    if (!IsPassing(type) && type != 83) return;
    std::optional<std::uint32_t> code = FieldValue(message, "TXT=(");
    if (!code) return;
    if (!sound) {
        auto known = transponders_.find(*code);
        if (known != transponders_.end()) ++known->second.checksumFailures;
        return;
    }
    auto [it, added] = transponders_.try_emplace(*code);
    TransponderRecord& r = it->second;
    if (added) {
        r.code = *code;
        r.firstSeenMs = receivedMs;
    }
    r.lastSeenMs = receivedMs;
    if (type == 83) {
        ++r.readings;
        return;
    }
    ++r.passings;
    if (auto rind = FieldValue(message, "Rind=(")) r.redundancies.Add(*rind);
    if (auto bat = FieldValue(message, "Bat=(")) r.battery = static_cast<int>(*bat);
    if (auto vel = FieldValue(message, "Vel=(")) r.speed.Add(*vel);
}

std::vector<TransponderRecord> TransponderSummary::Transponders() const {
    std::vector<TransponderRecord> records;
    records.reserve(transponders_.size());
    for (const auto& entry : transponders_) records.push_back(entry.second);
    std::sort(records.begin(), records.end(),
              [](const auto& a, const auto& b) { return a.code < b.code; });
    return records;
}

std::vector<TypeCount> TransponderSummary::Types() const {
    std::vector<TypeCount> seen;
    for (const TypeCount& t : types_)
        if (t.messages > 0) seen.push_back(t);
    return seen;
}

std::vector<std::uint32_t> WeakTransponders(const std::vector<TransponderRecord>& records) {
    std::vector<double> means;
    for (const TransponderRecord& r : records)
        if (r.redundancies.Count() > 0) means.push_back(r.redundancies.Mean());
    if (means.size() < kFieldForComparison) return {};
    std::optional<Spread> field = SpreadOf(means);
    std::vector<std::uint32_t> weak;
    for (const TransponderRecord& r : records)
        if (r.redundancies.Count() > 0 && r.redundancies.Mean() < field->median / 2)
            weak.push_back(r.code);
    return weak;
}

}  // namespace zb::stats
