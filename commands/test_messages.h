#pragma once

// The automatic test's messages: the window's run and zbctl check send the same ones in the same
// order.

#include <span>
#include <string_view>

#include "seams/console_view.h"

namespace zb {

struct TestMessage {
    Ctl box;  // ticked: the message is sent
    int command;
    std::string_view label;  // the end of its progress line
};

// The order a cycle sends them in, which is not the order of the boxes on the tab.
inline constexpr TestMessage kTestMessages[] = {
    {Ctl::CheckDO, 5, " - msg 05 consulta data ora"},
    {Ctl::CheckVF, 1, " - msg 01 versione firmware"},
    {Ctl::CheckMD, 2, " - msg 02 memoria disponibile"},
    {Ctl::CheckPM, 9, " - msg 09 interroga transiti"},
};

}  // namespace zb
