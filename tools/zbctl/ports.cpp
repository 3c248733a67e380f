// zbctl ports: which device each port number stands for; pins a number to a device (a serial
// device, or a network address tcp://HOST:PORT) in the settings the console reads.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "serial/network_address.h"
#include "serial/port_resolver.h"
#include "serial/qt_platform.h"
#include "tools/zbctl/subcommands.h"

namespace {

constexpr int kListed = 50;

bool ParseNumber(const std::string& text, int& number) {
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 1 || value > kListed) return false;
    number = static_cast<int>(value);
    return true;
}

int UsageError(const char* message, const std::string& detail = "") {
    std::fprintf(stderr, "zbctl ports: %s%s\n", message, detail.c_str());
    return 2;
}

const char* Origin(const zb::PortResolver::Entry& e) {
    if (e.device.empty()) return "-";
    if (e.overridden) return "override";
    return e.pinned ? "pinned" : "found";
}

int PrintList(const zb::PortResolver& resolver) {
    std::printf("%-6s %-32s %-8s %-8s %s\n", "PORT", "DEVICE", "STATE", "SOURCE", "DESCRIPTION");
    for (const zb::PortResolver::Entry& e : resolver.List(kListed)) {
        const std::string name = "Com" + std::to_string(e.number);
        // Whether a network address answers shows only when the console connects.
        const char* state = e.device.empty()                ? "-"
                            : zb::IsNetworkDevice(e.device) ? "network"
                            : e.present                     ? "present"
                                                            : "absent";
        std::printf("%-6s %-32s %-8s %-8s %s\n", name.c_str(),
                    e.device.empty() ? "-" : e.device.c_str(), state, Origin(e),
                    e.description.c_str());
    }
    return 0;
}

int Map(zb::PortResolver& resolver, const std::string& number, const std::string& device) {
    int n = 0;
    if (!ParseNumber(number, n))
        return UsageError("port number must be 1 to 50, not ", "\"" + number + "\"");
    if (device.empty()) return UsageError("map needs a device path");
    std::string why;
    if (zb::IsNetworkDevice(device) && !zb::ParseNetworkDevice(device, why))
        return UsageError("not a network address: ", device + ": " + why);
    resolver.Pin(n, device);
    std::printf("Com%d -> %s (pinned)\n", n, device.c_str());
    return 0;
}

int Unmap(zb::PortResolver& resolver, const std::string& number) {
    int n = 0;
    if (!ParseNumber(number, n))
        return UsageError("port number must be 1 to 50, not ", "\"" + number + "\"");
    resolver.Unpin(n);
    const std::string device = resolver.DeviceFor(n);
    std::printf("Com%d unpinned, now %s\n", n, device.empty() ? "-" : device.c_str());
    return 0;
}

}  // namespace

int RunPorts(const Args& args) {
    zb::QtSettingsStore store;
    zb::PortResolver resolver(store);
    if (args.empty()) return PrintList(resolver);
    if (args[0] == "map" && args.size() == 3) return Map(resolver, args[1], args[2]);
    if (args[0] == "unmap" && args.size() == 2) return Unmap(resolver, args[1]);
    return UsageError("usage: zbctl ports [map N PATH|tcp://HOST:PORT | unmap N]");
}
