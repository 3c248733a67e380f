#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zb {

// The four fields of a port's settings text: "speed,parity,data bits,stop bits".
struct PortSettings {
    long speed = 9600;
    char parity = 'n';           // e, o, n, m, s
    int dataBits = 8;            // 4 .. 8
    std::string stopBits = "1";  // "1", "1.5", "2"

    // 9600,n,8,1 and 1.5 with a point.
    std::string NormalForm() const;
    friend bool operator==(const PortSettings&, const PortSettings&) = default;
};

// Parses a settings text (parity in either case, blanks around fields allowed). On failure
// returns nothing and, when `why` is given, puts an Italian explanation in it.
std::optional<PortSettings> ParseSettings(std::string_view text, std::string* why = nullptr);

}  // namespace zb
