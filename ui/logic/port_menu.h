#pragma once

#include <string>

#include "seams/console.h"

namespace zb {

// Click of "&Open COMM": opens a closed port, closes an open one. A refusal is shown with the
// port's own text; the check mark and the "Invia comando" buttons then follow whatever state the
// port reports, and DTR is left low either way.
void MnuOpenClick(Console& console);

// After each tick: the check mark and buttons follow a port that closed by itself (a device
// pulled out while open). `shownOpen` is what the check mark shows; `failure` is the port's own
// text for what happened ("" when it has none, or when a sender already told it), shown once in
// the warning box. Returns whether anything changed.
bool FollowPort(Console& console, bool shownOpen, const std::string& failure);

}  // namespace zb
