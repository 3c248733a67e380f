#pragma once

#include <cstdio>
#include <sstream>
#include <string>

#include "protocol/text.h"

namespace zb::test {

// "00 01 0D" <-> bytes; keeps known-answer tables readable.
inline std::string Bytes(const std::string& hex) {
    std::istringstream in(hex);
    std::string out, pair;
    while (in >> pair) out += static_cast<char>(std::stoi(pair, nullptr, 16));
    return out;
}

inline std::string Hex(const std::string& bytes) {
    return HexBytes(bytes);
}

}  // namespace zb::test
