#include "commands/transmit.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "protocol/numbers.h"
#include "protocol/port_settings.h"
#include "protocol/send_report.h"

namespace zb {

void Attendi(Pacer& pacer, double ms) {
    double rounded = RoundHalfEven(ms);
    if (!(rounded > 0)) return;
    pacer.Sleep(rounded >= INT_MAX ? INT_MAX : static_cast<int>(rounded));
}

int DrainBoundMs(std::size_t frameBytes, const std::string& settings) {
    long speed = 9600;
    if (auto parsed = ParseSettings(settings)) speed = parsed->speed;
    // start bit + 8 data + parity + 2 stop bits at most
    double wireMs = static_cast<double>(frameBytes) * 12.0 * 1000.0 / static_cast<double>(speed);
    double bound = std::max(1000.0, 4.0 * std::ceil(wireMs));
    return bound >= INT_MAX ? INT_MAX : static_cast<int>(bound);
}

namespace {

// Waits, letting events run, until the port's output buffer is empty or the bound has passed.
// A device that goes away meanwhile is reported here unless a tick already told the operator.
void DrainWait(Console& c, std::size_t frameBytes) {
    const int bound = DrainBoundMs(frameBytes, c.port.Settings());
    const std::int32_t start = c.clock.TickCount();
    auto warn = [&c](const std::string& text) {
        if (!text.empty()) c.op.MessageBox(text, kAppTitle, Operator::Icon::Warning);
    };
    // The round limit only guards against a clock that does not move.
    for (long round = 0; round <= static_cast<long>(bound) * 2; ++round) {
        if (!c.port.PortOpen()) return warn(c.port.TakeFailure());
        int waiting = 0;
        try {
            waiting = c.port.OutBufferCount();
        } catch (const PortError& e) {
            return warn(e.what());  // nothing more will leave
        }
        if (waiting == 0) return;
        auto elapsed = static_cast<std::int32_t>(static_cast<std::uint32_t>(c.clock.TickCount()) -
                                                 static_cast<std::uint32_t>(start));
        if (elapsed >= bound) return;
        c.pacer.Idle(2);
    }
}

}  // namespace

bool InviaMessaggio(Console& c, std::string_view commandChar, const std::string& frame) {
    c.view.SetText(Ctl::txtDatiInviati, "");
    const int type = commandChar.empty() ? 0 : static_cast<unsigned char>(commandChar[0]);
    Attendi(c.pacer, 50);
    bool sent = true;
    try {
        c.port.Output(frame);
    } catch (const PortError& e) {
        sent = false;
        c.op.MessageBox(e.what(), kAppTitle, Operator::Icon::Warning);
    }
    if (sent) {
        c.view.PrependLine(Ctl::txtDatiRicevuti,
                           SendLine(c.clock.ShortDate(), c.clock.Time(), frame));
        Attendi(c.pacer, 50);
        DrainWait(c, frame.size());
    }
    c.view.Append(Ctl::txtDatiInviati, SendReport(type, frame));
    return sent;
}

}  // namespace zb
