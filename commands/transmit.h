#pragma once

#include <string>
#include <string_view>

#include "seams/console.h"

namespace zb {

// Pauses the thread for `ms` milliseconds, rounded half to even. Zero, negative or NaN returns
// at once; values beyond the 32-bit range wait that range. Nothing else runs meanwhile.
void Attendi(Pacer& pacer, double ms);

// Longest wait for the port to drain `frameBytes` at the port's speed: four times the time on
// the wire, never less than a second.
int DrainBoundMs(std::size_t frameBytes, const std::string& settings);

// Sends one finished frame and reports it: the " : Send : " line on top of the journal and the
// field breakdown in the send tab. `commandChar`'s first byte is the message type.
// A port that refuses the write (closed, failed) is reported in a warning box with its own
// text; nothing goes to the journal and there is no drain wait, but the breakdown is still
// written. Returns whether the frame was handed to the port.
bool InviaMessaggio(Console& console, std::string_view commandChar, const std::string& frame);

}  // namespace zb
