#include "ui/logic/port_menu.h"

#include <optional>

namespace zb {

void MnuOpenClick(Console& c) {
    std::optional<std::string> failure;
    try {
        c.port.SetPortOpen(!c.port.PortOpen());
    } catch (const PortError& e) {
        failure = e.what();
    }
    if (failure) c.op.MessageBox(*failure, kAppTitle, Operator::Icon::Warning);
    c.view.SetOpenChecked(c.port.PortOpen());
    c.view.SetCommandButtonsVisible(c.port.PortOpen());
    try {
        c.port.SetDTREnable(false);
    } catch (const PortError&) {
        // a closed port has no line to lower
    }
}

bool FollowPort(Console& c, bool shownOpen, const std::string& failure) {
    const bool open = c.port.PortOpen();
    if (failure.empty() && (open || !shownOpen)) return false;
    // The window follows the port first: ticks go on behind the message box.
    c.view.SetOpenChecked(open);
    c.view.SetCommandButtonsVisible(open);
    if (!failure.empty()) c.op.MessageBox(failure, kAppTitle, Operator::Icon::Warning);
    return true;
}

}  // namespace zb
