#include <cstdio>

#include "tools/zbctl/subcommands.h"

int RunDecode(const Args&) {
    std::fprintf(stderr, "zbctl decode: not built yet\n");
    return 1;
}
