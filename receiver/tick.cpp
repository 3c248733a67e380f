#include "receiver/tick.h"

#include "receiver/framing.h"
#include "receiver/status.h"

namespace zb {

namespace {

void ReceiveFromPort(Console& console) {
    std::string received;
    try {
        if (console.port.InBufferCount() == 0) return;
        received = console.port.Input();
    } catch (const PortError&) {
        return;  // the device went away between two readings: nothing arrived
    }
    console.state.BufferRx += received;
    console.view.PrependLine(
        Ctl::txtComodo, RawViewLine(console.clock.ShortDate(), console.clock.Time(), received));
}

}  // namespace

void Timer1Tick(Console& console) {
    WriteStatusPanels(console);
    ReceiveFromPort(console);
    CutOnePiece(console.state);
    DispatchOutcome outcome = Dispatch(console);
    if (!outcome.giveBack.empty()) console.state.BufferRx.insert(0, outcome.giveBack);
    CutBackTextAreas(console.view);
}

int DecodeAvailable(Console& console) {
    JournalSink journal(console);
    return DecodeAvailable(console.state, journal);
}

int DecodeAvailable(ModuleState& state, MessageSink& sink) {
    // Work on a cursor into the buffer, so a long backlog is not shifted once per piece.
    std::string buffer = std::move(state.BufferRx);
    state.BufferRx.clear();
    std::size_t offset = 0;
    int lines = 0;
    for (;;) {
        DispatchOutcome outcome = Dispatch(state.MsgRicevuto, sink);
        if (outcome.decoded) ++lines;
        if (!outcome.giveBack.empty()) {
            buffer = outcome.giveBack + buffer.substr(offset);
            offset = 0;
            continue;
        }
        std::size_t piece = FirstPieceLength(std::string_view(buffer).substr(offset));
        if (piece == 0) break;
        state.MsgRicevuto.append(buffer, offset, piece);
        offset += piece;
    }
    state.BufferRx = buffer.substr(offset);
    return lines;
}

}  // namespace zb
