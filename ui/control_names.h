#pragma once

#include <QObject>
#include <QString>

namespace zb {

// Controls carry their names as objectName. An element of a control array is named
// "<array>_<index>" ("Comando_4", "Cleartxt_1", "optFlow_2") and also carries the properties
// "controlArray" (the array's name) and "index", so tests and tools can find it either way.
inline void NameControl(QObject* control, const QString& name) {
    control->setObjectName(name);
}

inline void NameArrayElement(QObject* control, const QString& array, int index) {
    control->setObjectName(array + "_" + QString::number(index));
    control->setProperty("controlArray", array);
    control->setProperty("index", index);
}

}  // namespace zb
