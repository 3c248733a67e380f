#pragma once

// A program a test starts ends with the test: should the test process die before it stops the
// program (a crash, a kill), the system ends the program too instead of leaving it running.

#include <QProcess>

#ifdef __linux__
#include <signal.h>
#include <sys/prctl.h>
#endif

namespace zb::test {

inline void EndsWithThisProcess(QProcess& process) {
#ifdef __linux__
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
#else
    // Only Linux ends a child with its parent; elsewhere a test that dies may leave it running.
    (void)process;
#endif
}

}  // namespace zb::test
