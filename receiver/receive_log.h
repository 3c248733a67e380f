#pragma once

// The receive log: one three-line record per decoded message, appended to a text file.

#include <string>
#include <string_view>

namespace zb {

inline constexpr const char* kLogFileName = "Zb_Test_Log.txt";

// The log file inside `folder` (UTF-8 path), with exactly one separator between them, also
// when the folder is a root ("/", "C:\").
std::string LogPathIn(const std::string& folder);

// The byte dump line: each byte in decimal followed by a blank, then " - ll=" and the length.
std::string ByteDump(std::string_view message);

// Appends the record of one decoded message to the file at `path` (UTF-8; empty: no log).
// The file is opened and closed for this record alone. Every step that fails is skipped
// without a word, so a read-only folder or a locked file never disturbs the decoding.
void ScriviLogRicevuti(const std::string& path, const std::string& line, std::string_view message);

}  // namespace zb
