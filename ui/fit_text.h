#pragma once

#include <QFontMetricsF>
#include <QWidget>

namespace zb {

// The stored sizes were made for a narrow system font: where a caption does not fit its
// control in the font of this system, the control's font is made smaller, in quarter points,
// until it does (never below six points).
inline void FitCaption(QWidget* control, const QString& caption, const QSizeF& room, int flags) {
    QFont font = control->font();
    while (font.pointSizeF() > 6.0) {
        const QRectF needed =
            QFontMetricsF(font).boundingRect(QRectF(QPointF(0, 0), room), flags, caption);
        if (needed.width() <= room.width() && needed.height() <= room.height()) break;
        font.setPointSizeF(font.pointSizeF() - 0.25);
    }
    if (font != control->font()) control->setFont(font);
}

}  // namespace zb
