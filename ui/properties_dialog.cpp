#include "ui/properties_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "ui/control_names.h"
#include "ui/controls.h"
#include "ui/dialog_font.h"
#include "ui/twips.h"

namespace zb {
namespace {

int Selected(const QComboBox* list) {
    return list->currentIndex();
}

}  // namespace

PropertiesDialog::PropertiesDialog(Console& console, SettingsStore& store, PortDeviceList devices,
                                   QWidget* parent)
    : QDialog(parent), console_(console), store_(store) {
    if (devices) devices_ = devices();
    Build();
    // Load: centred on the screen, then the port's values.
    CentreOnScreenWhenShown(*this);
    LoadPropertySettings();
}

void PropertiesDialog::Build() {
    NameControl(this, "frmProperties");
    setFont(DialogFont());
    setWindowTitle(QString::fromUtf8("Proprietà porta di comunicazione"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(Px(6015), Px(4260));
    auto* tabs = new QTabWidget(this);
    NameControl(tabs, "tabSettings");
    tabs->setGeometry(TwipsRect(90, 105, 5820, 4065));
    auto* page = new QWidget;
    tabs->addTab(page, QString::fromUtf8("Proprietà"));
    QWidget* panel = BuildPanel();
    // The panel is laid into the tab strip's client area, keeping its size.
    panel->setParent(page);
    panel->move(0, 0);
}

QWidget* PropertiesDialog::BuildPanel() {
    const PropertyLists& items = PropertyItems();
    // Controls in a frame are placed relative to it.
    // clang-format off
    const Control rows[] = {
        {Kind::LineLabel, "Label1", "Porta:", {330, 180, 495, 315}},
        {Kind::List, "cboPort", "", {900, 150, 1425, 315}, nullptr, -1, &items.ports},
        {Kind::LineLabel, "lblDevice", "", {2415, 180, 2940, 315}},
        {Kind::Frame, "Frame1", "Velocità massima", {180, 630, 2340, 870}},
        {Kind::List, "cboSpeed", "", {375, 330, 1695, 315}, "Frame1", -1, &items.speeds},
        {Kind::Frame, "fraConnection", "Impostazioni connessione", {180, 1635, 2325, 1770}},
        {Kind::LineLabel, "Label3", "Bit di dati:", {180, 375, 840, 315}, "fraConnection"},
        {Kind::List, "cboDataBits", "", {1050, 330, 1140, 315}, "fraConnection", -1, &items.dataBits},
        {Kind::LineLabel, "Label4", "Parità:", {180, 855, 840, 315}, "fraConnection"},
        {Kind::List, "cboParity", "", {1050, 810, 1140, 315}, "fraConnection", -1, &items.parities},
        {Kind::LineLabel, "Label5", "Bit di stop:", {180, 1320, 840, 315}, "fraConnection"},
        {Kind::List, "cboStopBits", "", {1050, 1260, 1140, 315}, "fraConnection", -1, &items.stopBits},
        {Kind::Frame, "Frame7", "&Eco", {2595, 630, 1590, 870}},
        {Kind::Option, "optEcho", "", {135, 360, 600, 255}, "Frame7", 0, &items.echoes},
        {Kind::Option, "optEcho", "", {795, 420, 600, 255}, "Frame7", 1, &items.echoes},
        {Kind::Frame, "Frame5", "&Controllo di flusso", {2595, 1635, 1620, 1770}},
        {Kind::Option, "optFlow", "", {180, 345, 1095, 255}, "Frame5", 0, &items.flows},
        {Kind::Option, "optFlow", "", {180, 645, 1095, 255}, "Frame5", 1, &items.flows},
        {Kind::Option, "optFlow", "", {180, 945, 1095, 255}, "Frame5", 2, &items.flows},
        {Kind::Option, "optFlow", "", {180, 1245, 1095, 255}, "Frame5", 3, &items.flows},
        {Kind::DefaultButton, "cmdOK", "OK", {4320, 600, 1080, 300}},
        {Kind::Button, "cmdCancel", "Annulla", {4335, 1065, 1080, 300}},
    };
    // clang-format on
    auto* panel = new QWidget(this);  // in the dialog's font from the start
    NameControl(panel, "fraSettings");
    panel->resize(Px(5445), Px(3495));
    AddControls(panel, rows);
    constexpr LabelFor kListLabels[] = {
        {"Label1", "cboPort"},
        {"Label3", "cboDataBits"},
        {"Label4", "cboParity"},
        {"Label5", "cboStopBits"},
    };
    SetLabels(panel, kListLabels);

    cboPort_ = panel->findChild<QComboBox*>("cboPort");
    cboSpeed_ = panel->findChild<QComboBox*>("cboSpeed");
    cboDataBits_ = panel->findChild<QComboBox*>("cboDataBits");
    cboParity_ = panel->findChild<QComboBox*>("cboParity");
    cboStopBits_ = panel->findChild<QComboBox*>("cboStopBits");
    lblDevice_ = panel->findChild<QLabel*>("lblDevice");
    for (int i = 0; i < cboPort_->count(); ++i) {
        const std::string device = i < static_cast<int>(devices_.size()) ? devices_[i] : "";
        cboPort_->setItemData(
            i, QString::fromStdString(device.empty() ? "nessun dispositivo" : device),
            Qt::ToolTipRole);
    }
    connect(cboPort_, &QComboBox::currentIndexChanged, this, &PropertiesDialog::ShowDevice);

    // Each option array is a group; a click on an option sets the dialog's choice.
    auto group = [this, panel](const char* array, std::size_t size,
                               std::vector<QRadioButton*>& options) {
        auto* buttons = new QButtonGroup(this);
        for (int i = 0; i < static_cast<int>(size); ++i) {
            auto* option = panel->findChild<QRadioButton*>(QString("%1_%2").arg(array).arg(i));
            buttons->addButton(option, i);
            options.push_back(option);
        }
        return buttons;
    };
    connect(group("optEcho", items.echoes.size(), optEcho_), &QButtonGroup::idToggled, this,
            [this](int index, bool on) {
                if (on) echoChoice_ = index == 1;
            });
    connect(group("optFlow", items.flows.size(), optFlow_), &QButtonGroup::idToggled, this,
            [this](int index, bool on) {
                if (on) flowChoice_ = index;
            });
    connect(panel->findChild<QPushButton*>("cmdOK"), &QPushButton::clicked, this,
            &PropertiesDialog::OkClick);
    connect(panel->findChild<QPushButton*>("cmdCancel"), &QPushButton::clicked, this,
            &QDialog::reject);
    return panel;
}

void PropertiesDialog::ShowDevice(int portIndex) {
    const std::string device =
        portIndex >= 0 && portIndex < static_cast<int>(devices_.size()) ? devices_[portIndex] : "";
    lblDevice_->setText(
        QString::fromStdString(device.empty() ? "nessun dispositivo" : "= " + device));
    lblDevice_->setToolTip(lblDevice_->text());
}

void PropertiesDialog::LoadPropertySettings() {
    Show(zb::LoadPropertySettings(console_.port));
}

void PropertiesDialog::Show(const PropertyChoices& choices) {
    cboPort_->setCurrentIndex(choices.port);
    ShowDevice(choices.port);
    cboSpeed_->setCurrentIndex(choices.speed);
    cboDataBits_->setCurrentIndex(choices.dataBits);
    cboParity_->setCurrentIndex(choices.parity);
    cboStopBits_->setCurrentIndex(choices.stopBits);
    if (choices.flow >= 0) optFlow_[choices.flow]->setChecked(true);
    optEcho_[choices.echo ? 1 : 0]->setChecked(true);
}

PropertyChoices PropertiesDialog::Choices() const {
    PropertyChoices choices;
    choices.port = Selected(cboPort_);
    choices.speed = Selected(cboSpeed_);
    choices.dataBits = Selected(cboDataBits_);
    choices.parity = Selected(cboParity_);
    choices.stopBits = Selected(cboStopBits_);
    const bool anyFlow =
        std::any_of(optFlow_.begin(), optFlow_.end(),
                    [](const QRadioButton* option) { return option->isChecked(); });
    choices.flow = anyFlow ? flowChoice_ : -1;
    choices.echo = echoChoice_;
    return choices;
}

void PropertiesDialog::OkClick() {
    if (PropertiesOk(console_, store_, Choices())) accept();
}

void PropertiesDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace zb
