#include "ui/app_icon.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace zb {

namespace {

constexpr int kWidth = 134;
constexpr int kHeight = 72;

// Draws the picture on a kWidth x kHeight canvas; scale the painter for other sizes.
void PaintAppIcon(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    // A timing mat seen from above: a dark track, the chequered finish line, a passing pulse.
    QLinearGradient track(0, 0, 0, 72);
    track.setColorAt(0, QColor(24, 64, 128));
    track.setColorAt(1, QColor(8, 24, 64));
    painter.setBrush(track);
    painter.setPen(QPen(QColor(200, 210, 230), 2));
    painter.drawRoundedRect(QRectF(1, 1, 132, 70), 10, 10);
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 2; ++column)
            painter.fillRect(QRect(96 + column * 8, 6 + row * 10, 8, 10),
                             (row + column) % 2 ? Qt::white : Qt::black);
    painter.setPen(QPen(QColor(255, 200, 0), 3));
    const QPointF pulse[] = {{8, 52}, {30, 52}, {38, 30}, {46, 62}, {54, 52}, {90, 52}};
    painter.drawPolyline(pulse, 6);
    QFont font("Sans Serif");
    font.setPixelSize(30);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(8, 4, 86, 40), Qt::AlignLeft | Qt::AlignVCenter, "Zb");
}

}  // namespace

QImage AppIconImage() {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PaintAppIcon(painter);
    painter.end();
    return image.convertToFormat(QImage::Format_Indexed8);
}

QImage AppIconSquare(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const qreal scale = qreal(side) / kWidth;
    painter.translate(0, (side - kHeight * scale) / 2);
    painter.scale(scale, scale);
    PaintAppIcon(painter);
    painter.end();
    return image;
}

QIcon AppIcon() {
    return QIcon(QPixmap::fromImage(AppIconImage()));
}

}  // namespace zb
