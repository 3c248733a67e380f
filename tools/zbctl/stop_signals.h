#pragma once

#include <atomic>

namespace zbctl {

// From now on Ctrl-C and a termination request (SIGINT, SIGTERM) no longer end the program at
// once: the flag returned turns true, and the caller's loop ends its work in order.
const std::atomic<bool>& CatchStopSignals();

}  // namespace zbctl
