#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace zb::sim {

// Error codes of the refusal report (type 255).
enum ErrorCode : int {
    kBadChecksum = 1,
    kUnknownType = 2,
    kBadLength = 3,
    kMissingParameter = 4,
    kOutOfRange = 5,
};

inline constexpr std::size_t kHeadAndTail = 9;  // start, command, decoder, checksum (4), CR, LF

// One parameter of a command as the decoder reads it: its width in bytes and the values it
// takes, either a closed range or a short list of allowed values.
struct ParameterRule {
    int width;
    long min;
    long max;
    std::vector<long> allowed{};  // when not empty, only these values
    bool zeroTurnsOff = false;    // 0 is accepted besides the range
};

inline ParameterRule Range(int width, long min, long max) {
    return {width, min, max};
}
inline ParameterRule OneOf(std::vector<long> values) {
    return {1, 0, 255, std::move(values)};
}
// A range whose 0 means "switched off" ("0 beep disabilitato", "0=disattiva fotocellula").
inline ParameterRule RangeOrOff(int width, long min, long max) {
    return {width, min, max, {}, true};
}

using ParameterRules = std::vector<ParameterRule>;

// The outcome of checking a received frame.
struct FrameVerdict {
    int error = 0;      // 0: sound, otherwise an ErrorCode
    int parameter = 0;  // the parameter the error refers to, counted from 1; 0: none
};

// Checks a whole frame (0x00, command, decoder, parameters, halved-sum checksum, CR LF): length,
// checksum, known command (`rules` is nullptr for an unknown one), parameter count, values. The
// decoder number is not looked at.
FrameVerdict CheckFrame(std::string_view frame, const ParameterRules* rules);

// True when the frame's checksum field holds the halved sum of the bytes before it.
bool ChecksumSound(std::string_view frame);

// The parameter values of a sound frame, one per rule of its command.
std::vector<long> ParameterValues(std::string_view frame, const ParameterRules& rules);

}  // namespace zb::sim
