// The main window's structure against what is known of it independently of the tables that
// build it: names, kinds, captions, which page or frame holds what, counts, a few places, and
// no control covering another or reaching out of its container.
#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <set>

#include "tests/ui/window_fixture.h"
#include "ui/about_dialog.h"
#include "ui/multi_row_tabs.h"
#include "ui/properties_dialog.h"

namespace zb {
namespace {

using test::FromTwips;

struct WindowStructureTest : ::testing::Test, test::WindowFixture {
    // The caption of the tab whose page holds the control, or the name of its frame.
    QString ContainerOf(const QWidget* control) const {
        for (const MultiRowTabs* tabs : window->findChildren<MultiRowTabs*>())
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->page(i) == control->parentWidget()) return tabs->tabText(i);
        return control->parentWidget()->objectName();
    }
};

// The named controls standing directly on a container; Qt's own parts are not among them.
std::vector<QWidget*> ControlsOn(const QWidget* container) {
    std::vector<QWidget*> controls;
    for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->objectName().isEmpty() && !child->objectName().startsWith("qt_"))
            controls.push_back(child);
    return controls;
}

// The named controls on a container and in the frames and tab pages within it, at any depth.
void CollectControls(const QWidget* container, std::vector<QWidget*>& found) {
    for (QWidget* control : ControlsOn(container)) {
        found.push_back(control);
        if (qobject_cast<QGroupBox*>(control)) CollectControls(control, found);
        if (auto* tabs = qobject_cast<MultiRowTabs*>(control))
            for (int i = 0; i < tabs->count(); ++i) CollectControls(tabs->page(i), found);
    }
}

std::vector<QWidget*> AllControls(const QWidget* root) {
    std::vector<QWidget*> found;
    CollectControls(root, found);
    return found;
}

struct ExpectedControl {
    const char* name;
    const char* kind;       // the class it is, or derives from
    const char* container;  // the caption of its tab, or the name of its frame
    const char* caption;    // nullptr: none to check
};

// Every named control on the tabs besides the "Invia comando" buttons.
// clang-format off
const ExpectedControl kControls[] = {
    {"SSTab2", "zb::MultiRowTabs", "client", nullptr},
    {"SSTab1_100", "zb::MultiRowTabs", "Command", nullptr},
    {"Frame2", "QGroupBox", "98 Setup hardware", "Acquisizione 4 byte - valore assoluto - da 0 a 4.294.967.296"},
    {"Label8", "QLabel", "Frame2", "Valore 4 byte"},
    {"SetUpH_4byte", "QLineEdit", "Frame2", nullptr},
    {"lbl4byte", "QLabel", "Frame2", "Inviato il valore di questo campo"},
    {"Frame1", "QGroupBox", "98 Setup hardware", "Acquisizione singoli byte - valore singolo byte da 0 a 255"},
    {"Label4", "QLabel", "Frame1", "Valore 4° byte"},
    {"SetUpH_1byte_04", "QLineEdit", "Frame1", nullptr},
    {"Label5", "QLabel", "Frame1", "Valore 3° byte"},
    {"SetUpH_1byte_03", "QLineEdit", "Frame1", nullptr},
    {"Label6", "QLabel", "Frame1", "Valore 2° byte"},
    {"SetUpH_1byte_02", "QLineEdit", "Frame1", nullptr},
    {"Label7", "QLabel", "Frame1", "Valore 1° byte"},
    {"SetUpH_1byte_01", "QLineEdit", "Frame1", nullptr},
    {"lblSingolibyte", "QLabel", "Frame1", "Inviato il valore di questi campi"},
    {"Label1", "QLabel", "98 Setup hardware", ""},
    {"Label19", "QLabel", "99 Protocollo", "Questo messaggio viene inviato al lettore / decodificatore per impostare il tipo di protocollo che deve essere utilizzato."},
    {"Messaggi", "QLabel", "Set Up default", "Messaggi"},
    {"txtDatiInviati", "QPlainTextEdit", "Messagge send", nullptr},
    {"Cleartxt_2", "QPushButton", "Messagge send", "Clear"},
    {"txtDatiRicevuti", "QPlainTextEdit", "Messagge Send / Receive", nullptr},
    {"Cleartxt_1", "QPushButton", "Messagge Send / Receive", "Clear"},
    {"txtComodo", "QPlainTextEdit", "Only Messagge recv 2", nullptr},
    {"MSHFlexGrid1", "QTableWidget", "Tempi", nullptr},
    {"Command2", "QPushButton", "Test automatico", "Clear"},
    {"Label9", "QLabel", "Test automatico", "Cicli"},
    {"Cicli", "QLineEdit", "Test automatico", nullptr},
    {"Label3", "QLabel", "Test automatico", "Pausa tra un messaggio e l'altro"},
    {"Pausa", "QLineEdit", "Test automatico", nullptr},
    {"CheckVF", "QCheckBox", "Test automatico", "versione firmware"},
    {"CheckMD", "QCheckBox", "Test automatico", "Memoria disponibile"},
    {"CheckPM", "QCheckBox", "Test automatico", "Puntatori memoria"},
    {"CheckDO", "QCheckBox", "Test automatico", "Data e ora"},
    {"Command1", "QPushButton", "Test automatico", "Invia messaggi"},
    {"Command3", "QPushButton", "Test automatico", "Stop ciclo"},
    {"txt_TA_Inviati", "QPlainTextEdit", "Test automatico", nullptr},
};
// clang-format on

QString CaptionOf(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
    if (auto* frame = qobject_cast<QGroupBox*>(widget)) return frame->title();
    return {};
}

TEST_F(WindowStructureTest, EveryControlHasItsNameKindContainerAndCaption) {
    for (const ExpectedControl& c : kControls) {
        SCOPED_TRACE(c.name);
        auto* widget = Find<QWidget>(c.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(widget->inherits(c.kind)) << widget->metaObject()->className();
        EXPECT_EQ(ContainerOf(widget), QString::fromUtf8(c.container));
        if (c.caption) {
            EXPECT_EQ(CaptionOf(widget), QString::fromUtf8(c.caption));
        }
    }
}

TEST_F(WindowStructureTest, NothingElseStandsOnTheTabs) {
    std::set<QString> expected;
    for (const ExpectedControl& c : kControls) expected.insert(c.name);
    for (QWidget* button : window->findChildren<QPushButton*>(QRegularExpression("^Comando_")))
        expected.insert(button->objectName());
    std::set<QString> found;
    for (QWidget* control : AllControls(window->centralWidget()))
        EXPECT_TRUE(found.insert(control->objectName()).second)
            << "two controls named " << control->objectName().toStdString();
    EXPECT_EQ(found, expected);
    EXPECT_EQ(expected.size(), std::size(kControls) + 29);
}

// No control hides part of another on the same page or in the same frame, and none reaches out
// of its page or frame, in the window and in both dialogs.
TEST_F(WindowStructureTest, NoControlCoversAnotherOrLeavesItsContainer) {
    // SSTab2 is wider than the window; the caption "Cicli" stands in a box that reaches down
    // over its field, as the stored layout has it (the caption is drawn at the box's top).
    const std::set<QString> outside = {"SSTab2"};
    const std::set<std::pair<QString, QString>> overlapping = {{"Label9", "Cicli"}};
    PropertiesDialog properties(
        window->console(), store, [this] { return devices; }, window.get());
    AboutDialog about(op, window.get(), {}, "");
    for (const QWidget* root :
         {window->centralWidget(), properties.findChild<QWidget*>("fraSettings"),
          static_cast<QWidget*>(&about)}) {
        for (QWidget* control : AllControls(root)) {
            SCOPED_TRACE(control->objectName().toStdString());
            if (!outside.count(control->objectName())) {
                EXPECT_TRUE(control->parentWidget()->rect().contains(control->geometry()));
            }
            for (QWidget* sibling : ControlsOn(control->parentWidget())) {
                if (sibling == control ||
                    overlapping.count({control->objectName(), sibling->objectName()}) ||
                    overlapping.count({sibling->objectName(), control->objectName()}))
                    continue;
                EXPECT_FALSE(control->geometry().intersects(sibling->geometry()))
                    << "covers " << sibling->objectName().toStdString();
            }
        }
    }
}

// A few places of the stored layout, in twips: the two tab controls and the command buttons.
TEST_F(WindowStructureTest, TheTabControlsAndCommandButtonsStandWhereTheLayoutPutsThem) {
    EXPECT_EQ(Find<QWidget>("SSTab2")->geometry(), FromTwips(45, 105, 18630, 10200));
    EXPECT_EQ(Find<QWidget>("SSTab1_100")->geometry(), FromTwips(240, 795, 17325, 9270));
    for (QPushButton* button :
         window->findChildren<QPushButton*>(QRegularExpression("^Comando_"))) {
        SCOPED_TRACE(button->objectName().toStdString());
        const QRect place = button->geometry();
        EXPECT_EQ(place.size(), FromTwips(0, 0, 1620, 1485).size());
        EXPECT_GE(place.left(), FromTwips(120, 0, 0, 0).left());
        EXPECT_LE(place.left(), FromTwips(210, 0, 0, 0).left());
        if (ContainerOf(button) == "98 Setup hardware") {  // lower, beside its two frames
            EXPECT_EQ(place.top(), FromTwips(0, 4545, 0, 0).top());
        } else {
            EXPECT_GE(place.top(), FromTwips(0, 4080, 0, 0).top());
            EXPECT_LE(place.top(), FromTwips(0, 4170, 0, 0).top());
        }
    }
}

TEST_F(WindowStructureTest, EveryLabelCaptionFitsItsLabelInThisSystemsFont) {
    for (QLabel* label : Find<QWidget>("SSTab2")->findChildren<QLabel*>()) {
        if (label->text().isEmpty()) continue;
        SCOPED_TRACE(label->objectName().toStdString());
        const QRect room = label->contentsRect();
        const QRect needed =
            QFontMetrics(label->font()).boundingRect(room, Qt::TextWordWrap, label->text());
        EXPECT_LE(needed.height(), room.height());
        EXPECT_GE(label->font().pointSizeF(), 6.0);
    }
}

TEST_F(WindowStructureTest, TheWindowHasItsTitleSizeAndIcon) {
    EXPECT_EQ(window->windowTitle(), "Zb_Test");
    EXPECT_EQ(window->objectName(), "Zb_test");
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(window->centralWidget()->height() + window->statusBar()->height(), 714);
    EXPECT_EQ(window->width(), 1203);
    EXPECT_EQ(window->statusBar()->height(), 25);
    const QList<QSize> sizes = window->windowIcon().availableSizes();
    ASSERT_FALSE(sizes.isEmpty());
    EXPECT_EQ(sizes.front(), QSize(134, 72));
    // no layout: the controls keep their places when the window is resized
    window->resize(600, 400);
    EXPECT_EQ(Find<QWidget>("SSTab2")->geometry(), FromTwips(45, 105, 18630, 10200));
}

TEST_F(WindowStructureTest, OuterTabsStandInTwoRowsWithTestFirst) {
    auto* tabs = Find<MultiRowTabs>("SSTab2");
    const char* captions[] = {
        "Command", "Messagge send",  "Messagge Send / Receive", "Only Messagge recv 2",
        "Tempi",   "Test automatico"};
    ASSERT_EQ(tabs->count(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(tabs->tabText(i), captions[i]);
    EXPECT_EQ(tabs->rowCount(), 2);
    EXPECT_EQ(tabs->tabsPerRow(), 5);
    EXPECT_EQ(tabs->tabButton(0)->height(), 20);  // 295 twips
    EXPECT_EQ(tabs->tabButton(5)->y(), 20);       // the sixth tab opens the second row
    EXPECT_EQ(tabs->currentIndex(), 5);
}

// The command tabs in their order, with the index of the button each holds (0: none).
const std::pair<const char*, int> kCommandTabs[] = {
    {"01 Versione firmware", 1},
    {"02 Memoria disponibile", 2},
    {"03 Imposta data e ora", 3},
    {"04 Beep", 4},
    {"05 Consulta data e ora", 5},
    {"06 Imposta id decoder", 6},
    {"07 Reset timer", 7},
    {"08 Reset memoria", 8},
    {"09 Interroga transiti", 9},
    {"10 Rimanda passaggio", 10},
    {"11 Invio automatico", 11},
    {"12 Sospende invio", 12},
    {"13 Ridondanze", 13},
    {"14 Rilascio transiti", 14},
    {"15 Larghezza antenna", 15},
    {"16 Start cronometraggio", 16},
    {"17 Stop cronometraggio", 17},
    {"18 Parametri fotocellula ", 18},
    {"19 Modalità lavoro (Relativa assoluta)", 19},
    {"50 Commitment cache", 50},
    {"51 Autostart", 51},
    {"52 Transito manuale", 52},
    {"DTR", 23},
    {"98 Setup hardware", 98},
    {"99 Protocollo", 99},
    {"53 Impostazione sensibilità", 53},
    {"54 Interroga sensibilità", 54},
    {"Set Up default", 100},
    {"55 Reset GPS", 55},
    {".", 0},
    {".", 0},
    {".", 0},
    {".", 0},
    {".", 0},
    {".", 0},
};

TEST_F(WindowStructureTest, CommandTabsStandInFourRowsOfTenEachWithItsButton) {
    auto* tabs = Find<MultiRowTabs>("SSTab1_100");
    ASSERT_EQ(tabs->property("index").toInt(), 100);
    ASSERT_EQ(tabs->count(), 35);
    EXPECT_EQ(tabs->rowCount(), 4);
    EXPECT_EQ(tabs->tabsPerRow(), 10);
    EXPECT_EQ(tabs->tabButton(0)->height(), 67);  // 1000 twips
    EXPECT_EQ(tabs->tabButton(0)->font().family(), "Times New Roman");
    EXPECT_DOUBLE_EQ(tabs->tabButton(0)->font().pointSizeF(), 9.75);
    EXPECT_EQ(tabs->currentIndex(), 28);
    int buttons = 0;
    for (int i = 0; i < 35; ++i) {
        const auto& [caption, index] = kCommandTabs[i];
        SCOPED_TRACE(caption);
        EXPECT_EQ(tabs->tabText(i), QString::fromUtf8(caption));
        // every tab is one click away: inside the control, never behind scroll arrows
        EXPECT_TRUE(tabs->rect().contains(tabs->tabButton(i)->geometry()));
        auto pageButtons =
            tabs->page(i)->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
        if (index == 0) {
            EXPECT_TRUE(tabs->page(i)->findChildren<QWidget*>().isEmpty());
            continue;
        }
        auto* button = Find<QPushButton>(QString("Comando_%1").arg(index));
        ASSERT_NE(button, nullptr);
        ++buttons;
        EXPECT_EQ(button->parentWidget(), tabs->page(i));
        EXPECT_EQ(button->property("controlArray").toString(), "Comando");
        EXPECT_EQ(button->property("index").toInt(), index);
        EXPECT_EQ(button->text(), "Invia comando");
        EXPECT_DOUBLE_EQ(button->font().pointSizeF(), 9.75);
    }
    EXPECT_EQ(buttons, 29);
}

TEST_F(WindowStructureTest, StatusBarPanelsByKey) {
    struct Panel {
        const char* key;
        int width;  // pixels; 0: the rest of the bar
        const char* text;
        const char* toolTip;
    };
    const Panel panels[] = {{"Status", 96, "Stato:", "Stato porta comunicazioni"},
                            {"Settings", 0, "Impostazioni:", "Impostazioni porta comunicazioni"},
                            {"Tempo", 120, "", "Real time "}};
    window->show();
    QApplication::processEvents();
    int left = -1;
    for (const Panel& p : panels) {
        SCOPED_TRACE(p.key);
        auto* label = Find<QLabel>(QString("sbrStatus_") + p.key);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->property("key").toString(), p.key);
        EXPECT_EQ(label->text(), p.text);
        EXPECT_EQ(label->toolTip(), p.toolTip);
        if (p.width) {
            EXPECT_EQ(label->width(), p.width);
        } else {
            EXPECT_GT(label->width(), 900);
        }
        EXPECT_GT(label->x(), left);  // in their order
        left = label->x();
    }
    window->SetStatusPanel("Tempo", "11/12/2026 - 18:44:25");
    EXPECT_EQ(Find<QLabel>("sbrStatus_Tempo")->text(), "11/12/2026 - 18:44:25");
}

TEST_F(WindowStructureTest, MenusWithMnemonicsAndTheCheckableOpenEntry) {
    auto* port = Find<QMenu>("mnuPort");
    auto* about = Find<QMenu>("About");
    ASSERT_TRUE(port && about);
    EXPECT_EQ(port->title(), "&Communication port");
    EXPECT_EQ(about->title(), "&?");
    const QList<QAction*> entries = port->actions();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0]->objectName(), "mnuOpen");
    EXPECT_EQ(entries[0]->text(), "&Open COMM");
    EXPECT_TRUE(entries[0]->isCheckable());
    EXPECT_FALSE(entries[0]->isChecked());
    EXPECT_TRUE(entries[1]->isSeparator());
    EXPECT_EQ(entries[1]->objectName(), "mbar1");
    EXPECT_EQ(entries[2]->objectName(), "mnuProperties");
    EXPECT_EQ(entries[2]->text(), "&Properties");
    ASSERT_EQ(about->actions().size(), 1);
    EXPECT_EQ(about->actions()[0]->objectName(), "mnuAbout");
    EXPECT_EQ(about->actions()[0]->text(), "&About");
    const QList<QAction*> bar = window->menuBar()->actions();
    ASSERT_EQ(bar.size(), 2);
    EXPECT_EQ(bar[0]->menu(), port);
    EXPECT_EQ(bar[1]->menu(), about);
}

TEST_F(WindowStructureTest, InitialValuesBeforeAndAfterStartUp) {
    EXPECT_EQ(Find<QLineEdit>("Cicli")->text(), "2");
    EXPECT_EQ(Find<QLineEdit>("Cicli")->maxLength(), 5);
    EXPECT_EQ(Find<QLineEdit>("Pausa")->text(), "100");
    EXPECT_EQ(Find<QLineEdit>("Pausa")->maxLength(), 5);
    for (const char* box : {"CheckVF", "CheckMD", "CheckPM", "CheckDO"})
        EXPECT_TRUE(Find<QCheckBox>(box)->isChecked()) << box;
    EXPECT_EQ(Find<QLineEdit>("SetUpH_4byte")->text(), "Text1");
    EXPECT_EQ(Find<QLineEdit>("SetUpH_4byte")->alignment() & Qt::AlignRight, Qt::AlignRight);
    EXPECT_EQ(Find<QPlainTextEdit>("txt_TA_Inviati")->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(Find<QPlainTextEdit>("txtDatiRicevuti")->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    auto* grid = Find<QTableWidget>("MSHFlexGrid1");
    EXPECT_EQ(grid->rowCount() + 1, 35);  // with the fixed row
    EXPECT_EQ(grid->columnCount() + 1, 200);
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);

    Load();
    for (const char* field : {"SetUpH_4byte", "SetUpH_1byte_01", "SetUpH_1byte_02",
                              "SetUpH_1byte_03", "SetUpH_1byte_04"})
        EXPECT_EQ(Find<QLineEdit>(field)->text(), "0") << field;
    EXPECT_TRUE(Find<QLabel>("lbl4byte")->isHidden());
    EXPECT_TRUE(Find<QLabel>("lblSingolibyte")->isHidden());
    for (QPushButton* button : window->findChildren<QPushButton*>(QRegularExpression("^Comando_")))
        EXPECT_TRUE(button->isHidden()) << button->objectName().toStdString();
    ASSERT_NE(grid->item(0, 0), nullptr);
    EXPECT_EQ(grid->item(0, 0)->text(), "TXT");
    EXPECT_EQ(grid->item(0, 1)->text(), "start");
    EXPECT_EQ(grid->item(0, 2)->text(), "giro 1");
    EXPECT_EQ(grid->item(0, 198)->text(), "giro 197");
    EXPECT_EQ(window->console().state.IdDecoder, "\x01");
}

TEST_F(WindowStructureTest, Timer1TicksEveryTenthOfASecondFromCreation) {
    auto* timer = window->findChild<QTimer*>("Timer1");
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 100);
    EXPECT_TRUE(timer->isActive());
    QTest::qWait(350);
    EXPECT_GE(ticks, 2);
}

}  // namespace
}  // namespace zb
