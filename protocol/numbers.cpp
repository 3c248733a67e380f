#include "protocol/numbers.h"

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace zb {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

// Reads "&H"/"&O" digits starting at `pos` (just after the prefix). Returns the value and
// moves `pos` past the digits it used.
double ReadRadixDigits(std::string_view s, std::size_t& pos, int radix) {
    double value = 0;
    while (pos < s.size() && DigitValue(s[pos]) < radix) {
        value = value * radix + DigitValue(s[pos]);
        ++pos;
    }
    return value;
}

bool StartsWithRadixPrefix(std::string_view s, std::size_t pos, int& radix) {
    if (pos + 1 >= s.size() || s[pos] != '&') return false;
    char p = s[pos + 1];
    if (p == 'h' || p == 'H') {
        radix = 16;
        return true;
    }
    if (p == 'o' || p == 'O') {
        radix = 8;
        return true;
    }
    return false;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// An exponent ("E"/"D", optional sign, digits) at `pos`, in the "C" form strtod reads. Returns
// the empty text, leaving `pos` alone, when there is none.
std::string ReadExponent(std::string_view s, std::size_t& pos) {
    if (pos >= s.size() || (s[pos] != 'e' && s[pos] != 'E' && s[pos] != 'd' && s[pos] != 'D'))
        return {};
    std::size_t e = pos + 1;
    std::string exponent = "e";
    if (e < s.size() && (s[e] == '+' || s[e] == '-')) exponent += s[e++];
    const std::size_t firstDigit = e;
    while (e < s.size() && IsDigit(s[e])) exponent += s[e++];
    if (e == firstDigit) return {};
    pos = e;
    return exponent;
}

}  // namespace

std::optional<double> ReadNumber(std::string_view text, const NumberFormat& format) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    std::string_view s = text.substr(begin, end - begin);
    if (s.empty()) return std::nullopt;

    int radix = 0;
    if (StartsWithRadixPrefix(s, 0, radix)) {
        std::size_t pos = 2;
        if (pos == s.size()) return std::nullopt;
        double value = ReadRadixDigits(s, pos, radix);
        if (pos != s.size() || !std::isfinite(value)) return std::nullopt;
        return value;
    }

    // Rebuild the number in the "C" form that strtod reads, checking the shape on the way.
    std::string plain;
    std::size_t pos = 0;
    if (s[pos] == '+' || s[pos] == '-') plain += s[pos++];
    bool digits = false;
    bool decimalSeen = false;
    while (pos < s.size()) {
        if (IsDigit(s[pos])) {
            plain += s[pos++];
            digits = true;
        } else if (!decimalSeen && !format.decimal.empty() &&
                   s.substr(pos, format.decimal.size()) == format.decimal) {
            plain += '.';
            pos += format.decimal.size();
            decimalSeen = true;
        } else if (!decimalSeen && digits && !format.group.empty() &&
                   s.substr(pos, format.group.size()) == format.group &&
                   pos + format.group.size() < s.size() && IsDigit(s[pos + format.group.size()])) {
            pos += format.group.size();  // group separators only between digits of the whole part
        } else {
            break;
        }
    }
    if (!digits) return std::nullopt;
    plain += ReadExponent(s, pos);
    if (pos != s.size()) return std::nullopt;
    double value = std::strtod(plain.c_str(), nullptr);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

double LeadingNumber(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n') s += c;
    }
    std::size_t pos = 0;
    int radix = 0;
    if (StartsWithRadixPrefix(s, 0, radix)) {
        pos = 2;
        return ReadRadixDigits(s, pos, radix);
    }
    std::string plain;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) plain += s[pos++];
    bool digits = false;
    bool point = false;
    while (pos < s.size()) {
        if (IsDigit(s[pos])) {
            digits = true;
            plain += s[pos++];
        } else if (s[pos] == '.' && !point) {
            point = true;
            plain += s[pos++];
        } else {
            break;
        }
    }
    if (!digits) return 0;
    plain += ReadExponent(s, pos);
    return std::strtod(plain.c_str(), nullptr);
}

double RoundHalfEven(double value) {
    // The default floating-point environment rounds to nearest, ties to even.
    return std::nearbyint(value);
}

}  // namespace zb
