#pragma once

#include "seams/console.h"

namespace zb {

// Click of "Invia messaggi": for the number of cycles in `Cicli`, sends each ticked query of the
// test (05, 01, 02, 09, in that order), logs a progress line for it and pauses `Pausa`
// milliseconds, letting pending events run after each message. "Stop ciclo" ends the run at
// the end of a cycle. A click while a run is going on is refused. When the port refuses a frame
// (its warning shown by the sender) or closes during the run, the run ends after the current
// message. The log ends with "FINE".
void Command1Click(Console& console);

// Click of "Stop ciclo".
void Command3Click(Console& console);

// Longest pause and most cycles a run takes: what five digits can write, so that no text in the
// five-character fields can make a run wait or repeat beyond what the operator can type plainly.
inline constexpr double kMaxPauseMs = 99999;
inline constexpr double kMaxCycles = 99999;

}  // namespace zb
