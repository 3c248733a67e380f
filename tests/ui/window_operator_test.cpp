// The window as the operator's side: its own modal input and message boxes.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>

#include "tests/ui/window_fixture.h"

namespace zb {
namespace {

struct WindowOperatorTest : ::testing::Test {
    FakeSerialPort port;
    FakeClock clock;
    RecordingPacer pacer{&clock};
    MemorySettingsStore store;
    MainWindow window{WindowParts{port, clock, pacer, store, {}, {}, nullptr}};

    // Runs `answer` on the modal box once it is up.
    template <typename Box, typename Answer>
    void WhenUp(Answer answer) {
        QTimer::singleShot(0, [answer] {
            auto* box = qobject_cast<Box*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            answer(box);
        });
    }
};

TEST_F(WindowOperatorTest, InputBoxShowsPromptTitleAndDefaultAndCancelGivesNothing) {
    QString title, prompt, shownDefault;
    WhenUp<QInputDialog>([&](QInputDialog* box) {
        title = box->windowTitle();
        prompt = box->labelText();
        shownDefault = box->textValue();
        box->setTextValue("17");
        box->accept();
    });
    EXPECT_EQ(window.console().op.InputBox("Inserire il numero", "Richiesta parametro", "1"), "17");
    EXPECT_EQ(title, "Richiesta parametro");
    EXPECT_EQ(prompt, "Inserire il numero");
    EXPECT_EQ(shownDefault, "1");

    WhenUp<QInputDialog>([](QInputDialog* box) {
        box->setTextValue("abc");
        box->reject();
    });
    EXPECT_EQ(window.console().op.InputBox("Inserire", "Richiesta parametro", "1"), "");
}

TEST_F(WindowOperatorTest, MessageBoxesCarryTheirCaptionIconAndOneOkButton) {
    struct Case {
        Operator::Icon icon;
        QMessageBox::Icon shown;
    };
    for (const Case& c : {Case{Operator::Icon::Warning, QMessageBox::Warning},
                          Case{Operator::Icon::None, QMessageBox::NoIcon}}) {
        QMessageBox::Icon icon{};
        QString caption, text;
        int buttons = 0;
        WhenUp<QMessageBox>([&](QMessageBox* box) {
            icon = box->icon();
            caption = box->windowTitle();
            text = box->text();
            buttons = static_cast<int>(box->buttons().size());
            box->button(QMessageBox::Ok)->click();
        });
        window.console().op.MessageBox("porta chiusa", "Zb Test", c.icon);
        EXPECT_EQ(icon, c.shown);
        EXPECT_EQ(caption, "Zb Test");
        EXPECT_EQ(text, "porta chiusa");
        EXPECT_EQ(buttons, 1);
    }
}

}  // namespace
}  // namespace zb
