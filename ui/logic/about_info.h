#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zb {

inline constexpr const char* kSysInfoUnavailable =
    "Le informazioni sul sistema non sono attualmente disponibili.";

// "Informazioni su " and the application title.
std::string AboutCaption(std::string_view appTitle);

// "Versione 1.0.2": major, minor and revision in plain decimal.
std::string VersionText(int major, int minor, int revision);

// System-information programs looked for, most specific first.
const std::vector<std::string>& SystemInfoPrograms();

// The first of SystemInfoPrograms() found as an executable file in a folder of `searchPath`
// (folders separated by ':' or, on Windows, ';'). Nothing when none is there.
std::optional<std::filesystem::path> FindSystemInfoProgram(std::string_view searchPath);

// A text value under HKEY_LOCAL_MACHINE: the key, the value's name; nothing when it cannot be read.
using MachineValueReader =
    std::function<std::optional<std::string>(const std::string& key, const std::string& name)>;

// Where the registry says the system-information tool is: the program named by
// "SOFTWARE\Microsoft\Shared Tools\MSINFO" "PATH"; otherwise "\MSINFO32.EXE" in the folder named
// by "SOFTWARE\Microsoft\Shared Tools Location" "MSINFO", when that file exists.
std::optional<std::filesystem::path> SystemInfoFromRegistry(
    const MachineValueReader& read,
    const std::function<bool(const std::filesystem::path&)>& exists);

// The registry reader of SystemInfoFromRegistry: string values as they are, 32-bit numbers in
// decimal, any other type as the empty text. Opens the key for reading only. Nothing where there
// is no registry (every platform but Windows).
std::optional<std::string> GetKeyValue(const std::string& key, const std::string& name);

}  // namespace zb
