#include "protocol/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace zb {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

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

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool StartsWith(std::string_view s, std::size_t pos, std::string_view part) {
    return !part.empty() && s.substr(pos, part.size()) == part;
}

// A decimal number at the front of a text, rewritten in the one form std::from_chars reads
// ("-123.45e6"), so that no separator of the process locale is ever involved.
struct Decimal {
    std::string plain;
    std::size_t end = 0;  // where the number stops in the text
    bool digits = false;  // false: no number there
    // Decimal exponent of the leading significant digit, near enough to tell an overflow from an
    // underflow when from_chars reports a value out of range.
    long scale = 0;
};

constexpr long kExponentCap = 1'000'000;  // far beyond any double; keeps the sums small

// An exponent ("E"/"D", optional sign, digits) at `pos`, appended to `d`; nothing when there is
// none.
void WalkExponent(std::string_view s, std::size_t pos, Decimal& d) {
    if (pos >= s.size() || (s[pos] != 'e' && s[pos] != 'E' && s[pos] != 'd' && s[pos] != 'D'))
        return;
    std::size_t e = pos + 1;
    std::string exponent = "e";
    bool negative = false;
    if (e < s.size() && (s[e] == '+' || s[e] == '-')) {
        negative = s[e] == '-';
        exponent += s[e++];
    }
    long value = 0;
    const std::size_t firstDigit = e;
    for (; e < s.size() && IsDigit(s[e]); ++e) {
        exponent += s[e];
        value = std::min(value * 10 + (s[e] - '0'), kExponentCap);
    }
    if (e == firstDigit) return;
    d.plain += exponent;
    d.scale += negative ? -value : value;
    d.end = e;
}

// Sign, digits with `group` between digits of the whole part (none when empty), at most one
// `decimal`, then an optional exponent.
Decimal WalkDecimal(std::string_view s, std::string_view decimal, std::string_view group) {
    Decimal d;
    std::size_t pos = 0;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        if (s[pos] == '-') d.plain += '-';  // from_chars takes no "+"
        ++pos;
    }
    bool point = false;
    bool significant = false;
    while (pos < s.size()) {
        if (IsDigit(s[pos])) {
            significant = significant || s[pos] != '0';
            if (!point && significant) d.scale = std::min(d.scale + 1, kExponentCap);
            if (point && !significant) d.scale = std::max(d.scale - 1, -kExponentCap);
            d.plain += s[pos++];
            d.digits = true;
        } else if (!point && StartsWith(s, pos, decimal)) {
            d.plain += '.';
            pos += decimal.size();
            point = true;
        } else if (!point && d.digits && StartsWith(s, pos, group) &&
                   pos + group.size() < s.size() && IsDigit(s[pos + group.size()])) {
            pos += group.size();
        } else {
            break;
        }
    }
    d.end = pos;
    if (d.digits) WalkExponent(s, pos, d);
    return d;
}

// The double nearest to the decimal (halves to even, as from_chars rounds); too large a number
// gives an infinity, too small a one 0, each with its sign.
double Value(const Decimal& d) {
    double value = 0;
    const char* first = d.plain.data();
    const auto [rest, error] = std::from_chars(first, first + d.plain.size(), value);
    if (error == std::errc::result_out_of_range) {
        const double size = d.scale > 0 ? HUGE_VAL : 0.0;
        return d.plain.front() == '-' ? -size : size;
    }
    return value;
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

    const Decimal d = WalkDecimal(s, format.decimal, format.group);
    if (!d.digits || d.end != s.size()) return std::nullopt;
    const double value = Value(d);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

double LeadingNumber(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n') s += c;
    }
    int radix = 0;
    if (StartsWithRadixPrefix(s, 0, radix)) {
        std::size_t pos = 2;
        return ReadRadixDigits(s, pos, radix);
    }
    const Decimal d = WalkDecimal(s, ".", "");
    return d.digits ? Value(d) : 0;
}

double RoundHalfEven(double value) {
    // The default floating-point environment rounds to nearest, ties to even.
    return std::nearbyint(value);
}

}  // namespace zb
