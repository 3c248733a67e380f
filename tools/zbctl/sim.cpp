#include <cstdio>

#include "tools/zbctl/subcommands.h"

int RunSim(const Args&) {
    std::fprintf(stderr, "zbctl sim: not built yet\n");
    return 1;
}
