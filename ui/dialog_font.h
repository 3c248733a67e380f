#pragma once

#include <QFont>

namespace zb {

// The default dialog font of the layout: the system's font at 8.25 points, the size the stored
// places and sizes were made for.
inline QFont DialogFont() {
    QFont font;
    font.setPointSizeF(8.25);
    return font;
}

}  // namespace zb
