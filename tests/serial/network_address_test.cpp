// Device names that are network addresses. The refusals are exercised through the port, which
// shows them to the operator (tcp_port_test.cpp).

#include "serial/network_address.h"

#include <gtest/gtest.h>

namespace zb {
namespace {

struct Accepted {
    const char* device;
    const char* host;
    int port;
    const char* name;  // the device name made back from the parts
};
void PrintTo(const Accepted& a, std::ostream* os) {
    *os << a.device;
}

class NetworkDeviceAccepted : public ::testing::TestWithParam<Accepted> {};

TEST_P(NetworkDeviceAccepted, SplitsIntoHostAndPort) {
    const Accepted& c = GetParam();
    EXPECT_TRUE(IsNetworkDevice(c.device));
    std::string why;
    std::optional<NetworkAddress> address = ParseNetworkDevice(c.device, why);
    ASSERT_TRUE(address) << why;
    EXPECT_EQ(address->host, c.host);
    EXPECT_EQ(address->port, c.port);
    EXPECT_EQ(NetworkDeviceName(*address), c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, NetworkDeviceAccepted,
    ::testing::Values(Accepted{"tcp://127.0.0.1:4001", "127.0.0.1", 4001, "tcp://127.0.0.1:4001"},
                      Accepted{"tcp://[::1]:4001", "::1", 4001, "tcp://[::1]:4001"},
                      Accepted{"tcp://[fe80::1%eth0]:1", "fe80::1%eth0", 1,
                               "tcp://[fe80::1%eth0]:1"},
                      Accepted{"tcp://decoder-7.local:65535", "decoder-7.local", 65535,
                               "tcp://decoder-7.local:65535"},
                      Accepted{"TCP://box:0023", "box", 23, "tcp://box:23"}));

TEST(NetworkDevice, LocalDevicesAreNotNetworkAddresses) {
    for (const char* device : {"/dev/ttyUSB0", "COM3", "tcp:/x:1", "/tmp/tcp://x:1", ""})
        EXPECT_FALSE(IsNetworkDevice(device)) << device;
}

// The simulated decoder listens on port 0 to be given a free one; a device never connects
// to it.
TEST(NetworkDevice, ListeningAddressMayAskForPortZero) {
    std::string why;
    std::optional<NetworkAddress> any = ParseHostPort("[::1]:0", 0, why);
    ASSERT_TRUE(any) << why;
    EXPECT_EQ(any->host, "::1");
    EXPECT_EQ(any->port, 0);
    EXPECT_FALSE(ParseHostPort("127.0.0.1:0", 1, why));
    EXPECT_FALSE(ParseHostPort("127.0.0.1:65536", 0, why));
}

}  // namespace
}  // namespace zb
