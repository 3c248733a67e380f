// The whole console window, offscreen, on its port and the receiver's tick, with Com1 pointed for
// this run only at the simulated decoder: on the far side of a pseudo-terminal, or at its address
// on the loopback network (as `scripts/zb run tcp://...` drives it).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <chrono>

#include "commands/comando.h"
#include "fakes/fakes.h"
#include "receiver/tick.h"
#include "seams/port_texts.h"
#include "serial/device_port.h"
#include "serial/port_resolver.h"
#include "serial/qt_platform.h"
#include "tests/e2e/console_over_pty.h"
#include "tests/e2e/decoder_line.h"
#include "ui/logic/startup.h"
#include "ui/main_window.h"

namespace zb::e2e {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;

struct WindowOverLine : ::testing::TestWithParam<Route> {
    std::unique_ptr<DecoderLine> decoder;
    MemorySettingsStore store;
    PortResolver resolver{store};
    DevicePort port{resolver};
    QtClock clock;
    QtPacer pacer;
    ScriptedOperator op{{"1"}};
    std::unique_ptr<MainWindow> window;

    // Starts the decoder, starts the window up with the decoder number 1 and opens the port from
    // the menu.
    void Open(sim::RunnerOptions options = QuietDecoder()) {
        decoder = std::make_unique<DecoderLine>(GetParam(), options);
        ASSERT_EQ(decoder->Error(), "");
        resolver.Override(1, decoder->Device());
        window = std::make_unique<MainWindow>(
            WindowParts{port, clock, pacer, store, Timer1Tick, {}, &op});
        window->Load();
        window->show();
        OpenEntry()->trigger();
        ASSERT_TRUE(port.PortOpen());
    }
    void TearDown() override {
        if (decoder) decoder->Stop();
    }

    QAction* OpenEntry() { return window->findChild<QAction*>("mnuOpen"); }

    bool JournalHas(const std::string& text, int timeoutMs = 3000) {
        return QTest::qWaitFor(
            [&] { return window->Text(Ctl::txtDatiRicevuti).find(text) != std::string::npos; },
            timeoutMs);
    }

    // The journal's lines, oldest first.
    std::vector<std::string> Journal() {
        std::vector<std::string> lines;
        const std::string text = window->Text(Ctl::txtDatiRicevuti);
        for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
             start = end + 2)
            lines.insert(lines.begin(), text.substr(start, end - start));
        return lines;
    }
};

TEST_P(WindowOverLine, StartUpOpenFromTheMenuAndACommandAnsweredInTheJournal) {
    Open();
    ASSERT_EQ(op.prompts.size(), 1u);
    EXPECT_EQ(op.prompts[0].text, kDecoderPrompt);
    EXPECT_TRUE(OpenEntry()->isChecked());
    auto* comando1 = window->findChild<QPushButton*>("Comando_1");
    ASSERT_NE(comando1, nullptr);
    EXPECT_FALSE(comando1->isHidden());

    comando1->click();
    ASSERT_TRUE(JournalHas("Cmd=(129)"));
    const std::string journal = window->Text(Ctl::txtDatiRicevuti);
    const std::size_t answer = journal.find("Recv : SM=(0) Cmd=(129) Decod=(1) Dati=(ZbSim 2.14) ");
    const std::size_t sent = journal.find(" : Send : (0) (1) (1) (0) (0) (0) (1) (13) (10) ");
    EXPECT_NE(answer, std::string::npos);
    ASSERT_NE(sent, std::string::npos);
    EXPECT_LT(answer, sent);  // the newest line on top
    EXPECT_THAT(window->findChild<QLabel*>("sbrStatus_Settings")->text().toStdString(),
                HasSubstr("porta=COM1 setting=9600,n,8,1 porta aperta=True"));
    EXPECT_TRUE(op.messages.empty());
}

TEST_P(WindowOverLine, AnAutomaticTestCycleGetsEveryAnswer) {
    Open();
    window->SetText(Ctl::Cicli, "1");
    window->SetText(Ctl::Pausa, "20");
    window->findChild<QPushButton*>("Command1")->click();
    EXPECT_THAT(window->Text(Ctl::txt_TA_Inviati), EndsWith("transiti\r\n\r\nFINE"));
    for (const char* answer : {"Cmd=(133)", "Cmd=(129)", "Cmd=(130)", "Cmd=(137)"})
        EXPECT_TRUE(JournalHas(answer)) << answer;
}

// The device goes away (a USB adapter pulled out, the device server gone) while passings stream
// in.
TEST_P(WindowOverLine, TheDeviceVanishingIsToldOnceAndTheWindowFollowsTheClosedPort) {
    sim::RunnerOptions options = QuietDecoder();
    options.sim.autoSend = true;
    options.sim.rate = 50;
    Open(options);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Progressives(Journal()).size() >= 3; }, 3000));
    decoder->Stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !op.messages.empty(); }, 3000));
    QTest::qWait(500);  // five more ticks
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].icon, Operator::Icon::Warning);
    EXPECT_EQ(op.messages[0].caption, "Zb Test");
    EXPECT_EQ(op.messages[0].text, decoder->LostText());
    EXPECT_FALSE(port.PortOpen());
    EXPECT_FALSE(OpenEntry()->isChecked());
    EXPECT_TRUE(window->findChild<QPushButton*>("Comando_1")->isHidden());
    EXPECT_THAT(window->findChild<QLabel*>("sbrStatus_Settings")->text().toStdString(),
                HasSubstr("porta aperta=False"));
    const std::vector<long> numbers = Progressives(Journal());
    EXPECT_EQ(numbers.back(), static_cast<long>(numbers.size()));  // nothing lost up to the end

    // Still responsive: a command is refused at once.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ComandoClick(window->console(), 1));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

INSTANTIATE_TEST_SUITE_P(Lines, WindowOverLine, ::testing::Values(Route::Pty, Route::SimListen),
                         [](const ::testing::TestParamInfo<Route>& info) {
                             return RouteName(info.param);
                         });

}  // namespace
}  // namespace zb::e2e
