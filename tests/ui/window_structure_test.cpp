// The main window against its layout tables: names, captions, places, tabs, panels, menus.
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

#include "tests/ui/window_fixture.h"
#include "ui/multi_row_tabs.h"

namespace zb {
namespace {

using test::FromTwips;

struct WindowStructureTest : ::testing::Test, test::WindowFixture {};

struct PlacedControl {
    const char* name;
    int x, y, width, height;
    const char* caption;  // nullptr: not checked
};

// Every placed control of the window, with its place relative to its container.
const PlacedControl kPlaced[] = {
    {"SSTab2", 45, 105, 18630, 10200, nullptr},
    {"SSTab1_100", 240, 795, 17325, 9270, nullptr},
    {"Frame2", 1905, 4455, 4935, 1590,
     "Acquisizione 4 byte - valore assoluto - da 0 a 4.294.967.296"},
    {"Label8", 105, 345, 2640, 195, "Valore 4 byte"},
    {"SetUpH_4byte", 120, 660, 2640, 285, nullptr},
    {"lbl4byte", 120, 1065, 2400, 285, "Inviato il valore di questo campo"},
    {"Frame1", 6900, 4455, 6300, 1590,
     "Acquisizione singoli byte - valore singolo byte da 0 a 255"},
    {"Label4", 150, 375, 1395, 195, "Valore 4° byte"},
    {"SetUpH_1byte_04", 150, 690, 1350, 285, nullptr},
    {"Label5", 1725, 375, 1395, 195, "Valore 3° byte"},
    {"SetUpH_1byte_03", 1740, 690, 1350, 285, nullptr},
    {"Label6", 3255, 375, 1395, 195, "Valore 2° byte"},
    {"SetUpH_1byte_02", 3270, 690, 1350, 285, nullptr},
    {"Label7", 4770, 375, 1395, 195, "Valore 1° byte"},
    {"SetUpH_1byte_01", 4785, 690, 1350, 285, nullptr},
    {"lblSingolibyte", 150, 1080, 5985, 285, "Inviato il valore di questi campi"},
    {"Label1", 1890, 6120, 9660, 1395, ""},
    {"Label19", 1800, 4200, 9660, 1395,
     "Questo messaggio viene inviato al lettore / decodificatore per impostare il tipo di "
     "protocollo che deve essere utilizzato."},
    {"Messaggi", 1800, 4080, 14700, 4755, "Messaggi"},
    {"txtDatiInviati", 45, 660, 15570, 8760, nullptr},
    {"Cleartxt_2", 15, 9480, 15585, 645, "Clear"},
    {"txtDatiRicevuti", 75, 720, 18285, 8745, nullptr},
    {"Cleartxt_1", 30, 9480, 17625, 555, "Clear"},
    {"txtComodo", 105, 705, 16065, 9240, nullptr},
    {"MSHFlexGrid1", 120, 780, 18225, 9255, nullptr},
    {"Command2", 135, 900, 3390, 1365, "Clear"},
    {"Label9", 375, 3420, 1335, 375, "Cicli"},
    {"Cicli", 375, 3660, 1215, 375, nullptr},
    {"Label3", 360, 4320, 1335, 465, "Pausa tra un messaggio e l'altro"},
    {"Pausa", 360, 4815, 1215, 375, nullptr},
    {"CheckVF", 390, 5490, 2670, 315, "versione firmware"},
    {"CheckMD", 390, 5850, 2670, 315, "Memoria disponibile"},
    {"CheckPM", 390, 6240, 2670, 315, "Puntatori memoria"},
    {"CheckDO", 390, 6600, 2670, 315, "Data e ora"},
    {"Command1", 345, 6960, 3180, 1605, "Invia messaggi"},
    {"Command3", 345, 9045, 3135, 510, "Stop ciclo"},
    {"txt_TA_Inviati", 3645, 840, 3945, 9075, nullptr},
};

QString CaptionOf(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
    if (auto* frame = qobject_cast<QGroupBox*>(widget)) return frame->title();
    return {};
}

TEST_F(WindowStructureTest, EveryControlHasItsNamePlaceAndCaption) {
    for (const PlacedControl& c : kPlaced) {
        SCOPED_TRACE(c.name);
        auto* widget = Find<QWidget>(c.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), FromTwips(c.x, c.y, c.width, c.height));
        if (c.caption) {
            EXPECT_EQ(CaptionOf(widget), QString::fromUtf8(c.caption));
        }
    }
}

TEST_F(WindowStructureTest, EveryLabelCaptionFitsItsLabelInThisSystemsFont) {
    for (const PlacedControl& c : kPlaced) {
        auto* label = Find<QLabel>(c.name);
        if (!label || label->text().isEmpty()) continue;
        SCOPED_TRACE(c.name);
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
        EXPECT_EQ(button->geometry(), FromTwips(120, index == 98 ? 4545 : 4080, 1620, 1485));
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
