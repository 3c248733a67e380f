#include "tools/sim/command_rules.h"

#include <algorithm>

#include "protocol/codec.h"

namespace zb::sim {
namespace {

constexpr std::size_t kHeadAndTail = 9;  // start, command, decoder, checksum (4), CR, LF

ParameterRule Range(int width, long min, long max) {
    return {width, min, max};
}
ParameterRule OneOf(std::vector<long> values) {
    return {1, 0, 255, std::move(values)};
}
// A range whose 0 means "switched off" ("0 beep disabilitato", "0=disattiva fotocellula").
ParameterRule RangeOrOff(int width, long min, long max) {
    return {width, min, max, {}, true};
}

// What the decoder accepts: the ranges its operator is told in the console's prompts.
const std::vector<CommandRule>& Rules() {
    static const std::vector<CommandRule> rules = {
        {1, {}},
        {2, {}},
        {3,
         {Range(1, 0, 99), Range(1, 1, 12), Range(1, 1, 31), Range(1, 0, 6), Range(1, 0, 23),
          Range(1, 0, 59), Range(1, 0, 59)}},
        {4, {Range(2, 1220, 5100), RangeOrOff(2, 10, 1000), Range(2, 10, 2000)}},
        {5, {}},
        {6, {Range(1, 1, 250)}},
        {7, {}},
        {8, {}},
        {9, {}},
        {10, {Range(4, 0, 0xFFFFFFFFL), Range(2, 0, 0xFFFF), OneOf({0, 1})}},
        {11, {}},
        {12, {}},
        {13, {Range(1, 0, 10)}},
        {14, {Range(2, 0, 2000)}},
        {15, {Range(2, 0, 2000)}},
        {16, {OneOf({0, 1})}},
        {17, {}},
        {18, {RangeOrOff(2, 10, 1000), Range(2, 100, 3000), OneOf({0, 1}), OneOf({1, 2})}},
        {19, {Range(2, 0, 1)}},
        {50, {}},
        {51, {OneOf({0, 99})}},
        {52, {}},
        {53, {OneOf({0, 1}), Range(1, 1, 5)}},
        {54, {}},
        {55, {}},
        {98, {Range(4, 0, 0xFFFFFFFFL)}},
        {99, {OneOf({0, 50})}},
    };
    return rules;
}

bool InRule(const ParameterRule& rule, long value) {
    if (!rule.allowed.empty())
        return std::find(rule.allowed.begin(), rule.allowed.end(), value) != rule.allowed.end();
    return (value >= rule.min && value <= rule.max) || (rule.zeroTurnsOff && value == 0);
}

}  // namespace

const CommandRule* FindCommandRule(int command) {
    for (const CommandRule& rule : Rules())
        if (rule.command == command) return &rule;
    return nullptr;
}

bool ChecksumSound(std::string_view frame) {
    if (frame.size() < kHeadAndTail) return false;
    std::string_view body = frame.substr(0, frame.size() - 6);
    return BytesValue(frame.substr(frame.size() - 6, 4)) == CalcolaCheckSum(body);
}

std::vector<long> ParameterValues(std::string_view frame) {
    std::vector<long> values;
    const CommandRule* rule =
        frame.size() > 2 ? FindCommandRule(static_cast<unsigned char>(frame[1])) : nullptr;
    if (!rule) return values;
    std::size_t at = 3;
    for (const ParameterRule& p : rule->parameters) {
        if (at + p.width > frame.size() - 6) break;
        values.push_back(static_cast<long>(BytesValue(frame.substr(at, p.width))));
        at += p.width;
    }
    return values;
}

FrameVerdict CheckFrame(std::string_view frame) {
    if (frame.size() < kHeadAndTail || frame.substr(frame.size() - 2) != "\r\n")
        return {kBadLength, 0};
    if (!ChecksumSound(frame)) return {kBadChecksum, 0};
    const CommandRule* rule = FindCommandRule(static_cast<unsigned char>(frame[1]));
    if (!rule) return {kUnknownType, 0};

    std::size_t given = frame.size() - kHeadAndTail;
    std::size_t needed = 0;
    for (std::size_t i = 0; i < rule->parameters.size(); ++i) {
        // The frame stops exactly where a parameter should begin: that one is missing.
        if (given == needed) return {kMissingParameter, static_cast<int>(i + 1)};
        needed += rule->parameters[i].width;
    }
    if (given != needed) return {kBadLength, 0};

    std::vector<long> values = ParameterValues(frame);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!InRule(rule->parameters[i], values[i])) return {kOutOfRange, static_cast<int>(i + 1)};
    }
    return {};
}

}  // namespace zb::sim
