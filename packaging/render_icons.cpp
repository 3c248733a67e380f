// Renders the window's icon as the PNG files of the desktop's hicolor theme, at build time.
// usage: render_icons FOLDER NAME SIZE...   writes FOLDER/SIZExSIZE/apps/NAME.png per size.
// Text needs a GUI application: run it with QT_QPA_PLATFORM=offscreen.

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

#include "ui/app_icon.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: render_icons FOLDER NAME SIZE...\n");
        return 2;
    }
    for (const QString& text : args.mid(3)) {
        bool ok = false;
        const int side = text.toInt(&ok);
        if (!ok || side < 1) {
            std::fprintf(stderr, "render_icons: bad size \"%s\"\n", qPrintable(text));
            return 2;
        }
        const QString folder = QString("%1/%2x%2/apps").arg(args[1]).arg(side);
        const QString file = QString("%1/%2.png").arg(folder, args[2]);
        if (!QDir().mkpath(folder) || !zb::AppIconSquare(side).save(file, "PNG")) {
            std::fprintf(stderr, "render_icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
