#include "ui/logic/about_info.h"

#include <system_error>

#ifdef _WIN32
#include <windows.h>

#include <cstring>
#endif

namespace zb {
namespace {

#ifdef _WIN32
constexpr char kPathSeparator = ';';
#else
constexpr char kPathSeparator = ':';
#endif

bool IsExecutableFile(const std::filesystem::path& file) {
    std::error_code error;
    auto status = std::filesystem::status(file, error);
    if (error || !std::filesystem::is_regular_file(status)) return false;
    using std::filesystem::perms;
    return (status.permissions() & (perms::owner_exec | perms::group_exec | perms::others_exec)) !=
           perms::none;
}

std::vector<std::filesystem::path> Folders(std::string_view searchPath) {
    std::vector<std::filesystem::path> folders;
    std::size_t start = 0;
    while (start <= searchPath.size()) {
        std::size_t end = searchPath.find(kPathSeparator, start);
        if (end == std::string_view::npos) end = searchPath.size();
        if (end > start) folders.emplace_back(std::string(searchPath.substr(start, end - start)));
        start = end + 1;
    }
    return folders;
}

}  // namespace

std::string AboutCaption(std::string_view appTitle) {
    return "Informazioni su " + std::string(appTitle);
}

std::string VersionText(int major, int minor, int revision) {
    return "Versione " + std::to_string(major) + "." + std::to_string(minor) + "." +
           std::to_string(revision);
}

const std::vector<std::string>& SystemInfoPrograms() {
#ifdef _WIN32
    static const std::vector<std::string> programs = {"msinfo32.exe"};
#else
    static const std::vector<std::string> programs = {"kinfocenter", "hardinfo2", "hardinfo",
                                                      "gnome-system-monitor", "lshw-gtk"};
#endif
    return programs;
}

std::optional<std::filesystem::path> FindSystemInfoProgram(std::string_view searchPath) {
    const auto folders = Folders(searchPath);
    for (const std::string& program : SystemInfoPrograms())
        for (const auto& folder : folders)
            if (IsExecutableFile(folder / program)) return folder / program;
    return std::nullopt;
}

std::optional<std::filesystem::path> SystemInfoFromRegistry(
    const MachineValueReader& read,
    const std::function<bool(const std::filesystem::path&)>& exists) {
    if (auto program = read("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH"))
        return std::filesystem::path(*program);
    if (auto folder = read("SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO")) {
        std::filesystem::path program(*folder + "\\MSINFO32.EXE");
        if (exists(program)) return program;
    }
    return std::nullopt;
}

std::optional<std::string> GetKeyValue(const std::string& key, const std::string& name) {
#ifdef _WIN32
    HKEY handle = nullptr;
    // Reading is all this needs; asking for more would fail for an ordinary user.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE, &handle) !=
        ERROR_SUCCESS)
        return std::nullopt;
    char buffer[1024];
    DWORD type = 0;
    DWORD size = sizeof buffer;
    const LONG status = RegQueryValueExA(handle, name.c_str(), nullptr, &type,
                                         reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(handle);
    if (status != ERROR_SUCCESS) return std::nullopt;
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        std::string text(buffer, size);
        if (!text.empty() && text.back() == '\0') text.pop_back();
        return text;
    }
    if (type == REG_DWORD && size == 4) {
        DWORD number = 0;
        std::memcpy(&number, buffer, 4);
        return std::to_string(number);
    }
    return std::string();
#else
    (void)key, (void)name;
    return std::nullopt;
#endif
}

}  // namespace zb
