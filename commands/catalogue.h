#pragma once

#include <string>
#include <vector>

#include "commands/prompts.h"
#include "seams/console.h"

namespace zb {

// What the common path of a click does once the command's own step has run.
enum class StepResult {
    SendFrame,    // append checksum and CR LF and send MsgInvio
    HandlerDone,  // the step sent (or deliberately did not send) everything itself
};

// The indexes that hold an "Invia comando" button, ascending: 1..19, 23, 50..55, 98, 99, 100.
const std::vector<int>& CommandIndexes();
bool HasButton(int index);

// What a command's button does besides sending the one frame its prompts build. Callers ask
// these instead of knowing the command numbers.
bool SendsNoFrame(int index);      // pulses the DTR line instead (23)
bool ReadsSetupFields(int index);  // the parameters come from the set-up fields (98)

// Caption of the command's tab, as the catalogue names it ("04 Beep", "DTR", ...).
const char* TabCaption(int index);

// The parameter prompts of a command, in the order they are shown; empty for commands
// without prompts and for the indexes with sequences of their own (23, 98, 100).
const std::vector<PromptEntry>& CommandPrompts(int index);

// The seven bytes of command 03: year within the century, month, day, weekday (Sunday = 0),
// hour, minute, second.
std::string ClockParameters(const DateTime& now);

// The command's own step: prompts, parameter bytes appended to MsgInvio, side effects.
// Entered with MsgInvio holding the head.
StepResult RunCommandStep(Console& console, int index);

}  // namespace zb
