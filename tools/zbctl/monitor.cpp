#include <cstdio>

#include "tools/zbctl/subcommands.h"

int RunMonitor(const Args&) {
    std::fprintf(stderr, "zbctl monitor: not built yet\n");
    return 1;
}
