#pragma once

#include "seams/console.h"

namespace zb {

// Click of an "Invia comando" button; `index` is the button's index, the command number.
// Builds the head (0x00, command, IdDecoder) in MsgInvio, runs the command's own step, appends
// the checksum and CR LF and hands the frame to InviaMessaggio. Indexes 23 and 100 run their
// own sequences instead. An index without a button does nothing.
// Returns false when the port refused a frame (closed or failed), true otherwise.
bool ComandoClick(Console& console, int index);

}  // namespace zb
