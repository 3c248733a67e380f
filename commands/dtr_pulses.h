#pragma once

#include "seams/console.h"

namespace zb {

// The DTR pulse generator (button index 23); sends no frame. Asks for the number of pulses, the
// starting pause and its increment (leading numbers; Cancel reads 0), then pulses DTR high and
// low that many times, writing "<port> - <i>" into the window caption and pausing after each
// pulse. The pause grows by the increment and falls back to the starting pause once it passes
// 2000 ms; a negative pause waits nothing. Events run once at the end. A DTR write the port
// refuses shows the port's text once and ends the pulses.
void RunDtrPulses(Console& console);

}  // namespace zb
