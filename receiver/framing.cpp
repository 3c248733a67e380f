#include "receiver/framing.h"

#include "receiver/decoded_line.h"
#include "receiver/message_table.h"
#include "receiver/receive_log.h"

namespace zb {

namespace {

constexpr std::string_view kCrLf = "\r\n";

void Decode(Console& console, const MessageType& type) {
    ModuleState& state = console.state;
    std::string line = DecodedLine(console.clock, type, state.MsgRicevuto);
    console.view.PrependLine(Ctl::txtDatiRicevuti, line);
    ScriviLogRicevuti(console.logPath, line, state.MsgRicevuto);
}

}  // namespace

std::size_t FirstPieceLength(std::string_view buffer) {
    std::size_t at = buffer.find(kCrLf);
    return at == std::string_view::npos ? 0 : at + kCrLf.size();
}

bool CutOnePiece(ModuleState& state) {
    std::size_t length = FirstPieceLength(state.BufferRx);
    if (length == 0) return false;
    state.MsgRicevuto.append(state.BufferRx, 0, length);
    state.BufferRx.erase(0, length);
    return true;
}

DispatchOutcome Dispatch(Console& console) {
    DispatchOutcome outcome;
    std::string& held = console.state.MsgRicevuto;
    if (held.empty()) return outcome;
    // A lone start byte has no type yet; it cannot be held (every piece ends in CR LF).
    const MessageType* type =
        held.size() < 2 ? nullptr : FindMessageType(static_cast<unsigned char>(held[1]));
    if (type == nullptr) {
        held.clear();
        return outcome;
    }
    std::size_t length = held.size();
    if (type->length == kAnyLength || static_cast<std::size_t>(type->length) == length) {
        Decode(console, *type);
        outcome.decoded = true;
        outcome.message = std::move(held);
        held.clear();
    } else if (length > static_cast<std::size_t>(type->length)) {
        // Grows only by whole pieces, so it can never match: give up its first piece.
        outcome.giveBack = held.substr(FirstPieceLength(held));
        held.clear();
    }
    return outcome;
}

}  // namespace zb
