#pragma once

// The locales the number tests run in. The test command compiles them into the build folder
// and points LOCPATH there, so no machine set-up is needed; a missing one fails the test.

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zb::test {

struct TestLocale {
    const char* name;     // as LC_ALL takes it
    const char* decimal;  // the separators Qt gives the console for it
    const char* group;
};

inline constexpr TestLocale kTestLocales[] = {
    {"it_IT.UTF-8", ",", "."},
    {"de_DE.UTF-8", ",", "."},
    {"en_US.UTF-8", ".", ","},
    {"C", ".", ","},
};

inline void PrintTo(const TestLocale& locale, std::ostream* os) {
    *os << locale.name;
}

// The locale's name as a test name takes it.
inline std::string PrintLocale(const TestLocale& locale) {
    std::string name;
    for (char c : std::string_view(locale.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// A number typed the Italian way ("1.500,5": "," decimal, "." group) as a user of `locale`
// types it.
inline std::string Typed(std::string_view italian, const TestLocale& locale) {
    std::string typed;
    for (char c : italian) {
        if (c == ',')
            typed += locale.decimal;
        else if (c == '.')
            typed += locale.group;
        else
            typed += c;
    }
    return typed;
}

// Puts the whole C library into `locale` (LC_NUMERIC included, as the Qt application object
// does at start-up) for the guard's lifetime. Throws when the locale is missing or does not
// take effect, so that a test can never pass in the wrong one.
class ProcessLocale {
  public:
    explicit ProcessLocale(const TestLocale& locale) {
        const char* before = std::setlocale(LC_ALL, nullptr);
        before_ = before ? before : "C";
        if (!std::setlocale(LC_ALL, locale.name)) {
            const char* path = std::getenv("LOCPATH");
            throw std::runtime_error(std::string("locale ") + locale.name +
                                     " is missing (LOCPATH=" + (path ? path : "unset") + ")");
        }
        const std::string point = std::localeconv()->decimal_point;
        if (point != locale.decimal) {
            std::setlocale(LC_ALL, before_.c_str());
            throw std::runtime_error(std::string("locale ") + locale.name + " has \"" + point +
                                     "\" as decimal point, not \"" + locale.decimal + "\"");
        }
    }
    ~ProcessLocale() { std::setlocale(LC_ALL, before_.c_str()); }
    ProcessLocale(const ProcessLocale&) = delete;
    ProcessLocale& operator=(const ProcessLocale&) = delete;

  private:
    std::string before_;
};

}  // namespace zb::test
