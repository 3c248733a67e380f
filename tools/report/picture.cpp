#include "tools/report/picture.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QString>
#include <QSvgGenerator>
#include <charconv>

namespace zb::report {
namespace {

constexpr int kSmallest = 200;
constexpr int kLargest = 10000;

bool EndsWith(const std::string& text, const char* ending) {
    return QString::fromStdString(text).endsWith(ending, Qt::CaseInsensitive);
}

bool ReadSide(std::string_view text, int& side) {
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, side);
    return !text.empty() && error == std::errc{} && at == end && side >= kSmallest &&
           side <= kLargest;
}

}  // namespace

std::optional<PictureFormat> PictureFormatOf(const std::string& path) {
    if (EndsWith(path, ".png")) return PictureFormat::Png;
    if (EndsWith(path, ".svg")) return PictureFormat::Svg;
    return std::nullopt;
}

std::optional<QSize> ReadPictureSize(const std::string& text) {
    std::size_t x = text.find('x');
    int width = 0, height = 0;
    if (x == std::string::npos || !ReadSide(std::string_view(text).substr(0, x), width) ||
        !ReadSide(std::string_view(text).substr(x + 1), height))
        return std::nullopt;
    return QSize(width, height);
}

std::string SavePicture(const std::string& path, QSize size, const Painting& paint) {
    const QString file = QString::fromStdString(path);
    const QRectF area(0, 0, size.width(), size.height());
    std::optional<PictureFormat> format = PictureFormatOf(path);
    if (!format) return "a picture is a .png or a .svg file: " + path;
    if (*format == PictureFormat::Png) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            paint(painter, area);
        }
        if (!image.save(file, "PNG")) return "cannot write the picture " + path;
        return "";
    }
    QBuffer svgText;
    svgText.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&svgText);
    svg.setSize(size);
    svg.setViewBox(area);
    svg.setTitle("Zb Test");
    QPainter painter;
    if (!painter.begin(&svg)) return "cannot draw the picture " + path;
    painter.fillRect(area, Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter, area);
    painter.end();
    // The generator gives the size in millimetres at 72 dots an inch, which viewers read at 90
    // or 96: in pixels the picture has the size asked for everywhere.
    QByteArray text = svgText.data();
    static const QRegularExpression kSize(R"(<svg width="[0-9.]+mm" height="[0-9.]+mm")");
    const QRegularExpressionMatch head = kSize.match(QString::fromLatin1(text.left(300)));
    if (head.hasMatch())
        text.replace(head.capturedStart(), head.capturedLength(),
                     QString("<svg width=\"%1\" height=\"%2\"")
                         .arg(size.width())
                         .arg(size.height())
                         .toLatin1());
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.flush())
        return "cannot write the picture " + path;
    return "";
}

}  // namespace zb::report
