#pragma once

// Device names that are network addresses: "tcp://HOST:PORT", a serial device server in raw
// TCP mode. HOST is a name or an address; an IPv6 address goes in brackets (tcp://[::1]:4001).
// Plain C++, so the simulated decoder reads its listening address with the same rules.

#include <optional>
#include <string>

namespace zb {

struct NetworkAddress {
    std::string host;  // without the brackets of an IPv6 address
    int port = 0;
};

// Whether `device` names a network address rather than a local serial device: it begins with
// "tcp://", the scheme in either case.
bool IsNetworkDevice(const std::string& device);

// "HOST:PORT" or "[IPV6]:PORT" into its parts, the port from `lowestPort` to 65535. On failure
// returns nothing and puts the refusal, an Italian text, in `why`.
std::optional<NetworkAddress> ParseHostPort(const std::string& text, int lowestPort,
                                            std::string& why);

// A device name "tcp://HOST:PORT" into its parts, the port from 1 to 65535; as ParseHostPort.
std::optional<NetworkAddress> ParseNetworkDevice(const std::string& device, std::string& why);

// The device name of an address: "tcp://127.0.0.1:4001", "tcp://[::1]:4001".
std::string NetworkDeviceName(const NetworkAddress& address);

}  // namespace zb
