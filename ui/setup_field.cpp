#include "ui/setup_field.h"

#include <QFocusEvent>
#include <QTimer>

namespace zb {

SetupField::SetupField(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight);
}

void SetupField::SetValid(bool valid) {
    valid_ = valid;
    QPalette pal = palette();
    pal.setColor(QPalette::Base, valid ? QPalette().color(QPalette::Base) : QColor(255, 0, 0));
    setPalette(pal);
}

void SetupField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Only a move the operator makes is validated: not a window losing the focus, not a menu
    // opening, and not the field taking the focus back from another invalid field.
    const Qt::FocusReason reason = event->reason();
    const bool operatorMove = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                              reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
    if (!operatorMove || !validate_ || validate_()) return;
    QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

}  // namespace zb
