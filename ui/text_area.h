#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QTextBlock>
#include <cstddef>

namespace zb {

// A multi-line text area as the console's handlers see it: texts with CR LF line ends, lengths
// counted in characters with CR LF as two. Lines the program puts on top are inserted in place
// (never by rewriting the whole text), so that the cost of a line does not grow with the text;
// they stay out of the operator's undo history, and a view scrolled down to older lines keeps
// showing them while new lines arrive above.
class TextArea : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit TextArea(QWidget* parent = nullptr);

    QString CrLfText() const;
    void SetCrLfText(const QString& text);
    // The line (control characters shown as visible symbols, so it stays one line) and a line
    // end in front of the text.
    void PrependLine(const QString& line);
    void AppendCrLf(const QString& text);
    std::size_t CrLfLength() const;
    // Keeps the first `characters` characters (CR LF counting two).
    void TruncateCrLf(std::size_t characters);
    // The line at the top of the view.
    QString FirstShownLine() const { return firstVisibleBlock().text(); }

  private:
    // Runs a program edit inside one edit block, keeping it out of the undo history.
    template <typename Edit>
    void ProgramEdit(Edit&& edit);
};

// Control characters (and DEL) replaced by their visible symbols.
QString VisibleControls(const QString& text);

}  // namespace zb
