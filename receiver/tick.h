#pragma once

// The receive path, driven by the 100 ms timer.

#include "receiver/framing.h"
#include "seams/console.h"

namespace zb {

// One tick of Timer1, in order: status panels; everything the port holds, shown raw on top of
// txtComodo and appended to BufferRx; at most one piece cut into MsgRicevuto; the held message
// examined (decoded onto txtDatiRicevuti and the log when complete); the growing text areas
// cut back. Never throws for any received bytes; a port that fails to deliver is read as
// having delivered nothing.
void Timer1Tick(Console& console);

// Reads nothing from the port: cuts and examines pieces of BufferRx until nothing more can be
// decoded, exactly as a run of ticks would. Returns how many journal lines it wrote.
int DecodeAvailable(Console& console);

// The same on the receive buffers alone, handing each complete message to `sink`.
int DecodeAvailable(ModuleState& state, MessageSink& sink);

}  // namespace zb
