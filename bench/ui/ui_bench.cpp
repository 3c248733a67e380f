// Timing program for the window: the journal's cost and memory per line as it grows, and the
// processor time the idle window takes. Runs offscreen unless QT_QPA_PLATFORM says otherwise.
//   ui_bench [--idle-seconds S] [--sizes N,N,...]
#include <sys/resource.h>
#include <unistd.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "fakes/fakes.h"
#include "receiver/tick.h"
#include "serial/port_resolver.h"
#include "serial/qt_platform.h"
#include "serial/qt_serial_port.h"
#include "ui/main_window.h"
#include "ui/multi_row_tabs.h"

namespace {

// A journal line as long as a decoded answer usually is.
std::string JournalLine(long n) {
    return "13/12/2026 01:31:56.206 : Recv : SM=(0) Cmd=(130) Decod=(1) Byte totali(4194304) "
           "Byte liberi(" +
           std::to_string(n) + ") CS(259) CR=(13) LF=(10) CS=Ok 259";
}

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

double ProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Console {
    zb::MemorySettingsStore store;
    zb::PortResolver resolver{store};
    zb::QtSerialPort port{resolver};  // closed: nothing arrives
    zb::ScriptedOperator op;
    zb::QtClock clock;
    zb::RecordingPacer pacer;
};

void AddLines(zb::MainWindow& window, long from, long count) {
    for (long i = 0; i < count; ++i)
        window.PrependLine(zb::Ctl::txtDatiRicevuti, JournalLine(from + i));
}

void JournalFigures(zb::MainWindow& window, const std::vector<long>& sizes) {
    std::printf("journal (txtDatiRicevuti, lines of %zu characters, added on top)\n",
                JournalLine(0).size());
    std::printf("%10s %18s %18s %14s\n", "lines", "ms per line (cpu)", "ms per line (wall)",
                "KB per line");
    long held = 0;
    const long measured = 2000;
    for (long size : sizes) {
        // Grow to the size by the same path the receiver uses, in bursts with the view updated.
        const long before = ResidentKilobytes();
        const long grownFrom = held;
        while (held < size) {
            const long burst = std::min(size - held, 5000L);
            AddLines(window, held, burst);
            held += burst;
            QApplication::processEvents();
        }
        const long grown = held - grownFrom;
        const double kbPerLine =
            grown > 0 ? static_cast<double>(ResidentKilobytes() - before) / grown : 0.0;
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = ProcessorSeconds();
        for (long i = 0; i < measured; ++i) {
            window.PrependLine(zb::Ctl::txtDatiRicevuti, JournalLine(held + i));
            if (i % 10 == 9) QApplication::processEvents();  // a tick's worth, then a repaint
        }
        QApplication::processEvents();
        const double wallMs = timer.nsecsElapsed() / 1e6 / measured;
        const double cpuMs = (ProcessorSeconds() - cpuStart) * 1000.0 / measured;
        held += measured;
        if (grown > 0)
            std::printf("%10ld %18.4f %18.4f %14.3f\n", size, cpuMs, wallMs, kbPerLine);
        else
            std::printf("%10ld %18.4f %18.4f %14s\n", size, cpuMs, wallMs, "-");
        std::fflush(stdout);
    }
}

void IdleFigures(zb::MainWindow& window, int seconds) {
    QApplication::processEvents();
    const double start = ProcessorSeconds();
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(seconds * 1000);
    const double used = ProcessorSeconds() - start;
    std::printf(
        "idle window, port closed, Timer1 running: %.3f s of processor in %.1f s = %.2f %% "
        "of a core\n",
        used, wall.elapsed() / 1000.0, 100.0 * used / (wall.elapsed() / 1000.0));
    (void)window;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int idleSeconds = 10;
    std::vector<long> sizes = {0, 100000, 500000};
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--idle-seconds") idleSeconds = std::stoi(argv[i + 1]);
        if (option == "--sizes") {
            sizes.clear();
            std::string list = argv[i + 1];
            for (std::size_t at = 0; at < list.size();) {
                std::size_t comma = list.find(',', at);
                if (comma == std::string::npos) comma = list.size();
                sizes.push_back(std::stol(list.substr(at, comma - at)));
                at = comma + 1;
            }
        }
    }
    Console parts;
    zb::WindowParts window_parts{parts.port,     parts.clock, parts.pacer, parts.store,
                                 zb::Timer1Tick, {},          &parts.op};
    zb::MainWindow window(window_parts);
    parts.op.answers = {"1"};
    window.Load();
    window.show();
    IdleFigures(window, idleSeconds);
    window.findChild<zb::MultiRowTabs*>("SSTab2")->setCurrentIndex(2);  // the journal in view
    JournalFigures(window, sizes);
    return 0;
}
