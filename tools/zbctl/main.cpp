// zbctl: the console's command-line companion.

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <memory>

#include "tools/zbctl/picture_options.h"
#include "tools/zbctl/subcommands.h"

namespace {

struct Subcommand {
    const char* name;
    int (*run)(const Args&);
    const char* usage;
};

const Subcommand kSubcommands[] = {
    {"frame", RunFrame, "frame [--decoder N] [--at YYYY-MM-DDTHH:MM:SS] CMD [ANSWER...]"},
    {"report", RunReport, "report [--decoder N] [--at YYYY-MM-DDTHH:MM:SS] CMD [ANSWER...]"},
    {"decode", RunDecode,
     "decode [--at YYYY-MM-DDTHH:MM:SS | --capture CAPTURE] [--format text|jsonl|csv]\n"
     "               [--log FILE] [FILE]"},
    {"sim", RunSim,
     "sim [--decoder N] [--link PATH | --listen HOST:PORT] [--passings RATE] [--faults LIST]"},
    {"monitor", RunMonitor,
     "monitor --device PATH [--settings 9600,n,8,1] [--log FILE] [--capture FILE]\n"
     "                [--format text|jsonl|csv] [--reconnect]\n"
     "                [--summary [--format json] [--plot FILE.png|FILE.svg] [--plot-size WxH]]"},
    {"send", RunSend,
     "send --device PATH [--decoder N] [--timeout MS] [--capture FILE] CMD [ANSWER...]"},
    {"replay", RunReplay, "replay CAPTURE [--link PATH] [--speed X | --as-fast] [--loop]"},
    {"ports", RunPorts, "ports [map N PATH | unmap N]"},
    {"check", RunCheck,
     "check --device PATH [--decoder N] [--cycles C] [--pause MS] [--commands 5,1,2,9]\n"
     "              [--timeout MS] [--format text|json] [--plot FILE.png|FILE.svg]\n"
     "              [--plot-size WxH]"},
};

int Usage(FILE* out) {
    std::fprintf(out, "usage:\n");
    for (const Subcommand& s : kSubcommands) std::fprintf(out, "  zbctl %s\n", s.usage);
    std::fprintf(out, "  zbctl --version\n");
    return out == stdout ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    // A picture has text in it, which needs the GUI application; drawn into a file, never
    // shown, so on the offscreen platform: no display is needed.
    std::unique_ptr<QCoreApplication> app;
    if (zbctl::AsksForPicture(argc, argv)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName("Zb Test");
    if (argc < 2) return Usage(stderr);
    if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) return Usage(stdout);
    if (!std::strcmp(argv[1], "--version")) {
        std::printf("zbctl %s\n", ZB_VERSION);
        return 0;
    }
    Args args(argv + 2, argv + argc);
    for (const Subcommand& s : kSubcommands)
        if (!std::strcmp(argv[1], s.name)) return s.run(args);
    std::fprintf(stderr, "zbctl: unknown subcommand \"%s\"\n", argv[1]);
    return Usage(stderr);
}
