#pragma once

#include "seams/console.h"

namespace zb {

// The default set-up batch (button index 100): eight fixed frames, each listed in `Messaggi`
// before it goes out, all carrying the decoder number in force at the click; events run once
// and a 250 ms pause follows each of the first seven; IdDecoder becomes 1 after the eighth.
// A frame the port refuses ends the batch there (its warning has been shown) and IdDecoder
// keeps its value, since the decoder never got its new number. Returns whether all eight
// frames went out.
bool RunSetupBatch(Console& console);

}  // namespace zb
