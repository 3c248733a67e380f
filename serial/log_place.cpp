#include "serial/log_place.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "receiver/receive_log.h"

namespace zb {
namespace {

// The program's folder when it is writable, otherwise the user's data folder.
QString LogFolder(const QString& programFolder) {
    if (CanCreateFilesIn(programFolder)) return programFolder;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // No data folder known at all (no home): the old place, where the writes fail silently.
    return data.isEmpty() ? programFolder : data;
}

std::string LogPathIn(const QString& folder) {
    return zb::LogPathIn(QDir::toNativeSeparators(folder).toStdString());
}

}  // namespace

bool CanCreateFilesIn(const QString& folder) {
    if (folder.isEmpty()) return false;
    QTemporaryFile probe(QDir(folder).filePath(".zb_write_probe_XXXXXX"));
    return probe.open();  // removed again when `probe` goes
}

std::string ReceiveLogPath(const QString& programFolder) {
    return LogPathIn(LogFolder(programFolder));
}

std::string PrepareReceiveLog(const QString& programFolder) {
    const QString folder = LogFolder(programFolder);
    if (folder != programFolder) QDir().mkpath(folder);
    return LogPathIn(folder);
}

}  // namespace zb
