#include "serial/network_address.h"

#include "seams/port_texts.h"

#include <algorithm>
#include <cctype>

namespace zb {
namespace {

constexpr const char* kScheme = "tcp://";
constexpr std::size_t kSchemeLength = 6;
constexpr int kHighestPort = 65535;

// The port text: digits only, lowestPort..65535; leading zeros allowed, a sign is not.
std::optional<int> ReadPort(const std::string& text, int lowestPort) {
    if (text.empty() || !std::all_of(text.begin(), text.end(),
                                     [](unsigned char c) { return std::isdigit(c) != 0; }))
        return std::nullopt;
    const std::size_t first = std::min(text.find_first_not_of('0'), text.size());
    if (text.size() - first > 5) return std::nullopt;
    const int port = first == text.size() ? 0 : std::stoi(text.substr(first));
    if (port < lowestPort || port > kHighestPort) return std::nullopt;
    return port;
}

}  // namespace

bool IsNetworkDevice(const std::string& device) {
    if (device.size() < kSchemeLength) return false;
    for (std::size_t i = 0; i < kSchemeLength; ++i)
        if (std::tolower(static_cast<unsigned char>(device[i])) != kScheme[i]) return false;
    return true;
}

std::optional<NetworkAddress> ParseHostPort(const std::string& text, int lowestPort,
                                            std::string& why) {
    NetworkAddress address;
    std::string rest;  // what follows the host: "" or ":PORT"
    if (!text.empty() && text.front() == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string::npos || close == 1) {
            why = port_text::kTcpBadAddress;
            return std::nullopt;
        }
        address.host = text.substr(1, close - 1);
        rest = text.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') {
            why = port_text::kTcpBadAddress;
            return std::nullopt;
        }
    } else {
        const std::size_t colon = text.find(':');
        address.host = text.substr(0, colon);
        if (colon != std::string::npos) rest = text.substr(colon);
        // A second colon: an IPv6 address without its brackets.
        if (rest.find(':', 1) != std::string::npos) {
            why = port_text::kTcpBadAddress;
            return std::nullopt;
        }
    }
    if (address.host.empty()) {
        why = port_text::kTcpBadAddress;
        return std::nullopt;
    }
    if (rest.size() <= 1) {  // no colon, or nothing after it
        why = port_text::kTcpNoPort;
        return std::nullopt;
    }
    std::optional<int> port = ReadPort(rest.substr(1), lowestPort);
    if (!port) {
        why = port_text::kTcpPortRange;
        return std::nullopt;
    }
    address.port = *port;
    return address;
}

std::optional<NetworkAddress> ParseNetworkDevice(const std::string& device, std::string& why) {
    if (!IsNetworkDevice(device)) {
        why = port_text::kTcpBadAddress;
        return std::nullopt;
    }
    return ParseHostPort(device.substr(kSchemeLength), 1, why);
}

std::string NetworkDeviceName(const NetworkAddress& address) {
    const bool ipv6 = address.host.find(':') != std::string::npos;
    const std::string host = ipv6 ? "[" + address.host + "]" : address.host;
    return kScheme + host + ":" + std::to_string(address.port);
}

}  // namespace zb
