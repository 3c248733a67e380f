#pragma once

#include <string>

#include "seams/console.h"

namespace zb {

// Click of "&Open COMM": opens a closed port, closes an open one. A refusal is shown with the
// port's own text; the check mark and the "Invia comando" buttons then follow whatever state the
// port reports, and DTR is left low either way.
void MnuOpenClick(Console& console);

// After the port reported a failure of its own (`failure`, e.g. the device was pulled out while
// open): shows it once in the warning box, and the check mark and buttons follow the port.
// Does nothing for the empty text. Returns whether a failure was shown.
bool FollowPortFailure(Console& console, const std::string& failure);

}  // namespace zb
