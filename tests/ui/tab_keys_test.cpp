// Switching the window's tab controls from the keyboard, in the nested controls of the window.
#include <gtest/gtest.h>

#include "tests/ui/window_fixture.h"
#include "ui/multi_row_tabs.h"

namespace zb {
namespace {

struct TabKeysTest : ::testing::Test, test::WindowFixture {};

constexpr auto kCtrl = Qt::ControlModifier;
constexpr auto kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// One key press in turn, sent to the widget holding the focus.
struct KeyStep {
    const char* focusFirst;  // a control given the focus before the key; nullptr: as it is
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int outerTab;  // SSTab2 afterwards
    int innerTab;  // SSTab1_100 afterwards (35 tabs, the last six captioned ".")
    const char* focusAfter;
};

const KeyStep kSteps[] = {
    // in the command tabs, from the button of the first one: wrapping both ways; an empty page
    // leaves the focus on the tab row, a page with a control takes it back
    {"Comando_1", Qt::Key_Tab, kCtrlShift, 0, 34, "SSTab1_100"},
    {nullptr, Qt::Key_Tab, kCtrl, 0, 0, "Comando_1"},
    {nullptr, Qt::Key_PageDown, kCtrl, 0, 1, "Comando_2"},
    {nullptr, Qt::Key_PageUp, kCtrl, 0, 0, "Comando_1"},
    {nullptr, Qt::Key_Backtab, kCtrlShift, 0, 34, "SSTab1_100"},
    {nullptr, Qt::Key_PageUp, kCtrl, 0, 33, "SSTab1_100"},
    // the tab row holding the focus: arrows, which stop at the ends
    {nullptr, Qt::Key_Right, Qt::NoModifier, 0, 34, "SSTab1_100"},
    {nullptr, Qt::Key_Right, Qt::NoModifier, 0, 34, "SSTab1_100"},
    {nullptr, Qt::Key_Left, Qt::NoModifier, 0, 33, "SSTab1_100"},
    {nullptr, Qt::Key_PageDown, kCtrl, 0, 34, "SSTab1_100"},
    {nullptr, Qt::Key_PageDown, kCtrl, 0, 0, "Comando_1"},
    // an arrow a button passes on leaves the tabs alone
    {nullptr, Qt::Key_Right, Qt::NoModifier, 0, 0, "Comando_1"},
    // the outer tabs, from their own tab row and from controls on their pages
    {"SSTab2", Qt::Key_PageUp, kCtrl, 5, 0, nullptr},
    {nullptr, Qt::Key_Tab, kCtrl, 0, 0, "Comando_1"},
    {"SSTab2", Qt::Key_Left, Qt::NoModifier, 0, 0, "SSTab2"},
    {nullptr, Qt::Key_Right, Qt::NoModifier, 1, 0, "SSTab2"},
    {nullptr, Qt::Key_Right, Qt::NoModifier, 2, 0, "SSTab2"},
    {"txtDatiRicevuti", Qt::Key_Tab, kCtrl, 3, 0, nullptr},
    {nullptr, Qt::Key_PageUp, kCtrl, 2, 0, "txtDatiRicevuti"},
    {nullptr, Qt::Key_PageDown, kCtrl, 3, 0, nullptr},
    {nullptr, Qt::Key_PageDown, kCtrl, 4, 0, nullptr},
    {"MSHFlexGrid1", Qt::Key_PageDown, kCtrl, 5, 0, nullptr},
    {nullptr, Qt::Key_PageUp, kCtrl, 4, 0, "MSHFlexGrid1"},
    {nullptr, Qt::Key_Tab, kCtrlShift, 3, 0, nullptr},
};

TEST_F(TabKeysTest, CtrlTabPageKeysAndArrowsSwitchTheInnermostTabControl) {
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* outer = Find<MultiRowTabs>("SSTab2");
    auto* inner = Find<MultiRowTabs>("SSTab1_100");
    outer->setCurrentIndex(0);
    inner->setCurrentIndex(0);
    int row = 0;
    for (const KeyStep& step : kSteps) {
        SCOPED_TRACE(row++);
        if (step.focusFirst != nullptr) Find<QWidget>(step.focusFirst)->setFocus();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, step.key, step.modifiers);
        EXPECT_EQ(outer->currentIndex(), step.outerTab);
        EXPECT_EQ(inner->currentIndex(), step.innerTab);
        if (step.focusAfter != nullptr) {
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), step.focusAfter);
        }
    }
}

}  // namespace
}  // namespace zb
