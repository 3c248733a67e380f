#include "ui/properties_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>

#include "ui/control_names.h"
#include "ui/dialog_font.h"
#include "ui/fit_text.h"
#include "ui/twips.h"

namespace zb {
namespace {

QComboBox* AddList(QWidget* parent, const char* name, QRect place,
                   const std::vector<std::string>& items) {
    auto* list = new QComboBox(parent);
    NameControl(list, name);
    list->setEditable(false);
    list->setGeometry(place);
    for (const std::string& item : items) list->addItem(QString::fromStdString(item));
    return list;
}

QLabel* AddLabel(QWidget* parent, const char* name, const char* caption, QRect place) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    NameControl(label, name);
    label->setGeometry(place);
    FitCaption(label, label->text(), label->contentsRect().size(), 0);
    return label;
}

QGroupBox* AddFrame(QWidget* parent, const char* name, const char* caption, QRect place) {
    auto* frame = new QGroupBox(QString::fromUtf8(caption), parent);
    NameControl(frame, name);
    frame->setGeometry(place);
    return frame;
}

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
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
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
    auto* panel = new QWidget(this);  // in the dialog's font from the start
    NameControl(panel, "fraSettings");
    panel->resize(Px(5445), Px(3495));
    AddLabel(panel, "Label1", "Porta:", TwipsRect(330, 180, 495, 315));
    cboPort_ = AddList(panel, "cboPort", TwipsRect(900, 150, 1425, 315), items.ports);
    lblDevice_ = AddLabel(panel, "lblDevice", "", TwipsRect(2415, 180, 2940, 315));
    for (int i = 0; i < cboPort_->count(); ++i) {
        const std::string device = i < static_cast<int>(devices_.size()) ? devices_[i] : "";
        cboPort_->setItemData(
            i, QString::fromStdString(device.empty() ? "nessun dispositivo" : device),
            Qt::ToolTipRole);
    }
    connect(cboPort_, &QComboBox::currentIndexChanged, this, &PropertiesDialog::ShowDevice);

    QGroupBox* speed =
        AddFrame(panel, "Frame1", "Velocità massima", TwipsRect(180, 630, 2340, 870));
    cboSpeed_ = AddList(speed, "cboSpeed", TwipsRect(375, 330, 1695, 315), items.speeds);

    QGroupBox* connection = AddFrame(panel, "fraConnection", "Impostazioni connessione",
                                     TwipsRect(180, 1635, 2325, 1770));
    AddLabel(connection, "Label3", "Bit di dati:", TwipsRect(180, 375, 840, 315));
    cboDataBits_ =
        AddList(connection, "cboDataBits", TwipsRect(1050, 330, 1140, 315), items.dataBits);
    AddLabel(connection, "Label4", "Parità:", TwipsRect(180, 855, 840, 315));
    cboParity_ = AddList(connection, "cboParity", TwipsRect(1050, 810, 1140, 315), items.parities);
    AddLabel(connection, "Label5", "Bit di stop:", TwipsRect(180, 1320, 840, 315));
    cboStopBits_ =
        AddList(connection, "cboStopBits", TwipsRect(1050, 1260, 1140, 315), items.stopBits);

    QGroupBox* echo = AddFrame(panel, "Frame7", "&Eco", TwipsRect(2595, 630, 1590, 870));
    const QRect echoPlaces[] = {TwipsRect(135, 360, 600, 255), TwipsRect(795, 420, 600, 255)};
    auto* echoGroup = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        auto* option = new QRadioButton(QString::fromStdString(items.echoes[i]), echo);
        NameArrayElement(option, "optEcho", i);
        option->setGeometry(echoPlaces[i]);
        echoGroup->addButton(option, i);
        optEcho_.push_back(option);
    }
    connect(echoGroup, &QButtonGroup::idToggled, this, [this](int index, bool on) {
        if (on) echoChoice_ = index == 1;
    });

    QGroupBox* flow =
        AddFrame(panel, "Frame5", "&Controllo di flusso", TwipsRect(2595, 1635, 1620, 1770));
    auto* flowGroup = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        auto* option = new QRadioButton(QString::fromStdString(items.flows[i]), flow);
        NameArrayElement(option, "optFlow", i);
        option->setGeometry(TwipsRect(180, 345 + 300 * i, 1095, 255));
        flowGroup->addButton(option, i);
        optFlow_.push_back(option);
    }
    connect(flowGroup, &QButtonGroup::idToggled, this, [this](int index, bool on) {
        if (on) flowChoice_ = index;
    });

    auto* ok = new QPushButton("OK", panel);
    NameControl(ok, "cmdOK");
    ok->setGeometry(TwipsRect(4320, 600, 1080, 300));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &PropertiesDialog::OkClick);
    auto* cancel = new QPushButton("Annulla", panel);
    NameControl(cancel, "cmdCancel");
    cancel->setGeometry(TwipsRect(4335, 1065, 1080, 300));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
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
