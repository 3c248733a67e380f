// Zb Test: the operator's console for the timing decoder on a serial line.
#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>
#include <optional>
#include <utility>

#include "app/command_line.h"
#include "capture/capturing_port.h"
#include "capture/console_capture.h"
#include "receiver/tick.h"
#include "serial/device_port.h"
#include "serial/log_place.h"
#include "serial/port_resolver.h"
#include "serial/qt_platform.h"
#include "serial/qt_serial_port.h"
#include "ui/app_icon.h"
#include "ui/main_window.h"
#include "ui/translations.h"

namespace {

// "N=PATH": port number N stands for the device PATH for this run.
std::optional<std::pair<int, std::string>> PortMapping(const QString& text) {
    const qsizetype equals = text.indexOf('=');
    if (equals <= 0 || equals == text.size() - 1) return std::nullopt;
    bool ok = false;
    const int number = text.left(equals).toInt(&ok);
    if (!ok || number < 1 || number > zb::QtSerialPort::kHighestNumber) return std::nullopt;
    return std::make_pair(number, text.mid(equals + 1).toStdString());
}

}  // namespace

int main(int argc, char** argv) {
    zb::AnswerHelpOrVersion(argc, argv);
    QApplication app(argc, argv);
    zb::LoadQtTranslations(app);
    zb::NameApplication();
    QApplication::setWindowIcon(zb::AppIcon());

    const std::string logPath = zb::PrepareReceiveLog(QCoreApplication::applicationDirPath());
    QCommandLineParser options;
    const zb::ConsoleOptions described = zb::DescribeOptions(options, logPath);
    options.process(app);

    zb::QtSettingsStore store;
    zb::PortResolver resolver(store);
    for (const QString& text : options.values(described.mapPort)) {
        auto mapping = PortMapping(text);
        if (!mapping) {
            std::fprintf(stderr, "zb_test: --map-port %s: atteso N=PATH, N da 1 a %d\n",
                         text.toLocal8Bit().constData(), zb::QtSerialPort::kHighestNumber);
            return 2;
        }
        resolver.Override(mapping->first, mapping->second);
    }

    zb::DevicePort port(resolver);
    zb::QtClock clock;
    zb::QtPacer pacer;
    // Records what crosses the port once --capture has opened its file; otherwise passes through.
    zb::CaptureWriter capture;
    zb::CapturingPort recordedPort(port, capture, clock,
                                   [&resolver](int number) { return resolver.DeviceFor(number); });
    zb::WindowParts parts{recordedPort,
                          clock,
                          pacer,
                          store,
                          zb::Timer1Tick,
                          [&resolver] {
                              std::vector<std::string> devices;
                              for (const auto& entry : resolver.List(50))
                                  devices.push_back(entry.device);
                              return devices;
                          },
                          nullptr};
    zb::MainWindow window(parts);

    zb::Console& console = window.console();
    zb::UseSystemLocale(console);
    console.logPath = logPath;

    if (options.isSet(described.capture))
        zb::StartConsoleCapture(capture, options.value(described.capture).toStdString(), window);
    window.Load();
    window.show();
    return app.exec();
}
