#include "ui/text_area.h"

#include <QFontInfo>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace zb {
namespace {

constexpr QChar kParagraphSeparator(0x2029);

// Text in, text as the document holds it: CR LF (or a lone LF) a line break, a lone CR shown.
QString DocumentText(const QString& crlf) {
    QString text = crlf;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar(0x240D));
    return text;
}

}  // namespace

QString VisibleControls(const QString& text) {
    QString shown = text;
    for (QChar& c : shown) {
        const char16_t code = c.unicode();
        if (code < 0x20)
            c = QChar(0x2400 + code);
        else if (code == 0x7F)
            c = QChar(0x2421);
    }
    return shown;
}

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent) {
    // The symbols that stand for control bytes (U+2400 on) are missing from the usual sans fonts
    // of a Debian desktop: FreeSans (fonts-freefont-ttf) draws them, the rest stays as it was.
    // (The family the font resolves to comes first: a generic name such as "Sans Serif" in a
    // list of families would resolve to another font.)
    QFont shown = font();
    shown.setFamilies({QFontInfo(shown).family(), QStringLiteral("FreeSans")});
    setFont(shown);
}

template <typename Edit>
void TextArea::ProgramEdit(Edit&& edit) {
    QTextDocument* doc = document();
    doc->setUndoRedoEnabled(false);
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    edit(cursor);
    cursor.endEditBlock();
    doc->setUndoRedoEnabled(true);
}

QString TextArea::CrLfText() const {
    QString text = document()->toRawText();
    text.replace(kParagraphSeparator, QStringLiteral("\r\n"));
    return text;
}

void TextArea::SetCrLfText(const QString& text) {
    ProgramEdit([&](QTextCursor& cursor) {
        cursor.select(QTextCursor::Document);
        cursor.insertText(DocumentText(text));
    });
}

void TextArea::PrependLine(const QString& line) {
    QScrollBar* bar = verticalScrollBar();
    const int value = bar->value();
    const QTextBlock top = firstVisibleBlock();
    const int lineInTop = top.isValid() ? value - top.firstLineNumber() : 0;
    ProgramEdit([&](QTextCursor& cursor) {
        cursor.movePosition(QTextCursor::Start);
        cursor.insertText(VisibleControls(line) + QChar('\n'));
    });
    // Scrolled down: stay on the lines shown, which moved down by the new line.
    if (value > 0 && top.isValid()) bar->setValue(top.firstLineNumber() + lineInTop);
}

void TextArea::AppendCrLf(const QString& text) {
    ProgramEdit([&](QTextCursor& cursor) {
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(DocumentText(text));
    });
}

std::size_t TextArea::CrLfLength() const {
    const QTextDocument* doc = document();
    return static_cast<std::size_t>(doc->characterCount() - 1 + doc->blockCount() - 1);
}

void TextArea::TruncateCrLf(std::size_t characters) {
    if (characters >= CrLfLength()) return;
    const QTextDocument* doc = document();
    // Block k starts at document position p and at CR LF offset p + k (k line ends before it):
    // find the last block starting at or before the cut.
    int low = 0;
    int high = doc->blockCount() - 1;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        const auto start = static_cast<std::size_t>(doc->findBlockByNumber(middle).position());
        if (start + static_cast<std::size_t>(middle) <= characters)
            low = middle;
        else
            high = middle - 1;
    }
    const QTextBlock block = doc->findBlockByNumber(low);
    const int inBlock = static_cast<int>(characters - static_cast<std::size_t>(block.position()) -
                                         static_cast<std::size_t>(low));
    // A cut between CR and LF keeps the line without its end.
    const int cut = block.position() + std::min(inBlock, block.length() - 1);
    ProgramEdit([&](QTextCursor& cursor) {
        cursor.setPosition(cut);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    });
}

}  // namespace zb
