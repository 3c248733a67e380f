#include "ui/about_dialog.h"

#include <QFrame>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <cstdlib>

#include "seams/console.h"
#include "ui/control_names.h"
#include "ui/controls.h"
#include "ui/dialog_font.h"
#include "ui/logic/about_info.h"
#include "ui/twips.h"
#include "ui/version.h"

namespace zb {
namespace {

QFrame* AddLine(QWidget* parent, int index, QRect place, QColor colour) {
    auto* line = new QFrame(parent);
    NameArrayElement(line, "Line1", index);
    line->setGeometry(place);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, colour);
    line->setPalette(pal);
    return line;
}

bool StartDetached(const std::string& program) {
    return QProcess::startDetached(QString::fromStdString(program), {});
}

}  // namespace

AboutDialog::AboutDialog(Operator& op, QWidget* parent, ProgramStarter start,
                         std::string searchPath)
    : QDialog(parent),
      op_(op),
      start_(start ? std::move(start) : StartDetached),
      searchPath_(std::move(searchPath)) {
    Build();
    Load();
}

std::string AboutDialog::DefaultSearchPath() {
    const char* path = std::getenv("PATH");
    return path ? path : "";
}

void AboutDialog::Build() {
    NameControl(this, "frmAbout");
    setFont(DialogFont());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(Px(5730), Px(3555));
    // clang-format off
    constexpr Control kRows[] = {
        {Kind::LineLabel, "picIcon", "", {240, 240, 540, 540}},
        {Kind::Label, "lblTitle", "", {1050, 240, 3885, 480}},
        {Kind::Label, "lblVersion", "", {1050, 780, 3885, 225}},
        {Kind::Label, "lblDescription", "", {1080, 1125, 3885, 1170}},
        {Kind::Label, "lblDisclaimer", "", {255, 2625, 3870, 825}},
        {Kind::DefaultButton, "cmdOK", "OK", {4245, 2625, 1260, 345}},
        {Kind::Button, "cmdSysInfo", "&System Info...", {4260, 3075, 1245, 345}},
    };
    // clang-format on
    AddControls(this, kRows);
    // The etched rule: a grey line with a white one, two pixels wide, just under it.
    AddLine(this, 1, QRect(Px(90), Px(2445), Px(5654) - Px(90) + 1, 1), QColor(128, 128, 128));
    AddLine(this, 0, QRect(Px(105), Px(2460), Px(5654) - Px(105) + 1, 2), QColor(255, 255, 255));
    connect(findChild<QPushButton*>("cmdOK"), &QPushButton::clicked, this, &QDialog::accept);
    connect(findChild<QPushButton*>("cmdSysInfo"), &QPushButton::clicked, this,
            &AboutDialog::StartSysInfo);
    // Escape closes the dialog as OK does (QDialog's own reject).
}

void AboutDialog::Load() {
    CentreOnScreenWhenShown(*this);
    setWindowTitle(QString::fromStdString(AboutCaption(kAppTitle)));
    findChild<QLabel*>("lblVersion")
        ->setText(
            QString::fromStdString(VersionText(kVersionMajor, kVersionMinor, kVersionRevision)));
    findChild<QLabel*>("lblTitle")->setText(kAppTitle);
    findChild<QLabel*>("lblDescription")->setText(kAppComment);
    findChild<QLabel*>("lblDisclaimer")->setText(kAppLegalNotice);
}

void AboutDialog::StartSysInfo() {
#ifdef _WIN32
    auto exists = [](const std::filesystem::path& file) {
        std::error_code error;
        return std::filesystem::is_regular_file(file, error);
    };
    if (auto program = SystemInfoFromRegistry(GetKeyValue, exists)) {
        if (start_(program->string())) return;
        return op_.MessageBox(kSysInfoUnavailable, kAppTitle, Operator::Icon::None);
    }
#endif
    if (auto program = FindSystemInfoProgram(searchPath_)) {
        if (start_(program->string())) return;
    }
    op_.MessageBox(kSysInfoUnavailable, kAppTitle, Operator::Icon::None);
}

}  // namespace zb
