#pragma once

// The receive path, driven by the 100 ms timer.

#include <functional>
#include <string_view>

#include "seams/console.h"

namespace zb {

// One tick of Timer1, in order: status panels; everything the port holds, shown raw on top of
// txtComodo and appended to BufferRx; at most one piece cut into MsgRicevuto; the held message
// examined (decoded onto txtDatiRicevuti and the log when complete); the growing text areas
// cut back. Never throws for any received bytes; a port that fails to deliver is read as
// having delivered nothing.
void Timer1Tick(Console& console);

// Gets each message decoded, its journal line already written.
using MessageSink = std::function<void(std::string_view message)>;

// Reads nothing from the port: cuts and examines pieces of BufferRx until nothing more can be
// decoded, exactly as a run of ticks would. Returns how many journal lines it wrote; hands each
// message decoded to `onMessage` when one is given.
int DecodeAvailable(Console& console, const MessageSink& onMessage = {});

}  // namespace zb
