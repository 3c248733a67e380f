#include "app/command_line.h"

#include <QCoreApplication>
#include <cstring>

#include "serial/log_place.h"
#include "ui/version.h"

namespace zb {

void NameApplication() {
    QCoreApplication::setApplicationName("Zb Test");
    QCoreApplication::setApplicationVersion(
        QString("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision));
}

ConsoleOptions DescribeOptions(QCommandLineParser& parser, const std::string& logPath) {
    parser.setApplicationDescription(
        "Zb Test, console di prova del decoder\n\nRegistro dei messaggi ricevuti:\n  " +
        QString::fromStdString(logPath) +
        "\n(accanto al programma se la sua cartella è scrivibile,\n"
        "altrimenti nella cartella dei dati dell'utente)");
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption mapPort(
        "map-port",
        "Porta N sul dispositivo PATH (un dispositivo seriale o tcp://HOST:PORTA), solo per questa "
        "esecuzione (ripetibile).",
        "N=PATH");
    parser.addOption(mapPort);
    const QCommandLineOption capture(
        "capture", "Registra in FILE ogni lettura e ogni invio sulla porta (cattura).", "FILE");
    parser.addOption(capture);
    return {mapPort, capture};
}

void AnswerHelpOrVersion(int argc, char** argv) {
    bool asked = false;
    for (int i = 1; i < argc; ++i)
        for (const char* word : {"-h", "-?", "--help", "-v", "--version"})
            if (!std::strcmp(argv[i], word)) asked = true;
    if (!asked) return;
    QCoreApplication app(argc, argv);
    NameApplication();
    QCommandLineParser parser;
    DescribeOptions(parser, ReceiveLogPath(QCoreApplication::applicationDirPath()));
    // Ends the program with the answer; returns only when the word was the value of an option
    // ("--map-port -v"), and the window's start then reads the line again.
    parser.process(app);
}

}  // namespace zb
