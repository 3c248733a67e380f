#pragma once

#include <string>

namespace zb {

// The user's number separators (UTF-8), handed to the core as values: the core never reads a
// global locale.
struct NumberFormat {
    std::string decimal = ".";
    std::string group = ",";
};

}  // namespace zb
