#include "ui/logic/saved_settings.h"

#include <cmath>
#include <exception>
#include <optional>
#include <string>

#include "protocol/numbers.h"
#include "protocol/text.h"

namespace zb {
namespace {

constexpr const char* kTrueText = "True";
constexpr const char* kFalseText = "False";

// A stored number turned into an integer of the given range, rounding as the conversion of the
// old store did (halves to even); a text that is no number or lies outside fails with a text.
long StoredInteger(const std::string& key, const std::string& text, const NumberFormat& format,
                   long low, long high) {
    auto number = ReadNumber(text, format);
    if (!number) throw PortError("Valore salvato non valido per " + key + ": \"" + text + "\"");
    double whole = RoundHalfEven(*number);
    if (whole < static_cast<double>(low) || whole > static_cast<double>(high))
        throw PortError("Valore salvato fuori intervallo per " + key + ": \"" + text + "\"");
    return static_cast<long>(whole);
}

void Warn(Console& c, const std::string& text) {
    c.op.MessageBox(text, kAppTitle, Operator::Icon::Warning);
}

}  // namespace

void SaveProperties(SerialPort& port, SettingsStore& store, bool echo) {
    // Each key on its own: a value that cannot be kept does not stop the others.
    auto keep = [&store](const char* key, auto&& value) {
        try {
            store.Write(kAppTitle, kPropertiesSection, key, value());
        } catch (const std::exception&) {
            // the value in force stays in force; only its keeping failed
        }
    };
    keep("Settings", [&port] { return port.Settings(); });
    keep("CommPort", [&port] { return std::to_string(port.CommPort()); });
    keep("Handshaking", [&port] { return std::to_string(port.Handshaking()); });
    keep("Echo", [echo] { return std::string(echo ? kTrueText : kFalseText); });
}

bool RestoreProperties(Console& c, SettingsStore& store) {
    std::optional<std::string> failure;
    auto attempt = [&failure](auto&& write) {
        try {
            write();
        } catch (const std::exception& e) {
            failure = e.what();
        }
    };
    auto read = [&store](const char* key) {
        return store.Read(kAppTitle, kPropertiesSection, key, "");
    };

    const std::string settings = read("Settings");
    if (!settings.empty()) attempt([&] { c.port.SetSettings(settings); });
    if (failure) {
        Warn(c, *failure);
        return false;
    }
    const std::string commPort = read("CommPort");
    if (!commPort.empty())
        attempt([&] {
            c.port.SetCommPort(
                static_cast<int>(StoredInteger("CommPort", commPort, c.numbers, -32768, 32767)));
        });
    const std::string handshaking = read("Handshaking");
    if (!handshaking.empty()) {
        attempt([&] {
            c.port.SetHandshaking(static_cast<int>(
                StoredInteger("Handshaking", handshaking, c.numbers, -2147483648L, 2147483647L)));
        });
        if (failure) {
            Warn(c, *failure);
            return false;
        }
    }
    return true;
}

}  // namespace zb
