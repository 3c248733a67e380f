#pragma once

// A picture painted with Qt's painter and written as PNG (a QImage) or SVG (QSvgGenerator), the
// format chosen by the file name. Text needs the GUI application object (QGuiApplication; the
// offscreen platform will do).

#include <QPainter>
#include <QRectF>
#include <QSize>
#include <functional>
#include <optional>
#include <string>

namespace zb::report {

enum class PictureFormat { Png, Svg };

// The format a file name asks for by its ending (.png or .svg, any case); nothing for another.
std::optional<PictureFormat> PictureFormatOf(const std::string& path);

// "WIDTHxHEIGHT" in pixels, each 200 to 10000; nothing for anything else.
std::optional<QSize> ReadPictureSize(const std::string& text);
inline constexpr QSize kDefaultPictureSize{1000, 600};

using Painting = std::function<void(QPainter& painter, const QRectF& area)>;

// Paints on a white picture of `size` and writes it to `path`. "" when written, else why not.
std::string SavePicture(const std::string& path, QSize size, const Painting& paint);

}  // namespace zb::report
