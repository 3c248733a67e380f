#include "receiver/receive_log.h"

#include <filesystem>
#include <fstream>

#include "protocol/text.h"

namespace zb {

namespace {

std::filesystem::path FromUtf8(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string ToUtf8(const std::filesystem::path& path) {
    std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// One step of the record: written, or skipped when the stream refuses it.
void WriteStep(std::ofstream& file, const std::string& text) {
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.clear();
}

}  // namespace

std::string LogPathIn(const std::string& folder) {
    if (folder.empty()) return kLogFileName;
    return ToUtf8(FromUtf8(folder) / kLogFileName);
}

std::string ByteDump(std::string_view message) {
    std::string dump;
    dump.reserve(message.size() * 4 + 16);
    for (unsigned char byte : message) {
        AppendDecimal(dump, byte);
        dump += ' ';
    }
    dump += " - ll=";
    AppendDecimal(dump, message.size());
    return dump;
}

void ScriviLogRicevuti(const std::string& path, const std::string& line, std::string_view message) {
    if (path.empty()) return;
    try {
        // Binary: the CR LF line ends go out as they are on every platform.
        std::ofstream file(FromUtf8(path), std::ios::out | std::ios::app | std::ios::binary);
        if (!file.is_open()) return;
        WriteStep(file, line + "\r\n");
        WriteStep(file, ByteDump(message) + "\r\n");
        WriteStep(file, " \r\n");
        file.close();
    } catch (...) {
        // A log that cannot be written is not the operator's concern.
    }
}

}  // namespace zb
