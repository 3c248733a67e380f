// The real window, offscreen, with Com1 pointed at a network address for this run only: the
// simulated decoder serving TCP on the loopback address, as `scripts/zb run tcp://...` drives it.

#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "fakes/fakes.h"
#include "receiver/tick.h"
#include "serial/device_port.h"
#include "serial/port_resolver.h"
#include "serial/qt_platform.h"
#include "tests/e2e/console_over_pty.h"
#include "tests/e2e/network_decoder.h"
#include "ui/main_window.h"

namespace zb::e2e {
namespace {

TEST(WindowOverNetwork, OpenFromTheMenuComando1AndTheDecodedAnswerInTheJournal) {
    NetworkDecoder decoder(Route::SimListen, QuietDecoder());
    MemorySettingsStore store;
    PortResolver resolver(store);
    resolver.Override(1, decoder.Address());
    DevicePort port(resolver);
    QtClock clock;
    QtPacer pacer;
    ScriptedOperator op({"1"});
    QTemporaryDir dir;
    MainWindow window({port, clock, pacer, store, Timer1Tick, {}, &op});
    window.console().logPath = dir.filePath("Zb_Test_Log.txt").toStdString();
    window.Load();
    window.show();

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
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return window.Text(Ctl::txtDatiRicevuti)
                       .find("Recv : SM=(0) Cmd=(129) Decod=(1) Dati=(ZbSim 2.14) ") !=
                   std::string::npos;
        },
        3000));

    // The server goes: the window says so once and shows the port closed.
    decoder.Stop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !open->isChecked(); }, 3000));
    QTest::qWait(300);
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_NE(op.messages[0].text.find(decoder.Address()), std::string::npos);
    EXPECT_TRUE(comando1->isHidden());
}

}  // namespace
}  // namespace zb::e2e
