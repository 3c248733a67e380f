#include "ui/logic/properties.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "ui/logic/saved_settings.h"

namespace zb {
namespace {

PropertyLists MakeLists() {
    PropertyLists lists;
    for (int n = 1; n <= 50; ++n) lists.ports.push_back("Com" + std::to_string(n));
    lists.speeds = {"110",   "300",   "600",   "1200",  "2400",  "4800",   "9600",   "14400",
                    "19200", "28800", "38400", "56000", "57600", "115200", "128000", "256000"};
    lists.dataBits = {"4", "5", "6", "7", "8"};
    lists.parities = {"Even", "Odd", "Nessuna", "Mark", "Space"};
    lists.stopBits = {"1", "1,5", "2"};
    lists.flows = {"Nessuno", "Xon/Xoff", "RTS", "Xon/RTS"};
    lists.echoes = {"Off", "On"};
    return lists;
}

// The stop-bits field of the settings text for each stop-bits item.
const std::vector<std::string>& StopBitsFields() {
    static const std::vector<std::string> fields = {"1", "1.5", "2"};
    return fields;
}

int IndexOf(const std::vector<std::string>& items, const std::string& text) {
    auto found = std::find(items.begin(), items.end(), text);
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

// The four fields of a settings text in normal form, cut at fixed distances from its end:
// one and a half stop bits take two characters more than the other stop-bit values.
struct SettingsFields {
    std::string speed, parity, dataBits, stopBits;
};

SettingsFields CutSettings(const std::string& s) {
    const long length = static_cast<long>(s.size());
    const long x = s.find('.') != std::string::npos ? 2 : 0;
    // Characters at 1-based positions, empty outside the text.
    auto at = [&s, length](long position) {
        return position >= 1 && position <= length ? std::string(1, s[position - 1])
                                                   : std::string();
    };
    SettingsFields f;
    f.speed = s.substr(0, static_cast<std::size_t>(std::max(0L, length - x - 6)));
    f.parity = at(length - x - 4);
    f.dataBits = at(length - x - 2);
    f.stopBits = s.substr(static_cast<std::size_t>(std::max(0L, length - x - 1)));
    return f;
}

int ParityIndex(const std::string& letter) {
    const auto& parities = PropertyItems().parities;
    for (std::size_t i = 0; i < parities.size(); ++i)
        if (!letter.empty() &&
            std::tolower(static_cast<unsigned char>(parities[i][0])) == letter[0])
            return static_cast<int>(i);
    return -1;
}

template <typename Write>
void Attempt(std::optional<std::string>& failure, Write&& write) {
    try {
        write();
    } catch (const std::exception& e) {
        failure = e.what();
    }
}

void Warn(Console& c, const std::string& text) {
    c.op.MessageBox(text, kAppTitle, Operator::Icon::Warning);
}

// Moves the port to another number, closing and reopening it when it was open. On a refusal,
// warns, writes the old number back and returns false.
bool ChangePortNumber(Console& c, int oldNumber, int newNumber) {
    std::optional<std::string> failure;
    bool wasOpen = false;
    Attempt(failure, [&] {
        if (c.port.PortOpen()) {
            wasOpen = true;
            c.port.SetPortOpen(false);
        }
    });
    Attempt(failure, [&] { c.port.SetCommPort(newNumber); });
    if (!failure && wasOpen) {
        Attempt(failure, [&] { c.port.SetPortOpen(true); });
        c.view.SetOpenChecked(c.port.PortOpen());
    }
    if (!failure) return true;
    Warn(c, *failure);
    Attempt(failure, [&] { c.port.SetCommPort(oldNumber); });
    return false;
}

}  // namespace

const PropertyLists& PropertyItems() {
    static const PropertyLists lists = MakeLists();
    return lists;
}

PropertyChoices LoadPropertySettings(const SerialPort& port) {
    const PropertyLists& lists = PropertyItems();
    const SettingsFields fields = CutSettings(port.Settings());
    PropertyChoices choices;
    choices.speed = IndexOf(lists.speeds, fields.speed);
    choices.parity = ParityIndex(fields.parity);
    choices.dataBits = IndexOf(lists.dataBits, fields.dataBits);
    choices.stopBits = IndexOf(StopBitsFields(), fields.stopBits);
    const int number = port.CommPort();
    choices.port = number >= 1 && number <= static_cast<int>(lists.ports.size()) ? number - 1 : -1;
    const int flow = port.Handshaking();
    choices.flow = flow >= 0 && flow < static_cast<int>(lists.flows.size()) ? flow : -1;
    choices.echo = false;
    return choices;
}

std::string ChoicesSettingsText(const PropertyChoices& choices, const std::string& current) {
    const PropertyLists& lists = PropertyItems();
    const SettingsFields now = CutSettings(current);
    auto pick = [](const std::vector<std::string>& items, int index, const std::string& kept) {
        return index >= 0 && index < static_cast<int>(items.size()) ? items[index] : kept;
    };
    std::string parity = now.parity;
    if (choices.parity >= 0 && choices.parity < static_cast<int>(lists.parities.size()))
        parity = lists.parities[choices.parity].substr(0, 1);
    return pick(lists.speeds, choices.speed, now.speed) + "," + parity + "," +
           pick(lists.dataBits, choices.dataBits, now.dataBits) + "," +
           pick(StopBitsFields(), choices.stopBits, now.stopBits);
}

bool PropertiesOk(Console& c, SettingsStore& store, const PropertyChoices& choices) {
    const int oldNumber = c.port.CommPort();
    const int newNumber = choices.port >= 0 ? choices.port + 1 : oldNumber;
    if (newNumber != oldNumber && !ChangePortNumber(c, oldNumber, newNumber)) return false;

    std::optional<std::string> failure;
    const std::string settings = ChoicesSettingsText(choices, c.port.Settings());
    Attempt(failure, [&] { c.port.SetSettings(settings); });
    if (failure) {
        Warn(c, *failure);
        return false;
    }
    const int flow = choices.flow >= 0 ? choices.flow : c.port.Handshaking();
    Attempt(failure, [&] { c.port.SetHandshaking(flow); });
    if (failure) {
        Warn(c, *failure);
        return false;
    }
    SaveProperties(c.port, store, choices.echo);
    return true;
}

}  // namespace zb
