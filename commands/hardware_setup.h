#pragma once

#include <array>
#include <string_view>

#include "seams/console.h"

namespace zb {

// The five set-up fields: the four-byte value, then the single bytes in frame order.
inline constexpr std::array<Ctl, 5> kSetupFields = {Ctl::SetUpH_4byte, Ctl::SetUpH_1byte_04,
                                                    Ctl::SetUpH_1byte_03, Ctl::SetUpH_1byte_02,
                                                    Ctl::SetUpH_1byte_01};

// The Validate rule of the five hardware set-up fields: the text reads as a number in the
// user's locale and lies between 0 and the field's bound, 255 for the single bytes and
// 4,294,967,295 (the largest four-byte value) for `SetUpH_4byte`. Any other control: false.
bool SetupFieldValid(Ctl field, std::string_view text, const NumberFormat& numbers);

// Validate handler of a set-up field: applies the rule to the field's text, paints the field
// normal or red, and returns whether the focus may move on.
bool ValidateSetupField(Console& console, Ctl field);

// Step of command 98: appends four bytes to MsgInvio, the four-byte form (all fields zero, or
// `SetUpH_4byte` not exactly "0") or the four single bytes, and shows the label of the form
// sent. A field that fails its rule (the window normally keeps the focus there) is painted
// red, a message names the ranges and nothing is appended: returns false, no frame goes out.
bool AppendHardwareSetup(Console& console);

}  // namespace zb
