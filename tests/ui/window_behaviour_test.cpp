// The window's handlers through its controls, on the fake port.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <functional>

#include "tests/ui/window_fixture.h"
#include "ui/multi_row_tabs.h"
#include "ui/text_area.h"

namespace zb {
namespace {

struct WindowBehaviourTest : ::testing::Test, test::WindowFixture {
    WindowBehaviourTest() { Load(); }
    QAction* OpenEntry() { return Find<QAction>("mnuOpen"); }
    int VisibleButtons() {
        int shown = 0;
        for (QPushButton* b : window->findChildren<QPushButton*>(QRegularExpression("^Comando_")))
            shown += b->isHidden() ? 0 : 1;
        return shown;
    }
};

TEST_F(WindowBehaviourTest, OpenCommTogglesThePortTheCheckMarkAndTheButtons) {
    OpenEntry()->trigger();
    EXPECT_TRUE(port.PortOpen());
    EXPECT_TRUE(OpenEntry()->isChecked());
    EXPECT_EQ(VisibleButtons(), 29);
    EXPECT_THAT(port.dtr, ::testing::ElementsAre(false));
    OpenEntry()->trigger();
    EXPECT_FALSE(port.PortOpen());
    EXPECT_FALSE(OpenEntry()->isChecked());
    EXPECT_EQ(VisibleButtons(), 0);
    EXPECT_EQ(OpenEntry()->text(), "&Open COMM");
}

TEST_F(WindowBehaviourTest, APortThatCannotOpenWarnsOnceAndStaysUnchecked) {
    port.openFailure = "porta COM1: dispositivo inesistente";
    OpenEntry()->trigger();
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].text, "porta COM1: dispositivo inesistente");
    EXPECT_FALSE(OpenEntry()->isChecked());
    EXPECT_EQ(VisibleButtons(), 0);
}

TEST_F(WindowBehaviourTest, ClosingTheWindowDuringATestRunEndsTheRunAtTheEndOfItsCycle) {
    OpenEntry()->trigger();
    window->show();
    window->SetText(Ctl::Cicli, "50");
    pacer.onEvents = [this] {
        if (port.written.size() == 1) window->close();
    };
    Find<QPushButton>("Command1")->click();
    EXPECT_EQ(port.written.size(), 4u);
    EXPECT_THAT(window->Text(Ctl::txt_TA_Inviati), ::testing::EndsWith("FINE"));
}

TEST_F(WindowBehaviourTest, ACommandButtonSendsItsFrame) {
    OpenEntry()->trigger();
    Find<QPushButton>("Comando_1")->click();
    ASSERT_EQ(port.written.size(), 1u);
    EXPECT_EQ(port.written[0], std::string("\x00\x01\x01\x00\x00\x00\x01\r\n", 9));
    EXPECT_THAT(window->Text(Ctl::txtDatiRicevuti), ::testing::HasSubstr(" : Send : (0) (1) (1)"));
    EXPECT_THAT(window->Text(Ctl::txtDatiInviati), ::testing::HasSubstr("StartMessage=(0) "));
}

TEST_F(WindowBehaviourTest, TheSetUpBatchListsItsStepsInMessaggiLineByLine) {
    EXPECT_EQ(window->Text(Ctl::Messaggi), "Messaggi");
    OpenEntry()->trigger();
    Find<QPushButton>("Comando_100")->click();
    EXPECT_EQ(port.written.size(), 8u);
    EXPECT_THAT(window->Text(Ctl::Messaggi), ::testing::StartsWith("Messaggi inviati\r\n\r\n"));
    const QString shown = Find<QLabel>("Messaggi")->text();
    EXPECT_FALSE(shown.contains('\r'));
    EXPECT_EQ(shown.count('\n'), 10);
}

TEST_F(WindowBehaviourTest, ClearButtonsEmptyTheirAreasAndTheRawView) {
    auto fill = [this] {
        for (Ctl area :
             {Ctl::txtDatiRicevuti, Ctl::txtDatiInviati, Ctl::txtComodo, Ctl::txt_TA_Inviati})
            window->SetText(area, "riga\r\n");
    };
    fill();
    Find<QPushButton>("Cleartxt_1")->click();
    EXPECT_EQ(window->Text(Ctl::txtDatiRicevuti), "");
    EXPECT_EQ(window->Text(Ctl::txtComodo), "");
    EXPECT_EQ(window->Text(Ctl::txtDatiInviati), "riga\r\n");
    fill();
    Find<QPushButton>("Cleartxt_2")->click();
    EXPECT_EQ(window->Text(Ctl::txtDatiInviati), "");
    EXPECT_EQ(window->Text(Ctl::txtComodo), "");
    EXPECT_EQ(window->Text(Ctl::txtDatiRicevuti), "riga\r\n");
    fill();
    Find<QPushButton>("Command2")->click();
    EXPECT_EQ(window->Text(Ctl::txt_TA_Inviati), "");
    EXPECT_EQ(window->Text(Ctl::txtComodo), "riga\r\n");
}

TEST_F(WindowBehaviourTest, TextAreasCountCrLfAsTwoAndCutByCharacters) {
    window->SetText(Ctl::txtComodo, "ab\r\ncd");
    EXPECT_EQ(window->Length(Ctl::txtComodo), 6u);
    window->Truncate(Ctl::txtComodo, 5);
    EXPECT_EQ(window->Text(Ctl::txtComodo), "ab\r\nc");
    window->Truncate(Ctl::txtComodo, 4);
    EXPECT_EQ(window->Text(Ctl::txtComodo), "ab\r\n");
    window->Truncate(Ctl::txtComodo, 3);  // between CR and LF: the line without its end
    EXPECT_EQ(window->Text(Ctl::txtComodo), "ab");
    window->SetText(Ctl::txt_TA_Inviati, "");
    window->Append(Ctl::txt_TA_Inviati, "\r\nprogr. 00000001");
    window->Append(Ctl::txt_TA_Inviati, "\r\n\r\nFINE");
    EXPECT_EQ(window->Text(Ctl::txt_TA_Inviati), "\r\nprogr. 00000001\r\n\r\nFINE");
    EXPECT_EQ(window->Length(Ctl::txt_TA_Inviati), 25u);
    // a non-breaking space (byte A0 shown as Latin-1) reads back unchanged
    window->SetText(Ctl::txtComodo, "a\u00a0b");
    EXPECT_EQ(window->Text(Ctl::txtComodo), "a\u00a0b");
}

TEST_F(WindowBehaviourTest, JournalTakesLinesOnTopEachStayingOneLine) {
    window->PrependLine(Ctl::txtDatiRicevuti, "prima");
    window->PrependLine(Ctl::txtDatiRicevuti, std::string("con\rCR\nLF e \0NUL", 16));
    EXPECT_EQ(window->Text(Ctl::txtDatiRicevuti), "con␍CR␊LF e ␀NUL\r\nprima\r\n");
    EXPECT_EQ(Find<QPlainTextEdit>("txtDatiRicevuti")->document()->blockCount(), 3);
}

TEST_F(WindowBehaviourTest, UndoNeverRemovesAReceivedLine) {
    window->show();
    auto* journal = Find<QPlainTextEdit>("txtDatiRicevuti");
    Find<MultiRowTabs>("SSTab2")->setCurrentIndex(2);
    window->PrependLine(Ctl::txtDatiRicevuti, "ricevuta 1");
    journal->setFocus();
    journal->moveCursor(QTextCursor::End);
    QTest::keyClicks(journal, "nota");
    window->PrependLine(Ctl::txtDatiRicevuti, "ricevuta 2");
    for (int i = 0; i < 5; ++i) QTest::keyClick(journal, Qt::Key_Z, Qt::ControlModifier);
    const std::string text = window->Text(Ctl::txtDatiRicevuti);
    EXPECT_THAT(text, ::testing::StartsWith("ricevuta 2\r\nricevuta 1\r\n"));
}

TEST_F(WindowBehaviourTest, AJournalScrolledDownKeepsShowingItsLinesWhileNewOnesArrive) {
    window->show();
    Find<MultiRowTabs>("SSTab2")->setCurrentIndex(2);
    auto* journal = Find<TextArea>("txtDatiRicevuti");
    // short lines, and lines long enough to wrap over several rows of the view
    for (std::size_t padding : {0, 700}) {
        SCOPED_TRACE(padding);
        window->SetText(Ctl::txtDatiRicevuti, "");
        const std::string tail(padding, 'x');
        for (int i = 0; i < 300; ++i)
            window->PrependLine(Ctl::txtDatiRicevuti, "riga " + std::to_string(i) + tail);
        QApplication::processEvents();
        journal->verticalScrollBar()->setValue(120);
        QApplication::processEvents();
        const QString shown = journal->FirstShownLine();
        for (int i = 0; i < 10; ++i)
            window->PrependLine(Ctl::txtDatiRicevuti, "nuova " + std::to_string(i) + tail);
        QApplication::processEvents();
        EXPECT_EQ(journal->FirstShownLine(), shown);
        // at the top, the newest line is what the operator sees
        journal->verticalScrollBar()->setValue(0);
        window->PrependLine(Ctl::txtDatiRicevuti, "ultima");
        QApplication::processEvents();
        EXPECT_EQ(journal->FirstShownLine(), "ultima");
    }
}

TEST_F(WindowBehaviourTest, AnInvalidSetUpFieldTurnsRedKeepsTheFocusAndBlocksTheFrame) {
    window->show();
    QApplication::setActiveWindow(window.get());
    Find<MultiRowTabs>("SSTab2")->setCurrentIndex(0);
    Find<MultiRowTabs>("SSTab1_100")->setCurrentIndex(23);
    OpenEntry()->trigger();
    auto* field = Find<QLineEdit>("SetUpH_1byte_04");
    field->setFocus(Qt::OtherFocusReason);
    field->setText("256");
    QTest::keyClick(field, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(field->palette().color(QPalette::Base), QColor(255, 0, 0));
    EXPECT_TRUE(field->hasFocus());
    Find<QPushButton>("Comando_98")->click();
    EXPECT_TRUE(port.written.empty());
    EXPECT_TRUE(field->hasFocus());
    Find<QPushButton>("Comando_1")->click();  // a command that does not read the fields
    EXPECT_EQ(port.written.size(), 1u);
    port.written.clear();
    field->setFocus(Qt::OtherFocusReason);

    field->setText("255");
    QTest::keyClick(field, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_NE(field->palette().color(QPalette::Base), QColor(255, 0, 0));
    EXPECT_FALSE(field->hasFocus());
    Find<QPushButton>("Comando_98")->click();
    ASSERT_EQ(port.written.size(), 1u);
    EXPECT_EQ(port.written[0].substr(3, 4), std::string("\xFF\x00\x00\x00", 4));
    EXPECT_FALSE(Find<QLabel>("lblSingolibyte")->isHidden());
}

TEST_F(WindowBehaviourTest, AnInvalidSetUpFieldKeepsItsTabInFront) {
    window->show();
    QApplication::setActiveWindow(window.get());
    auto* outer = Find<MultiRowTabs>("SSTab2");
    auto* commands = Find<MultiRowTabs>("SSTab1_100");
    outer->setCurrentIndex(0);
    commands->setCurrentIndex(23);
    auto* field = Find<QLineEdit>("SetUpH_4byte");
    field->setFocus(Qt::OtherFocusReason);
    field->setText("abc");
    const std::function<void()> switches[] = {
        [&] { QTest::keyClick(field, Qt::Key_Tab, Qt::ControlModifier); },
        [&] { QTest::keyClick(field, Qt::Key_PageUp, Qt::ControlModifier); },
        [&] { commands->tabButton(0)->click(); },
        [&] { outer->tabButton(2)->click(); },
    };
    for (const auto& attempt : switches) {
        attempt();
        QApplication::processEvents();
        EXPECT_EQ(outer->currentIndex(), 0);
        EXPECT_EQ(commands->currentIndex(), 23);
        EXPECT_TRUE(commands->tabButton(23)->isChecked());
        EXPECT_TRUE(field->hasFocus());
        EXPECT_EQ(field->palette().color(QPalette::Base), QColor(255, 0, 0));
    }
    field->setText("7");
    commands->tabButton(0)->click();
    EXPECT_EQ(commands->currentIndex(), 0);
}

}  // namespace
}  // namespace zb
