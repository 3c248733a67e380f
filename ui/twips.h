#pragma once

#include <QRect>

namespace zb {

// Places and sizes of the layout are kept in twips; the screen has 15 twips to a pixel
// (96 dots per inch).
constexpr int Px(int twips) {
    return (twips * 2 + 15) / 30;
}

inline QRect TwipsRect(int x, int y, int width, int height) {
    return QRect(Px(x), Px(y), Px(width), Px(height));
}

}  // namespace zb
