#pragma once

// The console's command line: --help, --version and --map-port.

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <string>

namespace zb {

// Name and version of the application, for the settings, the log's place and --version.
void NameApplication();

// The console's options in `parser`; the help names `logPath`, where the receive log goes.
// Returns the --map-port option.
QCommandLineOption DescribeOptions(QCommandLineParser& parser, const std::string& logPath);

// When the command line asks for --help or --version: prints the answer and ends the program,
// before any window exists, so that both work without a display. Otherwise returns.
void AnswerHelpOrVersion(int argc, char** argv);

}  // namespace zb
