#pragma once

// The console's command line: --help, --version, --map-port and --capture.

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <string>

namespace zb {

// Name and version of the application, for the settings, the log's place and --version.
void NameApplication();

struct ConsoleOptions {
    QCommandLineOption mapPort;
    QCommandLineOption capture;
};

// The console's options in `parser`; the help names `logPath`, where the receive log goes.
ConsoleOptions DescribeOptions(QCommandLineParser& parser, const std::string& logPath);

// When the command line asks for --help or --version: prints the answer and ends the program,
// before any window exists, so that both work without a display. Otherwise returns.
void AnswerHelpOrVersion(int argc, char** argv);

}  // namespace zb
