// The serial devices the system reports, for the port resolver.

#include <QFile>
#include <QSerialPortInfo>

#include "serial/port_resolver.h"

namespace zb {
namespace {

// Linux lists a ttyS* node for every possible on-board UART; only those whose hardware type
// is known stand for a port.
bool IsRealDevice(const QSerialPortInfo& info) {
#ifdef Q_OS_LINUX
    if (!info.portName().startsWith("ttyS")) return true;
    if (!QFile::exists(info.systemLocation())) return false;
    QFile type("/sys/class/tty/" + info.portName() + "/type");
    if (!type.open(QIODevice::ReadOnly)) return false;
    return type.readAll().trimmed() != "0";
#else
    (void)info;
    return true;
#endif
}

std::string Describe(const QSerialPortInfo& info) {
    QString text = info.description();
    const QString maker = info.manufacturer();
    if (!maker.isEmpty() && !text.contains(maker, Qt::CaseInsensitive))
        text = text.isEmpty() ? maker : text + " (" + maker + ")";
    return text.toStdString();
}

}  // namespace

std::vector<SystemPort> ListSystemPorts() {
    std::vector<SystemPort> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        if (!IsRealDevice(info)) continue;
#ifdef Q_OS_WIN
        const QString device = info.portName();
#else
        const QString device = info.systemLocation();
#endif
        ports.push_back({device.toStdString(), Describe(info)});
    }
    return ports;
}

}  // namespace zb
