// The whole console window on its Qt serial port and the receiver's tick, with the simulated
// decoder on the far side of a pseudo-terminal.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "fakes/fakes.h"
#include "receiver/tick.h"
#include "serial/port_resolver.h"
#include "serial/qt_platform.h"
#include "serial/qt_serial_port.h"
#include "tools/sim/pseudo_terminal.h"
#include "tools/sim/sim_runner.h"
#include "ui/main_window.h"

namespace zb {
namespace {

struct WindowOverPty : ::testing::Test {
    sim::PseudoTerminal line;
    std::unique_ptr<sim::SimRunner> decoder;
    MemorySettingsStore store;
    PortResolver resolver{store};
    QtSerialPort port{resolver};
    QtClock clock;
    QtPacer pacer;
    ScriptedOperator op{{"1"}};
    std::unique_ptr<MainWindow> window;

    void SetUp() override {
        sim::RunnerOptions options;
        options.sim.seed = 11;
        options.sim.rate = 0;
        decoder = std::make_unique<sim::SimRunner>(line.Master(), options);
        decoder->Start();
        resolver.Override(1, line.Path());
        window = std::make_unique<MainWindow>(
            WindowParts{port, clock, pacer, store, Timer1Tick, {}, &op});
        window->Load();
        window->show();
        window->findChild<QAction*>("mnuOpen")->trigger();
        ASSERT_TRUE(port.PortOpen());
    }
    void TearDown() override { decoder->Stop(); }

    bool JournalHas(const std::string& text, int timeoutMs = 3000) {
        return QTest::qWaitFor(
            [&] { return window->Text(Ctl::txtDatiRicevuti).find(text) != std::string::npos; },
            timeoutMs);
    }
};

TEST_F(WindowOverPty, ACommandIsAnsweredAndDecodedInTheJournal) {
    window->findChild<QPushButton*>("Comando_1")->click();
    EXPECT_TRUE(JournalHas("Cmd=(129)"));
    EXPECT_THAT(window->Text(Ctl::txtDatiRicevuti), ::testing::HasSubstr(" : Send : (0) (1) (1)"));
    EXPECT_THAT(window->findChild<QLabel*>("sbrStatus_Settings")->text().toStdString(),
                ::testing::HasSubstr("porta=COM1 setting=9600,n,8,1 porta aperta=True"));
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(WindowOverPty, AnAutomaticTestCycleGetsEveryAnswer) {
    window->SetText(Ctl::Cicli, "1");
    window->SetText(Ctl::Pausa, "20");
    window->findChild<QPushButton*>("Command1")->click();
    EXPECT_THAT(window->Text(Ctl::txt_TA_Inviati), ::testing::EndsWith("transiti\r\n\r\nFINE"));
    for (const char* answer : {"Cmd=(133)", "Cmd=(129)", "Cmd=(130)", "Cmd=(137)"})
        EXPECT_TRUE(JournalHas(answer)) << answer;
}

TEST_F(WindowOverPty, TheDeviceVanishingIsToldOnceAndTheWindowFollowsTheClosedPort) {
    decoder->Stop();
    line.Close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !op.messages.empty(); }, 3000));
    QTest::qWait(500);  // five more ticks
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].icon, Operator::Icon::Warning);
    EXPECT_EQ(op.messages[0].caption, "Zb Test");
    EXPECT_FALSE(window->findChild<QAction*>("mnuOpen")->isChecked());
    EXPECT_TRUE(window->findChild<QPushButton*>("Comando_1")->isHidden());
}

}  // namespace
}  // namespace zb
