#pragma once

// A program a test starts ends with the test: should the test process die before it stops the
// program (a crash, a kill), the system ends the program too instead of leaving it running.

#include <signal.h>
#include <sys/prctl.h>

#include <QProcess>

namespace zb::test {

inline void EndsWithThisProcess(QProcess& process) {
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

}  // namespace zb::test
