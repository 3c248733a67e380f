#pragma once

// Cutting received bytes into messages at CR LF, and handing the held message to its decoder.

#include <cstddef>
#include <string>
#include <string_view>

#include "seams/console.h"

namespace zb {

// Length of the first piece of `buffer`: everything up to and including its first CR LF;
// 0 when the buffer holds no CR LF.
std::size_t FirstPieceLength(std::string_view buffer);

// Moves the first piece of BufferRx to the end of MsgRicevuto. False when there is none.
bool CutOnePiece(ModuleState& state);

struct DispatchOutcome {
    bool decoded = false;  // a journal line was written
    std::string message;   // the message decoded, taken out of MsgRicevuto
    // Pieces given back for framing, in order: they followed a held message that could never
    // reach its length, and go back in front of the receive buffer to be cut again.
    std::string giveBack;
};

// Examines MsgRicevuto once: decodes it when complete (journal line, log record, moved out),
// drops it when its type is not recognised, keeps it when it may still grow to its length.
// A held message already longer than its type's length gives up its first piece; the pieces
// joined after it come back in `giveBack`, so that complete messages among them still count.
DispatchOutcome Dispatch(Console& console);

}  // namespace zb
