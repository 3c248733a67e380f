// The properties dialog and the About box.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>

#include "tests/ui/window_fixture.h"
#include "ui/about_dialog.h"
#include "ui/controls.h"
#include "ui/properties_dialog.h"

namespace zb {
namespace {

using test::FromTwips;

struct PropertiesDialogTest : ::testing::Test, test::WindowFixture {
    std::unique_ptr<PropertiesDialog> Open() {
        return std::make_unique<PropertiesDialog>(
            window->console(), store, [this] { return devices; }, window.get());
    }
    static QString Shown(PropertiesDialog& d, const char* list) {
        return d.findChild<QComboBox*>(list)->currentText();
    }
    static QRadioButton* Option(PropertiesDialog& d, const char* array, int index) {
        return d.findChild<QRadioButton*>(QString("%1_%2").arg(array).arg(index));
    }
};

TEST_F(PropertiesDialogTest, OpensWithThePortsValuesAndItsLayout) {
    auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), "Proprietà porta di comunicazione");
    EXPECT_EQ(dialog->size(), QSize(401, 284));
    EXPECT_EQ(dialog->findChild<QTabWidget*>("tabSettings")->tabText(0), "Proprietà");
    EXPECT_EQ(dialog->findChild<QWidget*>("fraSettings")->size(), QSize(363, 233));
    EXPECT_EQ(dialog->findChild<QWidget*>("cboPort")->geometry(), FromTwips(900, 150, 1425, 315));
    EXPECT_EQ(dialog->findChild<QWidget*>("cmdOK")->geometry(), FromTwips(4320, 600, 1080, 300));
    EXPECT_EQ(Option(*dialog, "optFlow", 3)->geometry(), FromTwips(180, 1245, 1095, 255));
    EXPECT_EQ(Shown(*dialog, "cboSpeed"), "9600");
    EXPECT_EQ(Shown(*dialog, "cboParity"), "Nessuna");
    EXPECT_EQ(Shown(*dialog, "cboDataBits"), "8");
    EXPECT_EQ(Shown(*dialog, "cboStopBits"), "1");
    EXPECT_EQ(Shown(*dialog, "cboPort"), "Com1");
    EXPECT_TRUE(Option(*dialog, "optFlow", 0)->isChecked());
    EXPECT_TRUE(Option(*dialog, "optEcho", 0)->isChecked());
    EXPECT_EQ(Option(*dialog, "optFlow", 3)->text(), "Xon/RTS");
    EXPECT_FALSE(dialog->findChild<QComboBox*>("cboPort")->isEditable());
    EXPECT_TRUE(dialog->findChild<QPushButton*>("cmdOK")->isDefault());
    // the device each "ComN" stands for
    auto* device = dialog->findChild<QLabel*>("lblDevice");
    EXPECT_THAT(device->text().toStdString(), ::testing::HasSubstr("/dev/ttyS0"));
    dialog->findChild<QComboBox*>("cboPort")->setCurrentIndex(1);
    EXPECT_EQ(device->text(), "nessun dispositivo");
    EXPECT_EQ(dialog->findChild<QComboBox*>("cboPort")->itemData(2, Qt::ToolTipRole).toString(),
              "/dev/ttyUSB0");
}

TEST_F(PropertiesDialogTest, OkAppliesSavesAndCloses) {
    auto dialog = Open();
    dialog->findChild<QComboBox*>("cboSpeed")->setCurrentText("19200");
    dialog->findChild<QComboBox*>("cboParity")->setCurrentText("Even");
    dialog->findChild<QComboBox*>("cboDataBits")->setCurrentText("7");
    dialog->findChild<QComboBox*>("cboStopBits")->setCurrentText("1,5");
    dialog->findChild<QComboBox*>("cboPort")->setCurrentIndex(2);
    Option(*dialog, "optFlow", 2)->click();
    Option(*dialog, "optEcho", 1)->click();
    EXPECT_EQ(dialog->FlowChoice(), 2);
    EXPECT_TRUE(dialog->EchoChoice());
    dialog->findChild<QPushButton*>("cmdOK")->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(port.Settings(), "19200,e,7,1.5");
    EXPECT_EQ(port.CommPort(), 3);
    EXPECT_EQ(port.Handshaking(), 2);
    EXPECT_EQ(store.Read("Zb Test", "Properties", "Echo", ""), "True");
    EXPECT_EQ(store.Read("Zb Test", "Properties", "Settings", ""), "19200,e,7,1.5");
    // the next opening shows the new values, and echo "Off" again
    auto again = Open();
    EXPECT_EQ(Shown(*again, "cboStopBits"), "1,5");
    EXPECT_EQ(Shown(*again, "cboPort"), "Com3");
    EXPECT_TRUE(Option(*again, "optEcho", 0)->isChecked());
}

TEST_F(PropertiesDialogTest, AnOpenPortThatCannotMoveKeepsTheDialogOpen) {
    window->MnuOpenClick();
    auto dialog = Open();
    dialog->show();
    port.openFailure = "porta COM2: porta in uso";
    dialog->findChild<QComboBox*>("cboPort")->setCurrentIndex(1);
    dialog->findChild<QPushButton*>("cmdOK")->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].text, "porta COM2: porta in uso");
    EXPECT_FALSE(window->findChild<QAction*>("mnuOpen")->isChecked());
    EXPECT_EQ(port.CommPort(), 1);
    EXPECT_FALSE(port.PortOpen());
    EXPECT_TRUE(store.writes.empty());
    EXPECT_EQ(Shown(*dialog, "cboPort"), "Com2");  // the operator's choice stays
}

TEST_F(PropertiesDialogTest, CancelEscapeAndTheCloseBoxChangeNothing) {
    auto dialog = Open();
    dialog->show();
    dialog->findChild<QComboBox*>("cboSpeed")->setCurrentText("300");
    dialog->findChild<QComboBox*>("cboPort")->setCurrentIndex(9);
    Option(*dialog, "optFlow", 1)->click();
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    dialog->findChild<QPushButton*>("cmdCancel")->click();
    EXPECT_FALSE(dialog->isVisible());
    auto closed = Open();
    closed->show();
    closed->close();
    EXPECT_EQ(port.Settings(), "9600,n,8,1");
    EXPECT_EQ(port.CommPort(), 1);
    EXPECT_EQ(port.Handshaking(), 0);
    EXPECT_TRUE(store.writes.empty());
}

struct AboutTest : ::testing::Test, test::WindowFixture {
    std::vector<std::string> started;
    std::unique_ptr<AboutDialog> Open(const std::string& searchPath, bool startWorks = true) {
        return std::make_unique<AboutDialog>(
            op, window.get(),
            [this, startWorks](const std::string& program) {
                started.push_back(program);
                return startWorks;
            },
            searchPath);
    }
    QString Label(AboutDialog& d, const char* name) { return d.findChild<QLabel*>(name)->text(); }
};

TEST_F(AboutTest, ShowsTitleVersionAndEmptyNotes) {
    auto about = Open("");
    EXPECT_EQ(about->windowTitle(), "Informazioni su Zb Test");
    EXPECT_EQ(Label(*about, "lblTitle"), "Zb Test");
    EXPECT_EQ(Label(*about, "lblVersion"), "Versione 1.0.2");
    EXPECT_EQ(Label(*about, "lblDescription"), "");
    EXPECT_EQ(Label(*about, "lblDisclaimer"), "");
    EXPECT_EQ(about->size(), QSize(382, 237));
    auto* ok = about->findChild<QPushButton*>("cmdOK");
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(ok->geometry(), FromTwips(4245, 2625, 1260, 345));
    EXPECT_EQ(about->findChild<QPushButton*>("cmdSysInfo")->text(), "&System Info...");
    EXPECT_EQ(about->findChild<QFrame*>("Line1_0")->height(), 2);
    EXPECT_EQ(about->findChild<QFrame*>("Line1_1")->palette().color(QPalette::Window),
              QColor(128, 128, 128));
    // Escape presses OK too
    about->show();
    QTest::keyClick(about.get(), Qt::Key_Escape);
    EXPECT_FALSE(about->isVisible());
}

TEST_F(AboutTest, SystemInfoStartsAProgramFoundOnThePathOrSaysThereIsNone) {
    auto none = Open("/nonexistent-folder");
    none->findChild<QPushButton*>("cmdSysInfo")->click();
    EXPECT_TRUE(started.empty());
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].text, "Le informazioni sul sistema non sono attualmente disponibili.");
    EXPECT_EQ(op.messages[0].caption, "Zb Test");
    EXPECT_EQ(op.messages[0].icon, Operator::Icon::None);

    QTemporaryDir folder;
    const QString program = folder.filePath("hardinfo");
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    auto found = Open(folder.path().toStdString());
    found->StartSysInfo();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], program.toStdString());
    EXPECT_EQ(op.messages.size(), 1u);

    auto refused = Open(folder.path().toStdString(), false);
    refused->StartSysInfo();
    EXPECT_EQ(op.messages.size(), 2u);
}

// Where the window or a dialog stands against the middle of the screen's work area, from its
// outer edges (title bar and borders included): left minus right gap, top minus bottom gap.
QPoint OffCentre(const QWidget& window) {
    const QRect outer = window.frameGeometry();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    return {(outer.left() - area.left()) - (area.right() - outer.right()),
            (outer.top() - area.top()) - (area.bottom() - outer.bottom())};
}

struct CentringTest : ::testing::Test, test::WindowFixture {};

TEST_F(CentringTest, WindowAndDialogsOpenCentredByTheirOuterSize) {
    PropertiesDialog properties(
        window->console(), store, [this] { return devices; }, window.get());
    AboutDialog about(op, window.get(), {}, "");
    // The headless screen is narrower than the window, and its platform keeps a window's left
    // edge on the screen: the window is made smaller so that only the centring shows.
    window->resize(600, 400);
    for (QWidget* shown : {static_cast<QWidget*>(window.get()), static_cast<QWidget*>(&properties),
                           static_cast<QWidget*>(&about)}) {
        SCOPED_TRACE(shown->objectName().toStdString());
        shown->show();
        QApplication::processEvents();
        // a frame that the platform draws, or outer and inner size could not be told apart
        ASSERT_GT(shown->frameGeometry().height(), shown->height());
        const QPoint off = OffCentre(*shown);
        EXPECT_LE(std::abs(off.x()), 1);  // an odd leftover pixel goes to one side
        EXPECT_LE(std::abs(off.y()), 1);
    }
}

// Before the platform has framed a dialog (X11 until the window manager has done it), the frame
// of the window it belongs to stands in for its own.
TEST_F(CentringTest, ADialogNotFramedYetTakesItsWindowsFrame) {
    window->show();
    QApplication::processEvents();
    AboutDialog about(op, window.get(), {}, "");
    ASSERT_EQ(about.frameGeometry(), about.geometry());
    CentreOnScreen(about);
    const QSize frame = window->frameGeometry().size() - window->size();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(about.pos(),
              QPoint(area.x() + (area.width() - about.width() - frame.width()) / 2,
                     area.y() + (area.height() - about.height() - frame.height()) / 2));
}

}  // namespace
}  // namespace zb
