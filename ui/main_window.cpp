#include "ui/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "commands/catalogue.h"
#include "commands/comando.h"
#include "commands/hardware_setup.h"
#include "ui/about_dialog.h"
#include "ui/app_icon.h"
#include "ui/control_names.h"
#include "ui/dialog_font.h"
#include "ui/fit_text.h"
#include "ui/logic/port_menu.h"
#include "ui/logic/startup.h"
#include "ui/setup_field.h"
#include "ui/text_area.h"

namespace zb {
namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}
std::string S(const QString& text) {
    return text.toStdString();
}
// The property where a label keeps its text as the handlers wrote it, with CR LF.
constexpr const char* kLabelText = "crlfText";

}  // namespace

MainWindow::MainWindow(WindowParts parts, QWidget* parent)
    : QMainWindow(parent),
      parts_(std::move(parts)),
      console_{parts_.port, parts_.op ? *parts_.op : *this, parts_.clock, parts_.pacer, *this} {
    setWindowIcon(AppIcon());
    setFont(DialogFont());
    BuildWindow();
    CentreOnScreenWhenShown(*this);
    for (const auto& [control, label] : labels_) label->setProperty(kLabelText, label->text());
    timer1_ = new QTimer(this);
    NameControl(timer1_, "Timer1");
    timer1_->setInterval(100);
    connect(timer1_, &QTimer::timeout, this, &MainWindow::Timer1Timer);
    timer1_->start();
}

MainWindow::~MainWindow() = default;

void MainWindow::Load() {
    StartUp(console_, parts_.store);
    LabelGrid();
}

void MainWindow::ComandoClick(int index) {
    // The click on the set-up tab's button moved the focus away from a set-up field whose text
    // is refused: the focus goes back to it and no frame is built. Other commands do not read
    // the fields and go out as usual.
    if (SetupField* invalid = ReadsSetupFields(index) ? InvalidSetupField() : nullptr) {
        invalid->setFocus(Qt::OtherFocusReason);
        return;
    }
    zb::ComandoClick(console_, index);
}

void MainWindow::MnuOpenClick() {
    // The entry toggled its own check mark on the click; the port decides what it shows.
    mnuOpen_->setChecked(console_.port.PortOpen());
    zb::MnuOpenClick(console_);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing ends the program: a running automatic test stops at the end of its cycle instead
    // of going on behind a window that is gone.
    console_.state.StopCiclo = true;
    QMainWindow::closeEvent(event);
}

void MainWindow::MnuPropertiesClick() {
    PropertiesDialog dialog(console_, parts_.store, parts_.devices, this);
    dialog.exec();
}

void MainWindow::MnuAboutClick() {
    AboutDialog dialog(console_.op, this);
    dialog.exec();
}

void MainWindow::Timer1Timer() {
    if (parts_.tick) parts_.tick(console_);
    FollowPort(console_, mnuOpen_->isChecked(), console_.port.TakeFailure());
}

SetupField* MainWindow::InvalidSetupField() const {
    for (const auto& [control, field] : setupFields_)
        if (!field->Valid()) return field;
    return nullptr;
}

std::string MainWindow::Text(Ctl control) {
    if (auto area = areas_.find(control); area != areas_.end()) return S(area->second->CrLfText());
    if (auto field = fields_.find(control); field != fields_.end()) return S(field->second->text());
    if (auto label = labels_.find(control); label != labels_.end())
        return S(label->second->property(kLabelText).toString());
    if (control == Ctl::WindowCaption) return S(windowTitle());
    return {};
}

void MainWindow::SetText(Ctl control, const std::string& text) {
    if (auto area = areas_.find(control); area != areas_.end()) {
        area->second->SetCrLfText(Q(text));
    } else if (auto field = fields_.find(control); field != fields_.end()) {
        field->second->setText(Q(text));
    } else if (auto label = labels_.find(control); label != labels_.end()) {
        // The label keeps the text as written and shows its CR LF as line breaks.
        label->second->setProperty(kLabelText, Q(text));
        label->second->setText(Q(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    } else if (control == Ctl::WindowCaption) {
        setWindowTitle(Q(text));
    }
}

void MainWindow::PrependLine(Ctl control, const std::string& line) {
    if (auto area = areas_.find(control); area != areas_.end()) area->second->PrependLine(Q(line));
}

void MainWindow::Append(Ctl control, const std::string& text) {
    if (auto area = areas_.find(control); area != areas_.end()) {
        area->second->AppendCrLf(Q(text));
    } else {
        SetText(control, Text(control) + text);
    }
}

std::size_t MainWindow::Length(Ctl control) {
    if (auto area = areas_.find(control); area != areas_.end()) return area->second->CrLfLength();
    return static_cast<std::size_t>(Q(Text(control)).size());
}

void MainWindow::Truncate(Ctl control, std::size_t characters) {
    if (auto area = areas_.find(control); area != areas_.end()) {
        area->second->TruncateCrLf(characters);
    } else {
        SetText(control, S(Q(Text(control)).left(static_cast<int>(characters))));
    }
}

void MainWindow::SetVisible(Ctl control, bool visible) {
    if (auto label = labels_.find(control); label != labels_.end())
        label->second->setVisible(visible);
}

bool MainWindow::Checked(Ctl control) {
    auto box = boxes_.find(control);
    return box != boxes_.end() && box->second->isChecked();
}

void MainWindow::SetFieldValid(Ctl control, bool valid) {
    if (auto field = setupFields_.find(control); field != setupFields_.end())
        field->second->SetValid(valid);
}

void MainWindow::SetStatusPanel(const std::string& key, const std::string& text) {
    auto found = panels_.find(key);
    if (found == panels_.end()) return;
    QLabel* panel = found->second;
    const QString shown = Q(text);
    if (panel->text() == shown) return;  // every tick writes the panels, mostly unchanged
    panel->setText(shown);
    if (!fittedPanels_.count(panel)) return;
    // A text too long for the panel (a long date and time) is set smaller, the panel's width
    // kept; a shorter one gets the bar's own font back.
    const QRect room = panel->contentsRect();
    const QFont font = FittedFont(panel->parentWidget()->font(), shown,
                                  QSizeF(room.width() - panel->indent(), room.height()), 0);
    if (font != panel->font()) panel->setFont(font);
}

void MainWindow::SetCommandButtonsVisible(bool visible) {
    for (const auto& [index, button] : comando_) button->setVisible(visible);
}

void MainWindow::SetOpenChecked(bool checked) {
    mnuOpen_->setChecked(checked);
}

std::string MainWindow::InputBox(const std::string& prompt, const std::string& title,
                                 const std::string& defaultAnswer) {
    bool ok = false;
    const QString answer =
        QInputDialog::getText(this, Q(title), Q(prompt), QLineEdit::Normal, Q(defaultAnswer), &ok);
    return ok ? S(answer) : std::string();
}

void MainWindow::MessageBox(const std::string& text, const std::string& caption, Icon icon) {
    QMessageBox box(icon == Icon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon, Q(caption),
                    Q(text), QMessageBox::Ok, this);
    box.exec();
}

}  // namespace zb
