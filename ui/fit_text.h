#pragma once

#include <QFontMetricsF>
#include <QWidget>

namespace zb {

// The stored sizes were made for a narrow system font: where a caption does not fit its room in
// the font of this system, the font is made smaller, in quarter points, until it does (never
// below six points). Returns `font` itself when the caption fits.
inline QFont FittedFont(QFont font, const QString& caption, const QSizeF& room, int flags) {
    while (font.pointSizeF() > 6.0) {
        const QRectF needed =
            QFontMetricsF(font).boundingRect(QRectF(QPointF(0, 0), room), flags, caption);
        if (needed.width() <= room.width() && needed.height() <= room.height()) break;
        font.setPointSizeF(font.pointSizeF() - 0.25);
    }
    return font;
}

// Sets the control's font smaller where its caption does not fit the room.
inline void FitCaption(QWidget* control, const QString& caption, const QSizeF& room, int flags) {
    const QFont font = FittedFont(control->font(), caption, room, flags);
    if (font != control->font()) control->setFont(font);
}

}  // namespace zb
