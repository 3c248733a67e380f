#include "serial/port_resolver.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <tuple>

namespace zb {
namespace {

// The highest port number a pin may carry; pins up to it claim their device.
constexpr int kHighestNumber = 255;

struct NameClass {
    const char* prefix;
    int order;
};

// Device names numbered automatically, in the order they take numbers.
constexpr NameClass kNameClasses[] = {
    {"ttyS", 0}, {"ttyUSB", 1}, {"cu.usbserial", 1}, {"ttyACM", 2}, {"cu.usbmodem", 2},
};

std::string BaseName(const std::string& device) {
    std::size_t slash = device.find_last_of('/');
    return slash == std::string::npos ? device : device.substr(slash + 1);
}

// The same device under another name (a /dev/serial/by-id link) compares equal.
std::string Canonical(const std::string& device) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::weakly_canonical(device, error);
    return error ? device : path.string();
}

// Windows names its ports by number itself; elsewhere the numbers are handed out here.
#ifdef _WIN32
constexpr bool kNumbersAreComNames = true;
#else
constexpr bool kNumbersAreComNames = false;
#endif

bool Exists(const std::string& device) {
#ifdef _WIN32
    (void)device;
    return false;
#else
    std::error_code error;
    return std::filesystem::exists(device, error);
#endif
}

// Sort key: class, name without its trailing digits, then the trailing number (ttyUSB2 before
// ttyUSB10).
std::tuple<int, std::string, long, std::string> SortKey(const std::string& device) {
    std::string name = BaseName(device);
    std::size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) --digits;
    long number =
        digits < name.size() && name.size() - digits < 9 ? std::stol(name.substr(digits)) : -1;
    return {PortClass(device), name.substr(0, digits), number, name};
}

}  // namespace

int PortClass(const std::string& device) {
    const std::string name = BaseName(device);
    for (const NameClass& c : kNameClasses)
        if (name.rfind(c.prefix, 0) == 0) return c.order;
    return -1;
}

PortResolver::PortResolver(SettingsStore& store) : PortResolver(store, ListSystemPorts) {}

PortResolver::PortResolver(SettingsStore& store, PortLister lister)
    : store_(store), lister_(std::move(lister)) {}

void PortResolver::Override(int number, const std::string& device) {
    if (device.empty())
        overrides_.erase(number);
    else
        overrides_[number] = device;
}

std::string PortResolver::Pinned(int number) const {
    return store_.Read(kApp, kSection, Key(number), "");
}

void PortResolver::Pin(int number, const std::string& device) {
    store_.Write(kApp, kSection, Key(number), device);
}

void PortResolver::Unpin(int number) {
    store_.Remove(kApp, kSection, Key(number));
}

std::string PortResolver::DeviceFor(int number) const {
    if (number < 1) return "";
    std::vector<Entry> entries = List(std::max(number, 1));
    return entries[static_cast<std::size_t>(number - 1)].device;
}

std::vector<PortResolver::Entry> PortResolver::List(int count) const {
    const int scan = std::max(count, kHighestNumber);
    std::vector<Entry> entries(static_cast<std::size_t>(std::max(scan, 0)));
    std::set<std::string> claimed;
    for (int n = 1; n <= scan; ++n) {
        Entry& e = entries[static_cast<std::size_t>(n - 1)];
        e.number = n;
        auto found = overrides_.find(n);
        if (found != overrides_.end()) {
            e.device = found->second;
            e.overridden = true;
        } else {
            e.device = Pinned(n);
            e.pinned = !e.device.empty();
        }
        if (!e.device.empty()) claimed.insert(Canonical(e.device));
    }

    std::vector<SystemPort> system = lister_ ? lister_() : std::vector<SystemPort>{};
    std::vector<SystemPort> automatic;
    for (const SystemPort& port : system)
        if (PortClass(port.device) >= 0 && !claimed.count(Canonical(port.device)))
            automatic.push_back(port);
    std::sort(automatic.begin(), automatic.end(), [](const SystemPort& a, const SystemPort& b) {
        return SortKey(a.device) < SortKey(b.device);
    });

    auto next = automatic.begin();
    for (Entry& e : entries) {
        if (!e.device.empty()) continue;
        if constexpr (kNumbersAreComNames)
            e.device = "COM" + std::to_string(e.number);
        else if (next != automatic.end())
            e.device = (next++)->device;
    }

    for (Entry& e : entries) {
        if (e.device.empty()) continue;
        const std::string canonical = Canonical(e.device);
        for (const SystemPort& port : system) {
            if (port.device == e.device || Canonical(port.device) == canonical) {
                e.present = true;
                e.description = port.description;
            }
        }
        if (!e.present) e.present = Exists(e.device);
    }
    entries.resize(static_cast<std::size_t>(std::max(count, 0)));
    return entries;
}

}  // namespace zb
