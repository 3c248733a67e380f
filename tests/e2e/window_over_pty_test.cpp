// The real window, offscreen, with Com1 pointed at the simulated decoder for this run only.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include "fakes/fakes.h"
#include "receiver/tick.h"
#include "serial/port_resolver.h"
#include "serial/qt_platform.h"
#include "serial/qt_serial_port.h"
#include "tools/sim/pseudo_terminal.h"
#include "tools/sim/sim_runner.h"
#include "ui/logic/startup.h"
#include "ui/main_window.h"

namespace zb::e2e {
namespace {

bool RunEventsUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (done()) return true;
        QThread::msleep(5);
    }
    return false;
}

TEST(WindowOverPty, StartUpOpenFromTheMenuComando1AndTheDecodedAnswerInTheJournal) {
    sim::PseudoTerminal line;
    sim::RunnerOptions options;
    options.sim.rate = 0;
    sim::SimRunner decoder(line.Master(), options);
    decoder.Start();

    MemorySettingsStore store;
    PortResolver resolver(store);
    resolver.Override(1, line.Path());
    QtSerialPort port(resolver);
    QtClock clock;
    QtPacer pacer;
    ScriptedOperator op({"1"});
    QTemporaryDir dir;
    MainWindow window({port, clock, pacer, store, [](Console& c) { Timer1Tick(c); }, {}, &op});
    window.console().logPath = dir.filePath("Zb_Test_Log.txt").toStdString();
    window.Load();
    window.show();
    ASSERT_EQ(op.prompts.size(), 1u);
    EXPECT_EQ(op.prompts[0].text, kDecoderPrompt);

    auto* open = window.findChild<QAction*>("mnuOpen");
    ASSERT_NE(open, nullptr);
    open->trigger();
    EXPECT_TRUE(port.PortOpen());
    EXPECT_TRUE(open->isChecked());
    EXPECT_TRUE(op.messages.empty());

    auto* comando1 = window.findChild<QPushButton*>("Comando_1");
    ASSERT_NE(comando1, nullptr);
    EXPECT_FALSE(comando1->isHidden());
    comando1->click();
    ASSERT_TRUE(RunEventsUntil(
        [&] { return window.Text(Ctl::txtDatiRicevuti).find("Cmd=(129)") != std::string::npos; },
        3000));
    std::string journal = window.Text(Ctl::txtDatiRicevuti);
    std::size_t answer = journal.find("Recv : SM=(0) Cmd=(129) Decod=(1) Dati=(ZbSim 2.14) ");
    std::size_t sent = journal.find(" : Send : (0) (1) (1) (0) (0) (0) (1) (13) (10) ");
    EXPECT_NE(answer, std::string::npos);
    ASSERT_NE(sent, std::string::npos);
    EXPECT_LT(answer, sent);  // the newest line on top
    EXPECT_TRUE(op.messages.empty());
    decoder.Stop();
}

}  // namespace
}  // namespace zb::e2e
