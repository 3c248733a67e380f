#include "tools/zbctl/stop_signals.h"

#include <csignal>

namespace zbctl {
namespace {

std::atomic<bool> stopRequested{false};

void RequestStop(int) {
    stopRequested = true;
}

}  // namespace

const std::atomic<bool>& CatchStopSignals() {
#ifdef _WIN32
    // The C runtime turns Ctrl-C and Ctrl-Break into SIGINT and SIGBREAK.
    std::signal(SIGINT, RequestStop);
    std::signal(SIGBREAK, RequestStop);
    std::signal(SIGTERM, RequestStop);
#else
    // Without SA_RESTART: a wait in progress returns at once.
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
#endif
    return stopRequested;
}

}  // namespace zbctl
