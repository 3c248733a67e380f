// Renders the window, its tabs and the dialogs as PNG files in the build folder, for people to
// look at. Each rendering must come out as a picture of the control's size.
#include <gtest/gtest.h>
#include <QDir>
#include <QPixmap>

#include "tests/ui/window_fixture.h"
#include "ui/about_dialog.h"
#include "ui/app_icon.h"
#include "ui/multi_row_tabs.h"
#include "ui/properties_dialog.h"

namespace zb {
namespace {

void Save(QWidget* widget, const QString& name) {
    QDir().mkpath(ZB_SCREENSHOT_DIR);
    QApplication::processEvents();
    const QPixmap picture = widget->grab();
    ASSERT_EQ(picture.size(), widget->size());
    const QString file = QDir(ZB_SCREENSHOT_DIR).filePath(name + ".png");
    ASSERT_TRUE(picture.save(file)) << file.toStdString();
}

struct ScreenshotTest : ::testing::Test, test::WindowFixture {};

TEST_F(ScreenshotTest, MainWindowTabsAndDialogs) {
    Load();
    window->MnuOpenClick();
    window->ComandoClick(1);  // a send report, its character line with control bytes
    window->SetStatusPanel("Tempo", "13/12/2026 - 03:31:25");
    window->show();
    auto* outer = Find<MultiRowTabs>("SSTab2");
    auto* commands = Find<MultiRowTabs>("SSTab1_100");
    for (int i = 0; i < outer->count(); ++i) {
        outer->setCurrentIndex(i);
        Save(window.get(),
             QString("main_%1_%2")
                 .arg(i)
                 .arg(outer->tabText(i).replace(QRegularExpression("[^A-Za-z0-9]+"), "_")));
    }
    outer->setCurrentIndex(0);
    for (int tab : {3, 23, 24}) {
        commands->setCurrentIndex(tab);
        Save(window.get(),
             QString("command_%1")
                 .arg(commands->tabText(tab).replace(QRegularExpression("[^A-Za-z0-9]+"), "_")));
    }
    PropertiesDialog properties(
        window->console(), store, [this] { return devices; }, window.get());
    properties.show();
    Save(&properties, "properties");
    AboutDialog about(op, window.get(), {}, "");
    about.show();
    Save(&about, "about");
    const QImage icon = AppIconImage();
    EXPECT_EQ(icon.size(), QSize(134, 72));
    EXPECT_LE(icon.colorCount(), 256);
    EXPECT_GT(icon.colorCount(), 0);
    EXPECT_TRUE(icon.save(QDir(ZB_SCREENSHOT_DIR).filePath("icon.png")));
}

}  // namespace
}  // namespace zb
