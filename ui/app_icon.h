#pragma once

#include <QIcon>
#include <QImage>

namespace zb {

// The application's picture, 134 x 72 pixels in 256 colours, drawn here.
QImage AppIconImage();
// The same picture drawn across a transparent square of `side` pixels, in full colour: the
// desktop's icon sizes.
QImage AppIconSquare(int side);
QIcon AppIcon();

}  // namespace zb
