#include <cstdio>

#include "tools/zbctl/subcommands.h"

int RunSend(const Args&) {
    std::fprintf(stderr, "zbctl send: not built yet\n");
    return 1;
}
