// zbctl ports: which device each port number stands for; pins a number to a device (a serial
// device, or a network address tcp://HOST:PORT) in the settings the console reads.

#include <cstdio>
#include <string>

#include "serial/network_address.h"
#include "serial/port_resolver.h"
#include "serial/qt_platform.h"
#include "tools/zbctl/args.h"
#include "tools/zbctl/subcommands.h"

namespace {

constexpr int kListed = 50;

constexpr const char* kName = "ports";

int NotANumber(const std::string& number) {
    return zbctl::Fail(kName, "port number must be 1 to 50, not \"" + number + "\"");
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
    auto n = zbctl::ReadWhole(number, 1, kListed);
    if (!n) return NotANumber(number);
    if (device.empty()) return zbctl::Fail(kName, "map needs a device path");
    std::string why;
    if (zb::IsNetworkDevice(device) && !zb::ParseNetworkDevice(device, why))
        return zbctl::Fail(kName, "not a network address: " + device + ": " + why);
    resolver.Pin(static_cast<int>(*n), device);
    std::printf("Com%lld -> %s (pinned)\n", *n, device.c_str());
    return 0;
}

int Unmap(zb::PortResolver& resolver, const std::string& number) {
    auto n = zbctl::ReadWhole(number, 1, kListed);
    if (!n) return NotANumber(number);
    resolver.Unpin(static_cast<int>(*n));
    const std::string device = resolver.DeviceFor(static_cast<int>(*n));
    std::printf("Com%lld unpinned, now %s\n", *n, device.empty() ? "-" : device.c_str());
    return 0;
}

}  // namespace

int RunPorts(const Args& args) {
    zb::QtSettingsStore store;
    zb::PortResolver resolver(store);
    if (args.empty()) return PrintList(resolver);
    if (args[0] == "map" && args.size() == 3) return Map(resolver, args[1], args[2]);
    if (args[0] == "unmap" && args.size() == 2) return Unmap(resolver, args[1]);
    return zbctl::Fail(kName, "usage: zbctl ports [map N PATH|tcp://HOST:PORT | unmap N]");
}
