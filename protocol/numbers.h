#pragma once

#include <optional>
#include <string_view>

#include "protocol/number_format.h"

namespace zb {

// Neither reading looks at the process locale (LC_NUMERIC, which the Qt application object sets
// to the user's): the separators come as values, and a decimal value is read to the nearest
// double.

// The whole text read as a number with the user's separators: optional blanks around, an
// optional sign, digits with group separators, one decimal separator, an optional exponent
// (E or D), or an integer written "&H..." (hexadecimal) / "&O..." (octal).
// Returns nothing for the empty text, for anything else that is not a number, and for values
// too large for a double.
std::optional<double> ReadNumber(std::string_view text, const NumberFormat& format);

// The number the text begins with, independent of the locale: blanks, tabs and line feeds are
// ignored wherever they stand; then an optional sign, digits with at most one "." and an
// optional exponent, or "&H"/"&O" and digits. Reading stops at the first character that cannot
// continue the number. 0 when the text does not begin with a number.
double LeadingNumber(std::string_view text);

// Nearest whole number, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double value);

}  // namespace zb
