#pragma once

#include <string>
#include <vector>

#include "protocol/codec.h"
#include "protocol/frame.h"
#include "tests/support/hex.h"

namespace zb::sim::test {

using zb::test::Bytes;
using zb::test::Hex;

// A frame as the console builds it: head, parameters, halved-sum checksum, CR LF.
inline std::string Frame(int command, int decoder, const std::string& parametersHex = "") {
    return BuildFrame(command, Byte(decoder), zb::test::Bytes(parametersHex));
}

inline int Type(const std::string& message) {
    return static_cast<unsigned char>(message.at(1));
}
inline int At(const std::string& message, std::size_t position1) {
    return static_cast<unsigned char>(message.at(position1 - 1));
}

// A message from the decoder is sound when its checksum field holds the plain sum.
inline bool PlainSumSound(const std::string& m) {
    if (m.size() < 9 || m.substr(m.size() - 2) != "\r\n") return false;
    return BytesValue(m.substr(m.size() - 6, 4)) ==
           static_cast<double>(ByteSum(m.substr(0, m.size() - 6)));
}

inline double Field(const std::string& m, std::size_t from1, std::size_t width) {
    return BytesValue(m.substr(from1 - 1, width));
}

}  // namespace zb::sim::test
