#include "protocol/port_settings.h"

#include <cctype>
#include <vector>

namespace zb {
namespace {

std::string Trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

bool AllDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

std::string PortSettings::NormalForm() const {
    return std::to_string(speed) + "," + std::string(1, parity) + "," + std::to_string(dataBits) +
           "," + stopBits;
}

std::optional<PortSettings> ParseSettings(std::string_view text, std::string* why) {
    auto fail = [why](const std::string& reason) -> std::optional<PortSettings> {
        if (why) *why = reason;
        return std::nullopt;
    };
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = text.find(',', start);
        fields.push_back(
            Trim(text.substr(start, comma == std::string_view::npos ? text.npos : comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    std::string quoted = "\"";
    quoted.append(text).append("\"");
    if (fields.size() != 4)
        return fail("impostazioni " + quoted +
                    " non valide: servono velocità, parità, bit di dati e bit di stop "
                    "separati da virgole (es. 9600,n,8,1)");

    PortSettings s;
    if (!AllDigits(fields[0]) || fields[0].size() > 9 || std::stol(fields[0]) <= 0)
        return fail("impostazioni " + quoted + " non valide: velocità \"" + fields[0] +
                    "\" (serve un numero intero positivo)");
    s.speed = std::stol(fields[0]);

    if (fields[1].size() != 1 ||
        std::string("eonms").find(static_cast<char>(
            std::tolower(static_cast<unsigned char>(fields[1][0])))) == std::string::npos)
        return fail("impostazioni " + quoted + " non valide: parità \"" + fields[1] +
                    "\" (ammesse E, O, N, M, S)");
    s.parity = static_cast<char>(std::tolower(static_cast<unsigned char>(fields[1][0])));

    if (fields[2].size() != 1 || fields[2][0] < '4' || fields[2][0] > '8')
        return fail("impostazioni " + quoted + " non valide: bit di dati \"" + fields[2] +
                    "\" (ammessi da 4 a 8)");
    s.dataBits = fields[2][0] - '0';

    if (fields[3] != "1" && fields[3] != "1.5" && fields[3] != "2")
        return fail("impostazioni " + quoted + " non valide: bit di stop \"" + fields[3] +
                    "\" (ammessi 1, 1.5, 2)");
    s.stopBits = fields[3];
    return s;
}

}  // namespace zb
