#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;

namespace zb {

// Where this Qt keeps its own translation files (qtbase_it.qm...).
QString QtTranslationsFolder();

// Puts Qt's own texts (the standard buttons of the input boxes, the context menus of the text
// fields) into the language of `locale`, from Qt's translation file in `folder`. The console's
// own texts never pass through a translation and stay as they are. Returns whether a file was
// found; without one Qt's texts stay English, and nothing is reported.
bool LoadQtTranslations(QCoreApplication& app, const QLocale& locale = QLocale::system(),
                        const QString& folder = QtTranslationsFolder());

}  // namespace zb
