#include <cstdio>

#include "tools/zbctl/subcommands.h"

int RunPorts(const Args&) {
    std::fprintf(stderr, "zbctl ports: not built yet\n");
    return 1;
}
