#pragma once

#include <cstdio>
#include <sstream>
#include <string>

namespace zb::test {

// "00 01 0D" <-> bytes; keeps known-answer tables readable.
inline std::string Bytes(const std::string& hex) {
    std::istringstream in(hex);
    std::string out, pair;
    while (in >> pair) out += static_cast<char>(std::stoi(pair, nullptr, 16));
    return out;
}

inline std::string Hex(const std::string& bytes) {
    std::string out;
    for (unsigned char b : bytes) {
        char buffer[4];
        std::snprintf(buffer, sizeof buffer, "%s%02X", out.empty() ? "" : " ", b);
        out += buffer;
    }
    return out;
}

}  // namespace zb::test
