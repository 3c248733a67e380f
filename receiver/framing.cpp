#include "receiver/framing.h"

#include "receiver/decoded_line.h"
#include "receiver/message_table.h"
#include "receiver/receive_log.h"

namespace zb {

namespace {

constexpr std::string_view kCrLf = "\r\n";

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

void JournalSink::Take(const MessageType& type, std::string_view message) {
    std::string line = DecodedLine(console_.clock, type, message);
    console_.view.PrependLine(Ctl::txtDatiRicevuti, line);
    ScriviLogRicevuti(console_.logPath, line, message);
}

DispatchOutcome Dispatch(Console& console) {
    JournalSink journal(console);
    return Dispatch(console.state.MsgRicevuto, journal);
}

DispatchOutcome Dispatch(std::string& held, MessageSink& sink) {
    DispatchOutcome outcome;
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
        sink.Take(*type, held);
        held.clear();
        outcome.decoded = true;
    } else if (length > static_cast<std::size_t>(type->length)) {
        // Grows only by whole pieces, so it can never match: give up its first piece.
        outcome.giveBack = held.substr(FirstPieceLength(held));
        held.clear();
    }
    return outcome;
}

}  // namespace zb
