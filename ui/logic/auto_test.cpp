#include "ui/logic/auto_test.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "commands/comando.h"
#include "commands/test_messages.h"
#include "commands/transmit.h"
#include "protocol/numbers.h"

namespace zb {
namespace {

constexpr std::size_t kLogLimit = 65000;

std::string ProgressLine(double cycle, std::string_view label) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%08.0f", cycle);
    return std::string("\r\nprogr. ") + digits + std::string(label);
}

double PauseMs(Console& c) {
    return std::clamp(LeadingNumber(c.view.Text(Ctl::Pausa)), 0.0, kMaxPauseMs);
}

// Replaces a field that is not a number before the run starts.
void MendField(Console& c, Ctl field, const char* replacement) {
    if (!ReadNumber(c.view.Text(field), c.numbers)) c.view.SetText(field, replacement);
}

// Sends the ticked messages of one cycle. Returns false when the port refused a frame or is
// no longer open: the run ends.
bool RunCycle(Console& c) {
    for (const TestMessage& message : kTestMessages) {
        if (!c.view.Checked(message.box)) continue;
        if (!ComandoClick(c, message.command)) return false;
        c.view.Append(Ctl::txt_TA_Inviati, ProgressLine(c.state.Progressivo, message.label));
        Attendi(c.pacer, PauseMs(c));
        c.pacer.ProcessEvents();
        if (!c.port.PortOpen()) return false;
    }
    return true;
}

struct RunningFlag {
    explicit RunningFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~RunningFlag() { flag_ = false; }
    bool& flag_;
};

}  // namespace

void Command1Click(Console& c) {
    if (c.state.TestRunning) return;
    c.state.StopCiclo = false;
    if (!c.port.PortOpen()) {
        c.op.MessageBox("porta chiusa", kAppTitle, Operator::Icon::None);
        return;
    }
    MendField(c, Ctl::Pausa, "0");
    MendField(c, Ctl::Cicli, "5");
    const double cycles =
        std::min(ReadNumber(c.view.Text(Ctl::Cicli), c.numbers).value_or(0), kMaxCycles);
    RunningFlag running(c.state.TestRunning);
    for (c.state.Progressivo = 1; c.state.Progressivo <= cycles; c.state.Progressivo += 1) {
        c.view.SetText(Ctl::txt_TA_Inviati, "");
        const bool portStillUsable = RunCycle(c);
        if (c.view.Length(Ctl::txt_TA_Inviati) > kLogLimit) c.view.SetText(Ctl::txt_TA_Inviati, "");
        if (c.state.StopCiclo || !portStillUsable) break;
    }
    c.view.Append(Ctl::txt_TA_Inviati, "\r\n\r\nFINE");
}

void Command3Click(Console& c) {
    c.state.StopCiclo = true;
}

}  // namespace zb
