#pragma once

// Where the receive log goes: next to the program, as always, or in the user's data folder when
// the program's folder cannot be written (an installed program: /usr/bin, C:\Program Files).

#include <QString>
#include <string>

namespace zb {

// True when a file can be made in `folder` now, found out by making one and removing it again:
// permission bits tell too little (root, access lists, read-only mounts, Windows folders).
bool CanCreateFilesIn(const QString& folder);

// The receive log's path (UTF-8) for a program in `programFolder`: in that folder when it is
// writable, otherwise in the user's data folder (QStandardPaths::AppLocalDataLocation, named
// after the application). Creates nothing; needs the application's name to be set.
std::string ReceiveLogPath(const QString& programFolder);

// ReceiveLogPath, and the user's data folder made when the log goes there and it is missing.
// A folder that cannot be made is not reported: the records then fail silently, as every write
// failure of the log does.
std::string PrepareReceiveLog(const QString& programFolder);

}  // namespace zb
