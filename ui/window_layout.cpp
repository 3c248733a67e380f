// Building the main window's controls from the layout tables.
#include <QCheckBox>
#include <QGroupBox>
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
#include "ui/fit_text.h"
#include "ui/logic/auto_test.h"
#include "ui/logic/clear_buttons.h"
#include "ui/logic/startup.h"
#include "ui/main_window.h"
#include "ui/multi_row_tabs.h"
#include "ui/setup_field.h"
#include "ui/text_area.h"
#include "ui/twips.h"

namespace zb {

QRect Place::Rect() const {
    return TwipsRect(x, y, width, height);
}

namespace {

// The command tabs in their order: the index of the tab's "Invia comando" button; 0 for the six
// tabs captioned "." that hold nothing.
constexpr int kCommandTabs[] = {1,  2,  3,  4,   5,  6,  7,  8,  9,  10, 11, 12,
                                13, 14, 15, 16,  17, 18, 19, 50, 51, 52, 23, 98,
                                99, 53, 54, 100, 55, 0,  0,  0,  0,  0,  0};
constexpr int kFirstCommandTab = 28;  // "55 Reset GPS"

// The outer tabs.
constexpr const char* kOuterTabs[] = {
    "Command", "Messagge send",  "Messagge Send / Receive", "Only Messagge recv 2",
    "Tempi",   "Test automatico"};
constexpr int kFirstOuterTab = 5;  // "Test automatico"

// Set-up fields in Frame2 / Frame1, their captions above them.
struct CaptionLayout {
    const char* name;
    const char* caption;
    Place place;
};
constexpr CaptionLayout kSingleByteCaptions[] = {
    {"Label4", "Valore 4° byte", {150, 375, 1395, 195}},
    {"Label5", "Valore 3° byte", {1725, 375, 1395, 195}},
    {"Label6", "Valore 2° byte", {3255, 375, 1395, 195}},
    {"Label7", "Valore 1° byte", {4770, 375, 1395, 195}},
};
constexpr FieldLayout kSingleByteFields[] = {
    {Ctl::SetUpH_1byte_04, "SetUpH_1byte_04", {150, 690, 1350, 285}},
    {Ctl::SetUpH_1byte_03, "SetUpH_1byte_03", {1740, 690, 1350, 285}},
    {Ctl::SetUpH_1byte_02, "SetUpH_1byte_02", {3270, 690, 1350, 285}},
    {Ctl::SetUpH_1byte_01, "SetUpH_1byte_01", {4785, 690, 1350, 285}},
};

struct CheckLayout {
    Ctl control;
    const char* name;
    const char* caption;
    Place place;
};
constexpr CheckLayout kTestChecks[] = {
    {Ctl::CheckVF, "CheckVF", "versione firmware", {390, 5490, 2670, 315}},
    {Ctl::CheckMD, "CheckMD", "Memoria disponibile", {390, 5850, 2670, 315}},
    {Ctl::CheckPM, "CheckPM", "Puntatori memoria", {390, 6240, 2670, 315}},
    {Ctl::CheckDO, "CheckDO", "Data e ora", {390, 6600, 2670, 315}},
};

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

QLabel* AddLabel(QWidget* parent, const char* name, const char* caption, Place place) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    NameControl(label, name);
    label->setGeometry(place.Rect());
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(label->window()->font());  // not a frame's title font
    FitCaption(label, label->text(), label->contentsRect().size(), Qt::TextWordWrap);
    return label;
}

// A label with a single border on light grey, its text in the colour of an active title bar.
QLabel* AddNoteLabel(QWidget* parent, const char* name, const char* caption, Place place) {
    QLabel* label = AddLabel(parent, name, caption, place);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(1);
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, QColor(224, 224, 224));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::Active, QPalette::Highlight));
    label->setPalette(pal);
    return label;
}

QPushButton* AddButton(QWidget* parent, const QString& caption, Place place) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(place.Rect());
    button->setAutoDefault(false);
    return button;
}

QPushButton* AddGreyClearButton(QWidget* parent, int index, Place place) {
    QPushButton* button = AddButton(parent, "Clear", place);
    NameArrayElement(button, "Cleartxt", index);
    button->setStyleSheet("background-color: rgb(128, 128, 128);");
    return button;
}

QGroupBox* AddFrame(QWidget* parent, const char* name, const char* caption, Place place) {
    auto* frame = new QGroupBox(QString::fromUtf8(caption), parent);
    NameControl(frame, name);
    frame->setGeometry(place.Rect());
    // the title stands inside the frame's border, a few pixels in from each side
    FitCaption(frame, frame->title(), QSizeF(frame->width() - 12, frame->height()), 0);
    return frame;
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
        if (entry.widthTwips > 0)
            panel->setFixedWidth(Px(entry.widthTwips));
        else
            panel->setMinimumWidth(1);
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
    for (int index : kCommandTabs) {
        QWidget* tab = sstab1->AddTab(index ? QString::fromUtf8(TabCaption(index)) : ".");
        if (index == 0) continue;
        QPushButton* button =
            AddButton(tab, "Invia comando", {120, index == 98 ? 4545 : 4080, 1620, 1485});
        NameArrayElement(button, "Comando", index);
        button->setFont(buttonFont);
        connect(button, &QPushButton::clicked, this, [this, index] { ComandoClick(index); });
        comando_[index] = button;
        if (index == 98) BuildSetupHardware(tab);
        if (index == 99)
            AddNoteLabel(tab, "Label19",
                         "Questo messaggio viene inviato al lettore / decodificatore per impostare "
                         "il tipo di protocollo che deve essere utilizzato.",
                         {1800, 4200, 9660, 1395});
        if (index == 100)
            labels_[Ctl::Messaggi] =
                AddNoteLabel(tab, "Messaggi", "Messaggi", {1800, 4080, 14700, 4755});
    }
    QFont tabFont("Times New Roman");
    tabFont.setPointSizeF(9.75);
    sstab1->SetTabFont(tabFont);
    sstab1->setCurrentIndex(kFirstCommandTab);
}

void MainWindow::BuildSetupHardware(QWidget* tab) {
    QGroupBox* frame2 =
        AddFrame(tab, "Frame2", "Acquisizione 4 byte - valore assoluto - da 0 a 4.294.967.296",
                 {1905, 4455, 4935, 1590});
    AddLabel(frame2, "Label8", "Valore 4 byte", {105, 345, 2640, 195});
    AddSetupField(frame2, {Ctl::SetUpH_4byte, "SetUpH_4byte", {120, 660, 2640, 285}});
    labels_[Ctl::lbl4byte] = AddNoteLabel(frame2, "lbl4byte", "Inviato il valore di questo campo",
                                          {120, 1065, 2400, 285});
    QGroupBox* frame1 =
        AddFrame(tab, "Frame1", "Acquisizione singoli byte - valore singolo byte da 0 a 255",
                 {6900, 4455, 6300, 1590});
    for (const CaptionLayout& caption : kSingleByteCaptions)
        AddLabel(frame1, caption.name, caption.caption, caption.place);
    for (const FieldLayout& entry : kSingleByteFields) AddSetupField(frame1, entry);
    labels_[Ctl::lblSingolibyte] = AddNoteLabel(
        frame1, "lblSingolibyte", "Inviato il valore di questi campi", {150, 1080, 5985, 285});
    AddNoteLabel(tab, "Label1", "", {1890, 6120, 9660, 1395});
}

void MainWindow::AddSetupField(QWidget* frame, const FieldLayout& entry) {
    auto* field = new SetupField(frame);
    NameControl(field, entry.name);
    field->setGeometry(entry.place.Rect());
    field->setFont(font());  // not the frame's title font
    field->setText("Text1");
    const Ctl control = entry.control;
    field->SetValidator([this, control] { return ValidateSetupField(console_, control); });
    setupFields_[control] = field;
    fields_[control] = field;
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
    QPushButton* clear = AddButton(page, "Clear", {135, 900, 3390, 1365});
    NameControl(clear, "Command2");
    connect(clear, &QPushButton::clicked, this, [this] { Command2Click(*this); });
    AddLabel(page, "Label9", "Cicli", {375, 3420, 1335, 375});
    struct TestField {
        Ctl control;
        const char* name;
        const char* text;
        Place place;
    };
    const TestField testFields[] = {{Ctl::Cicli, "Cicli", "2", {375, 3660, 1215, 375}},
                                    {Ctl::Pausa, "Pausa", "100", {360, 4815, 1215, 375}}};
    AddLabel(page, "Label3", "Pausa tra un messaggio e l'altro", {360, 4320, 1335, 465});
    for (const TestField& entry : testFields) {
        auto* field = new QLineEdit(entry.text, page);
        NameControl(field, entry.name);
        field->setGeometry(entry.place.Rect());
        field->setMaxLength(5);
        fields_[entry.control] = field;
    }
    for (const CheckLayout& entry : kTestChecks) {
        auto* box = new QCheckBox(entry.caption, page);
        NameControl(box, entry.name);
        box->setGeometry(entry.place.Rect());
        box->setChecked(true);
        boxes_[entry.control] = box;
    }
    QPushButton* start = AddButton(page, "Invia messaggi", {345, 6960, 3180, 1605});
    NameControl(start, "Command1");
    connect(start, &QPushButton::clicked, this, [this] { Command1Click(console_); });
    QPushButton* stop = AddButton(page, "Stop ciclo", {345, 9045, 3135, 510});
    NameControl(stop, "Command3");
    connect(stop, &QPushButton::clicked, this, [this] { Command3Click(console_); });
    auto* log = new TextArea(page);
    NameControl(log, "txt_TA_Inviati");
    log->setGeometry(TwipsRect(3645, 840, 3945, 9075));
    log->setLineWrapMode(QPlainTextEdit::NoWrap);
    log->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    areas_[Ctl::txt_TA_Inviati] = log;
}

}  // namespace zb
