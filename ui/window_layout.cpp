// Building the main window's controls from the layout tables.
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>

#include "commands/catalogue.h"
#include "commands/hardware_setup.h"
#include "ui/control_names.h"
#include "ui/logic/auto_test.h"
#include "ui/logic/clear_buttons.h"
#include "ui/logic/startup.h"
#include "ui/main_window.h"
#include "ui/multi_row_tabs.h"
#include "ui/setup_field.h"
#include "ui/text_area.h"
#include "ui/twips.h"

namespace zb {
namespace {

// The rows on the set-up tab after its button; controls in a frame are placed relative to it.
// clang-format off
constexpr Control kSetupHardware[] = {
    {Kind::Frame, "Frame2", "Acquisizione 4 byte - valore assoluto - da 0 a 4.294.967.296", {1905, 4455, 4935, 1590}},
    {Kind::Label, "Label8", "Valore 4 byte", {105, 345, 2640, 195}, "Frame2"},
    {Kind::SetupField, "SetUpH_4byte", "Text1", {120, 660, 2640, 285}, "Frame2", -1, nullptr, Ctl::SetUpH_4byte},
    {Kind::NoteLabel, "lbl4byte", "Inviato il valore di questo campo", {120, 1065, 2400, 285}, "Frame2", -1, nullptr, Ctl::lbl4byte},
    {Kind::Frame, "Frame1", "Acquisizione singoli byte - valore singolo byte da 0 a 255", {6900, 4455, 6300, 1590}},
    {Kind::Label, "Label4", "Valore 4° byte", {150, 375, 1395, 195}, "Frame1"},
    {Kind::Label, "Label5", "Valore 3° byte", {1725, 375, 1395, 195}, "Frame1"},
    {Kind::Label, "Label6", "Valore 2° byte", {3255, 375, 1395, 195}, "Frame1"},
    {Kind::Label, "Label7", "Valore 1° byte", {4770, 375, 1395, 195}, "Frame1"},
    {Kind::SetupField, "SetUpH_1byte_04", "Text1", {150, 690, 1350, 285}, "Frame1", -1, nullptr, Ctl::SetUpH_1byte_04},
    {Kind::SetupField, "SetUpH_1byte_03", "Text1", {1740, 690, 1350, 285}, "Frame1", -1, nullptr, Ctl::SetUpH_1byte_03},
    {Kind::SetupField, "SetUpH_1byte_02", "Text1", {3270, 690, 1350, 285}, "Frame1", -1, nullptr, Ctl::SetUpH_1byte_02},
    {Kind::SetupField, "SetUpH_1byte_01", "Text1", {4785, 690, 1350, 285}, "Frame1", -1, nullptr, Ctl::SetUpH_1byte_01},
    {Kind::NoteLabel, "lblSingolibyte", "Inviato il valore di questi campi", {150, 1080, 5985, 285}, "Frame1", -1, nullptr, Ctl::lblSingolibyte},
    {Kind::NoteLabel, "Label1", "", {1890, 6120, 9660, 1395}},
};
constexpr Control kProtocolNote[] = {
    {Kind::NoteLabel, "Label19", "Questo messaggio viene inviato al lettore / decodificatore per impostare il tipo di protocollo che deve essere utilizzato.", {1800, 4200, 9660, 1395}},
};
constexpr Control kBatchMessages[] = {
    {Kind::NoteLabel, "Messaggi", "Messaggi", {1800, 4080, 14700, 4755}, nullptr, -1, nullptr, Ctl::Messaggi},
};
// clang-format on

// A command tab: the command of its "Invia comando" button, and what stands there besides.
struct CommandTab {
    int index;  // 0: a tab captioned "." that holds nothing
    int buttonTop = 4080;
    std::span<const Control> extras = {};
};

// The command tabs in their order.
// clang-format off
constexpr CommandTab kCommandTabs[] = {
    {1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {9}, {10}, {11}, {12}, {13}, {14}, {15}, {16}, {17},
    {18}, {19}, {50}, {51}, {52}, {23},
    {98, 4545, kSetupHardware},
    {99, 4080, kProtocolNote},
    {53}, {54},
    {100, 4080, kBatchMessages},
    {55}, {0}, {0}, {0}, {0}, {0}, {0},
};
// clang-format on
constexpr int kFirstCommandTab = 28;  // "55 Reset GPS"

// The outer tabs.
constexpr const char* kOuterTabs[] = {
    "Command", "Messagge send",  "Messagge Send / Receive", "Only Messagge recv 2",
    "Tempi",   "Test automatico"};
constexpr int kFirstOuterTab = 5;  // "Test automatico"

// The automatic test's controls, top to bottom.
// clang-format off
constexpr Control kTestTab[] = {
    {Kind::Button, "Command2", "Clear", {135, 900, 3390, 1365}},
    {Kind::Label, "Label9", "Cicli", {375, 3420, 1335, 375}},
    {Kind::Label, "Label3", "Pausa tra un messaggio e l'altro", {360, 4320, 1335, 465}},
    {Kind::TextField, "Cicli", "2", {375, 3660, 1215, 375}, nullptr, -1, nullptr, Ctl::Cicli},
    {Kind::TextField, "Pausa", "100", {360, 4815, 1215, 375}, nullptr, -1, nullptr, Ctl::Pausa},
    {Kind::CheckBox, "CheckVF", "versione firmware", {390, 5490, 2670, 315}, nullptr, -1, nullptr, Ctl::CheckVF},
    {Kind::CheckBox, "CheckMD", "Memoria disponibile", {390, 5850, 2670, 315}, nullptr, -1, nullptr, Ctl::CheckMD},
    {Kind::CheckBox, "CheckPM", "Puntatori memoria", {390, 6240, 2670, 315}, nullptr, -1, nullptr, Ctl::CheckPM},
    {Kind::CheckBox, "CheckDO", "Data e ora", {390, 6600, 2670, 315}, nullptr, -1, nullptr, Ctl::CheckDO},
    {Kind::Button, "Command1", "Invia messaggi", {345, 6960, 3180, 1605}},
    {Kind::Button, "Command3", "Stop ciclo", {345, 9045, 3135, 510}},
};
// clang-format on

// The labels beside the fields, which name them.
constexpr LabelFor kFieldLabels[] = {
    {"Label8", "SetUpH_4byte"},    {"Label4", "SetUpH_1byte_04"}, {"Label5", "SetUpH_1byte_03"},
    {"Label6", "SetUpH_1byte_02"}, {"Label7", "SetUpH_1byte_01"}, {"Label9", "Cicli"},
    {"Label3", "Pausa"},
};

constexpr int kGridFixedColumnTwips = 375;

struct PanelLayout {
    const char* key;
    int widthTwips;  // 0: the rest of the bar
    const char* text;
    const char* toolTip;
};
constexpr PanelLayout kPanels[] = {
    {"Status", 1440, "Stato:", "Stato porta comunicazioni"},
    {"Settings", 0, "Impostazioni:", "Impostazioni porta comunicazioni"},
    {"Tempo", 1800, "", "Real time "},
};

QPushButton* AddGreyClearButton(QWidget* parent, int index, Place place) {
    auto* button = static_cast<QPushButton*>(
        AddControl(parent, {Kind::Button, "Cleartxt", "Clear", place, nullptr, index}));
    button->setStyleSheet("background-color: rgb(128, 128, 128);");
    return button;
}

}  // namespace

void MainWindow::BuildWindow() {
    NameControl(this, "Zb_test");
    setWindowTitle("Zb_Test");
    auto* client = new QWidget(this);
    NameControl(client, "client");
    setCentralWidget(client);
    BuildMenus();
    BuildStatusBar();

    auto* sstab2 = new MultiRowTabs(5, Px(295), client);
    NameControl(sstab2, "SSTab2");
    sstab2->setGeometry(TwipsRect(45, 105, 18630, 10200));
    for (const char* caption : kOuterTabs) sstab2->AddTab(caption);
    BuildCommandTabs(sstab2->page(0));
    BuildTextTabs(sstab2);
    BuildGrid(sstab2->page(4));
    BuildTestTab(sstab2->page(5));
    sstab2->setCurrentIndex(kFirstOuterTab);
    SetLabels(client, kFieldLabels);
    // The text areas and the grid have no caption: each is named after its tab.
    for (int i = 0; i < sstab2->count(); ++i)
        for (auto* area :
             sstab2->page(i)->findChildren<QAbstractScrollArea*>(Qt::FindDirectChildrenOnly))
            area->setAccessibleName(sstab2->tabText(i));

    // The stored client area holds the status bar; the menu bar comes on top of it.
    resize(Px(18045), menuBar()->sizeHint().height() + Px(10710));
}

void MainWindow::BuildMenus() {
    QMenu* port = menuBar()->addMenu("&Communication port");
    NameControl(port, "mnuPort");
    mnuOpen_ = port->addAction("&Open COMM");
    NameControl(mnuOpen_, "mnuOpen");
    mnuOpen_->setCheckable(true);
    connect(mnuOpen_, &QAction::triggered, this, &MainWindow::MnuOpenClick);
    QAction* separator = port->addSeparator();
    NameControl(separator, "mbar1");
    QAction* properties = port->addAction("&Properties");
    NameControl(properties, "mnuProperties");
    connect(properties, &QAction::triggered, this, &MainWindow::MnuPropertiesClick);
    QMenu* about = menuBar()->addMenu("&?");
    NameControl(about, "About");
    QAction* aboutEntry = about->addAction("&About");
    NameControl(aboutEntry, "mnuAbout");
    connect(aboutEntry, &QAction::triggered, this, &MainWindow::MnuAboutClick);
}

void MainWindow::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    NameControl(bar, "sbrStatus");
    bar->setSizeGripEnabled(false);
    bar->setFixedHeight(Px(375));
    for (const PanelLayout& entry : kPanels) {
        auto* panel = new QLabel(QString::fromUtf8(entry.text), bar);
        NameControl(panel, QString("sbrStatus_") + entry.key);
        panel->setProperty("key", entry.key);
        panel->setToolTip(entry.toolTip);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (entry.widthTwips > 0) {
            panel->setFixedWidth(Px(entry.widthTwips));
            // a fixed indent, so that the room for a text fitted to the panel is known
            panel->setIndent(panel->fontMetrics().horizontalAdvance('x') / 2);
            fittedPanels_.insert(panel);
        } else {
            panel->setMinimumWidth(1);
        }
        bar->addWidget(panel, entry.widthTwips > 0 ? 0 : 1);
        panels_[entry.key] = panel;
    }
}

void MainWindow::BuildCommandTabs(QWidget* page) {
    auto* sstab1 = new MultiRowTabs(10, Px(1000), page);
    NameArrayElement(sstab1, "SSTab1", 100);
    sstab1->setGeometry(TwipsRect(240, 795, 17325, 9270));
    QFont buttonFont("MS Sans Serif");
    buttonFont.setPointSizeF(9.75);
    for (const CommandTab& entry : kCommandTabs) {
        const int index = entry.index;
        QWidget* tab = sstab1->AddTab(index ? QString::fromUtf8(TabCaption(index)) : ".");
        if (index == 0) continue;
        auto* button =
            static_cast<QPushButton*>(AddControl(tab, {Kind::Button,
                                                       "Comando",
                                                       "Invia comando",
                                                       {120, entry.buttonTop, 1620, 1485},
                                                       nullptr,
                                                       index}));
        button->setFont(buttonFont);
        connect(button, &QPushButton::clicked, this, [this, index] { ComandoClick(index); });
        comando_[index] = button;
        AddBoundControls(tab, entry.extras);
    }
    QFont tabFont("Times New Roman");
    tabFont.setPointSizeF(9.75);
    sstab1->SetTabFont(tabFont);
    sstab1->setCurrentIndex(kFirstCommandTab);
}

void MainWindow::AddBoundControls(QWidget* root, std::span<const Control> rows) {
    const std::vector<QWidget*> built = AddControls(root, rows);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].bound) continue;
        const Ctl control = *rows[i].bound;
        if (auto* field = qobject_cast<SetupField*>(built[i])) {
            field->SetValidator([this, control] { return ValidateSetupField(console_, control); });
            setupFields_[control] = field;
        }
        if (auto* field = qobject_cast<QLineEdit*>(built[i])) fields_[control] = field;
        if (auto* label = qobject_cast<QLabel*>(built[i])) labels_[control] = label;
        if (auto* box = qobject_cast<QCheckBox*>(built[i])) boxes_[control] = box;
    }
}

void MainWindow::BuildTextTabs(MultiRowTabs* tabs) {
    struct AreaLayout {
        int tab;
        Ctl control;
        const char* name;
        Place place;
    };
    const AreaLayout areas[] = {
        {1, Ctl::txtDatiInviati, "txtDatiInviati", {45, 660, 15570, 8760}},
        {2, Ctl::txtDatiRicevuti, "txtDatiRicevuti", {75, 720, 18285, 8745}},
        {3, Ctl::txtComodo, "txtComodo", {105, 705, 16065, 9240}},
    };
    for (const AreaLayout& entry : areas) {
        auto* area = new TextArea(tabs->page(entry.tab));
        NameControl(area, entry.name);
        area->setGeometry(entry.place.Rect());
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        areas_[entry.control] = area;
    }
    QPushButton* clear2 = AddGreyClearButton(tabs->page(1), 2, {15, 9480, 15585, 645});
    connect(clear2, &QPushButton::clicked, this, [this] { CleartxtClick(*this, 2); });
    QPushButton* clear1 = AddGreyClearButton(tabs->page(2), 1, {30, 9480, 17625, 555});
    connect(clear1, &QPushButton::clicked, this, [this] { CleartxtClick(*this, 1); });
}

void MainWindow::BuildGrid(QWidget* page) {
    // Row 0 and column 0 are the grid's fixed row and column: the headers.
    grid_ = new QTableWidget(34, 199, page);
    NameControl(grid_, "MSHFlexGrid1");
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);  // only start-up writes the labels
    grid_->setGeometry(TwipsRect(120, 780, 18225, 9255));
    QStringList empty;
    for (int c = 0; c < 199; ++c) empty << "";
    grid_->setHorizontalHeaderLabels(empty);
    QStringList emptyRows;
    for (int r = 0; r < 34; ++r) emptyRows << "";
    grid_->setVerticalHeaderLabels(emptyRows);
    // The fixed column holds no text, yet the operator resizes the rows by dragging in it: wide
    // enough to aim at, about a row's height.
    grid_->verticalHeader()->setFixedWidth(Px(kGridFixedColumnTwips));
}

void MainWindow::LabelGrid() {
    for (int column = 1; column <= kGridLabelledColumns; ++column)
        grid_->setItem(0, column - 1,
                       new QTableWidgetItem(QString::fromStdString(GridLabel(column))));
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Resizing one row resizes them all.
    connect(grid_->verticalHeader(), &QHeaderView::sectionResized, grid_,
            [this](int, int, int size) {
                QHeaderView* rows = grid_->verticalHeader();
                const QSignalBlocker blocker(rows);
                rows->setDefaultSectionSize(size);
                for (int r = 0; r < grid_->rowCount(); ++r) rows->resizeSection(r, size);
            });
}

void MainWindow::BuildTestTab(QWidget* page) {
    AddBoundControls(page, kTestTab);
    for (Ctl field : {Ctl::Cicli, Ctl::Pausa}) fields_[field]->setMaxLength(5);
    for (const auto& [control, box] : boxes_) box->setChecked(true);
    connect(page->findChild<QPushButton*>("Command2"), &QPushButton::clicked, this,
            [this] { Command2Click(*this); });
    connect(page->findChild<QPushButton*>("Command1"), &QPushButton::clicked, this,
            [this] { Command1Click(console_); });
    connect(page->findChild<QPushButton*>("Command3"), &QPushButton::clicked, this,
            [this] { Command3Click(console_); });
    auto* log = new TextArea(page);
    NameControl(log, "txt_TA_Inviati");
    log->setGeometry(TwipsRect(3645, 840, 3945, 9075));
    log->setLineWrapMode(QPlainTextEdit::NoWrap);
    log->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    areas_[Ctl::txt_TA_Inviati] = log;
}

}  // namespace zb
