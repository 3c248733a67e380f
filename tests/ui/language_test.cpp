// Qt's own texts in the operator's language: the test command runs this program once per locale
// (LC_ALL), and it loads the translations at start as the console does.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "tests/ui/window_fixture.h"
#include "ui/properties_dialog.h"
#include "ui/translations.h"

namespace zb {
namespace {

// What the start-up loading gave, and what Qt reported meanwhile.
bool gLoaded = false;
QStringList gMessages;

void Record(QtMsgType, const QMessageLogContext&, const QString& message) {
    gMessages << message;
}

struct Language {
    const char* lcAll;
    // whether a translation is found; English reads the same with or without one
    std::optional<bool> loaded;
    const char* cancel;
    const char* selectAll;  // the last entry of a text field's context menu
};
const Language kLanguages[] = {
    {"it_IT.UTF-8", true, "Annulla", "Seleziona tutto"},
    {"de_DE.UTF-8", true, "Abbrechen", "Alles auswählen"},
    {"en_US.UTF-8", std::nullopt, "Cancel", "Select All"},
    {"C", false, "Cancel", "Select All"},
};

const Language* ThisRun() {
    const char* lcAll = std::getenv("LC_ALL");
    for (const Language& language : kLanguages)
        if (lcAll && std::string(lcAll) == language.lcAll) return &language;
    return nullptr;
}

// The window with its own modal boxes, on fakes.
struct LanguageTest : ::testing::Test {
    FakeSerialPort port;
    FakeClock clock;
    RecordingPacer pacer{&clock};
    MemorySettingsStore store;
    MainWindow window{WindowParts{port, clock, pacer, store, {}, {}, nullptr}};
    const Language* language = ThisRun();

    void SetUp() override {
        ASSERT_NE(language, nullptr) << "run with LC_ALL set to one of the table's locales";
    }
    // Runs `look` on the modal box once it is up, then closes it.
    template <typename Look>
    static void WhenUp(Look look) {
        QTimer::singleShot(0, [look] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            look(box);
            static_cast<QDialog*>(box)->reject();
        });
    }
};

TEST_F(LanguageTest, InputBoxesAndFieldMenusSpeakTheUsersLanguage) {
    if (language->loaded) {
        EXPECT_EQ(gLoaded, *language->loaded);
    }
    EXPECT_TRUE(gMessages.isEmpty()) << gMessages.join('\n').toStdString();
    QString ok, cancel;
    WhenUp([&](QWidget* box) {
        auto* buttons = box->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        ok = buttons->button(QDialogButtonBox::Ok)->text();
        cancel = buttons->button(QDialogButtonBox::Cancel)->text();
        // for people to look at
        QDir().mkpath(ZB_SCREENSHOT_DIR);
        box->grab().save(
            QDir(ZB_SCREENSHOT_DIR).filePath(QString("input_box_%1.png").arg(language->lcAll)));
    });
    window.console().op.InputBox("Inserire il numero", "Zb Test", "1");
    EXPECT_EQ(ok, "OK");
    EXPECT_EQ(cancel, QString::fromUtf8(language->cancel));

    std::unique_ptr<QMenu> menu(window.findChild<QLineEdit*>("Cicli")->createStandardContextMenu());
    ASSERT_FALSE(menu->actions().isEmpty());
    EXPECT_TRUE(menu->actions().last()->text().startsWith(QString::fromUtf8(language->selectAll)))
        << menu->actions().last()->text().toStdString();
}

// The console's own texts are never translated, in any language: not the dialog's "Annulla", not
// the message boxes' one button, not the menus.
TEST_F(LanguageTest, TheConsolesOwnTextsStayAsTheyAre) {
    PropertiesDialog properties(
        window.console(), store, [] { return std::vector<std::string>{}; }, &window);
    EXPECT_EQ(properties.findChild<QPushButton*>("cmdOK")->text(), "OK");
    EXPECT_EQ(properties.findChild<QPushButton*>("cmdCancel")->text(), "Annulla");
    EXPECT_EQ(window.menuBar()->actions().at(0)->text(), "&Communication port");
    QStringList buttons;
    WhenUp([&](QWidget* box) {
        for (QAbstractButton* button : static_cast<QMessageBox*>(box)->buttons())
            buttons << button->text();
    });
    window.console().op.MessageBox("porta chiusa", "Zb Test", Operator::Icon::None);
    EXPECT_EQ(buttons, QStringList{"OK"});
}

// (The run in C has no translation at all: its Qt texts are the English ones, above.)
TEST_F(LanguageTest, AMissingTranslationFileLoadsNothingAndSaysNothing) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    gMessages.clear();
    qInstallMessageHandler(Record);
    const bool loaded = LoadQtTranslations(*qApp, QLocale(QLocale::Italian), empty.path());
    qInstallMessageHandler(nullptr);
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(gMessages.isEmpty()) << gMessages.join('\n').toStdString();
}

}  // namespace
}  // namespace zb

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler(zb::Record);
    zb::gLoaded = zb::LoadQtTranslations(app);  // as the console does at start
    qInstallMessageHandler(nullptr);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
