#pragma once

#include "seams/console_view.h"

namespace zb {

// "Clear" under the journal (index 1) or under the send report (index 2): empties that area,
// then the raw view. Other indexes do nothing.
void CleartxtClick(ConsoleView& view, int index);

// "Clear" on the automatic test's tab: empties only the progress log.
void Command2Click(ConsoleView& view);

}  // namespace zb
