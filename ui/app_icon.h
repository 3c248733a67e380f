#pragma once

#include <QIcon>
#include <QImage>

namespace zb {

// The application's picture, 134 x 72 pixels in 256 colours, drawn here.
QImage AppIconImage();
QIcon AppIcon();

}  // namespace zb
