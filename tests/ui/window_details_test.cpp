// Details of the window that the operator sees: the grid's fixed column, the note labels' border,
// the "Tempo" panel's text and the symbols of control bytes in the text areas.
#include <gtest/gtest.h>
#include <QGlyphRun>
#include <QHeaderView>
#include <QLabel>
#include <QRawFont>
#include <QStatusBar>
#include <QTableWidget>
#include <QTextLayout>

#include "protocol/text.h"
#include "tests/ui/window_fixture.h"
#include "ui/multi_row_tabs.h"
#include "ui/text_area.h"

namespace zb {
namespace {

struct WindowDetailsTest : ::testing::Test, test::WindowFixture {
    WindowDetailsTest() {
        Load();
        window->show();
    }
    void ShowTab(int outer, int command = -1) {
        Find<MultiRowTabs>("SSTab2")->setCurrentIndex(outer);
        if (command >= 0) Find<MultiRowTabs>("SSTab1_100")->setCurrentIndex(command);
        QApplication::processEvents();
    }
};

TEST_F(WindowDetailsTest, TheGridsFixedColumnIsWideEnoughToDragTheRowsFrom) {
    ShowTab(4);
    QHeaderView* rows = Find<QTableWidget>("MSHFlexGrid1")->verticalHeader();
    EXPECT_EQ(rows->width(), 25);  // 375 twips
    // drag the line under the first row down by 12 pixels, from the middle of the fixed column
    const int before = rows->sectionSize(0);
    const QPoint line(rows->width() / 2, rows->sectionViewportPosition(0) + before - 1);
    QTest::mousePress(rows->viewport(), Qt::LeftButton, {}, line);
    QTest::mouseMove(rows->viewport(), line + QPoint(0, 12));
    QTest::mouseRelease(rows->viewport(), Qt::LeftButton, {}, line + QPoint(0, 12));
    EXPECT_EQ(rows->sectionSize(0), before + 12);
    EXPECT_EQ(rows->sectionSize(33), before + 12);  // one row resized resizes them all
}

// The border in the colour of an ordinary plain frame, the text in the highlight colour.
TEST_F(WindowDetailsTest, NoteLabelsDrawTheirBorderInTheFrameColourAndTheirTextInTheHighlight) {
    ShowTab(0, 24);
    auto* note = Find<QLabel>("Label19");
    const QColor frame = QApplication::palette().color(QPalette::WindowText);
    const QColor text = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    ASSERT_NE(frame, text);
    const QImage picture = note->grab().toImage();
    for (const QPoint& onBorder : {QPoint(0, picture.height() / 2), QPoint(picture.width() / 2, 0),
                                   QPoint(picture.width() - 1, picture.height() / 2),
                                   QPoint(picture.width() / 2, picture.height() - 1)})
        EXPECT_EQ(picture.pixelColor(onBorder), frame) << onBorder.x() << "," << onBorder.y();
    int inTextColour = 0;
    for (int y = 1; y < picture.height() - 1; ++y)
        for (int x = 1; x < picture.width() - 1; ++x)
            inTextColour += picture.pixelColor(x, y) == text ? 1 : 0;
    EXPECT_GT(inTextColour, 20);
}

TEST_F(WindowDetailsTest, TheTempoPanelFitsItsTextInASmallerFontKeepingItsWidth) {
    auto* panel = Find<QLabel>("sbrStatus_Tempo");
    const QFont barFont = window->statusBar()->font();
    struct Case {
        const char* text;
        bool fullSize;  // fits in the bar's own font
    };
    const Case cases[] = {
        {"13/12/2026 - 03:31:25", false},  // Italian: cut in the bar's font
        {"1/1/26 - 1:00", true},           // back to the bar's font
        {"12/13/2026 - 3:31:25 PM", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        window->SetStatusPanel("Tempo", c.text);
        QApplication::processEvents();
        EXPECT_EQ(panel->text(), c.text);
        EXPECT_EQ(panel->width(), 120);
        EXPECT_GE(panel->font().pointSizeF(), 6.0);
        EXPECT_EQ(panel->font() == barFont, c.fullSize);
        const int room = panel->contentsRect().width() - panel->indent();
        EXPECT_LE(QFontMetrics(panel->font()).horizontalAdvance(c.text), room);
    }
    // a text that cannot fit stops at six points
    window->SetStatusPanel("Tempo", std::string(60, 'W'));
    EXPECT_DOUBLE_EQ(panel->font().pointSizeF(), 6.0);
}

// Each character of `text` laid out in `font` has a glyph of its own, never the empty box.
void ExpectEveryCharacterDrawn(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int glyphs = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        for (quint32 glyph : run.glyphIndexes()) {
            EXPECT_NE(glyph, 0u) << "a missing glyph in "
                                 << run.rawFont().familyName().toStdString();
            ++glyphs;
        }
    }
    EXPECT_EQ(glyphs, text.size());
}

TEST_F(WindowDetailsTest, TheTextAreasDrawTheSymbolOfEveryControlByte) {
    std::string controls;
    for (int byte = 0; byte < 0x20; ++byte) controls += static_cast<char>(byte);
    controls += '\x7F';
    const QString symbols = QString::fromStdString(VisibleText(controls));
    for (const char* name : {"txtDatiInviati", "txtDatiRicevuti", "txtComodo", "txt_TA_Inviati"}) {
        SCOPED_TRACE(name);
        ExpectEveryCharacterDrawn(symbols, Find<TextArea>(name)->font());
    }
    // the character line of a real send report: the start byte, CR and LF among its bytes
    window->MnuOpenClick();
    window->ComandoClick(1);
    const QStringList lines = Find<TextArea>("txtDatiInviati")->toPlainText().split('\n');
    ASSERT_GE(lines.size(), 2);
    const QString characterLine = lines[lines.size() - 2];
    ASSERT_TRUE(characterLine.startsWith(QString(":") + QChar(0x2400)))
        << characterLine.toStdString();
    ExpectEveryCharacterDrawn(characterLine, Find<TextArea>("txtDatiInviati")->font());
}

}  // namespace
}  // namespace zb
