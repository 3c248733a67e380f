#include "commands/dtr_pulses.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "commands/prompts.h"
#include "commands/transmit.h"
#include "protocol/numbers.h"

namespace zb {
namespace {

struct DtrPrompt {
    const char* text;
    const char* defaultAnswer;
};

// In the order they are asked: count, starting pause, increment.
constexpr std::array<DtrPrompt, 3> kPrompts = {{
    {"N. di trasmissioni da generare", "5"},
    {"Inserire la durata della pausa in millisecondi", "3000"},
    {"Inserire in millisecondi l'incremento del tempo", "10"},
}};

constexpr double kPauseCeilingMs = 2000;

double Ask(Console& c, const DtrPrompt& prompt) {
    return LeadingNumber(c.op.InputBox(prompt.text, kPromptTitle, prompt.defaultAnswer));
}

// One pulse; false when the port refused it (already reported).
bool Pulse(Console& c) {
    try {
        c.port.SetDTREnable(true);
        c.port.SetDTREnable(false);
        return true;
    } catch (const PortError& e) {
        c.op.MessageBox(e.what(), kAppTitle, Operator::Icon::Warning);
        return false;
    }
}

}  // namespace

void RunDtrPulses(Console& c) {
    const double count = Ask(c, kPrompts[0]);
    const double startPause = Ask(c, kPrompts[1]);
    const double increment = Ask(c, kPrompts[2]);
    // A count with a fraction gives its whole part (2.5: two pulses).
    const long long pulses = count >= 1 ? static_cast<long long>(std::min(count, 1e15)) : 0;
    double pause = startPause;
    for (long long i = 1; i <= pulses; ++i) {
        if (!Pulse(c)) break;
        c.view.SetText(Ctl::WindowCaption,
                       std::to_string(c.port.CommPort()) + " - " + std::to_string(i));
        Attendi(c.pacer, pause);
        pause += increment;
        if (pause > kPauseCeilingMs) pause = startPause;
    }
    c.pacer.ProcessEvents();
}

}  // namespace zb
