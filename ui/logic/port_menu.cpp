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

bool FollowPortFailure(Console& c, const std::string& failure) {
    if (failure.empty()) return false;
    const bool open = c.port.PortOpen();
    c.view.SetOpenChecked(open);
    c.view.SetCommandButtonsVisible(open);
    c.op.MessageBox(failure, kAppTitle, Operator::Icon::Warning);
    return true;
}

}  // namespace zb
