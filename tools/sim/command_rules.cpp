#include "tools/sim/command_rules.h"

#include <algorithm>

#include "protocol/codec.h"

namespace zb::sim {
namespace {

bool InRule(const ParameterRule& rule, long value) {
    if (!rule.allowed.empty())
        return std::find(rule.allowed.begin(), rule.allowed.end(), value) != rule.allowed.end();
    return (value >= rule.min && value <= rule.max) || (rule.zeroTurnsOff && value == 0);
}

}  // namespace

bool ChecksumSound(std::string_view frame) {
    if (frame.size() < kHeadAndTail) return false;
    std::string_view body = frame.substr(0, frame.size() - 6);
    return BytesValue(frame.substr(frame.size() - 6, 4)) == CalcolaCheckSum(body);
}

std::vector<long> ParameterValues(std::string_view frame, const ParameterRules& rules) {
    std::vector<long> values;
    std::size_t at = 3;
    for (const ParameterRule& p : rules) {
        if (frame.size() < 6 || at + p.width > frame.size() - 6) break;
        values.push_back(static_cast<long>(BytesValue(frame.substr(at, p.width))));
        at += p.width;
    }
    return values;
}

FrameVerdict CheckFrame(std::string_view frame, const ParameterRules* rules) {
    if (frame.size() < kHeadAndTail || frame.substr(frame.size() - 2) != "\r\n")
        return {kBadLength, 0};
    if (!ChecksumSound(frame)) return {kBadChecksum, 0};
    if (!rules) return {kUnknownType, 0};

    std::size_t given = frame.size() - kHeadAndTail;
    std::size_t needed = 0;
    for (std::size_t i = 0; i < rules->size(); ++i) {
        // The frame stops exactly where a parameter should begin: that one is missing.
        if (given == needed) return {kMissingParameter, static_cast<int>(i + 1)};
        needed += (*rules)[i].width;
    }
    if (given != needed) return {kBadLength, 0};

    std::vector<long> values = ParameterValues(frame, *rules);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!InRule((*rules)[i], values[i])) return {kOutOfRange, static_cast<int>(i + 1)};
    }
    return {};
}

}  // namespace zb::sim
