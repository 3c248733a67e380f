#pragma once

#include <filesystem>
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

}  // namespace zb
