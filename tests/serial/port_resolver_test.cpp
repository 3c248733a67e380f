// Port numbers to devices: overrides, then stored pins, then the devices found, in the order
// on-board, USB adapters, CDC.

#include <gtest/gtest.h>

#include "fakes/fakes.h"
#include "serial/port_resolver.h"

namespace zb {
namespace {

class PortResolverTest : public ::testing::Test {
  protected:
    std::vector<std::string> Devices(int count) {
        std::vector<std::string> devices;
        for (const auto& e : resolver.List(count)) devices.push_back(e.device);
        return devices;
    }

    std::vector<SystemPort> found = {
        {"/dev/ttyACM0", "CDC modem"},
        {"/dev/ttyUSB10", "FT232R USB UART"},
        {"/dev/ttyS0", ""},
        {"/dev/ttyUSB2", "CP2102"},
        {"/dev/ttyUSB0", "PL2303"},
        {"/dev/ttyXYZ0", "not a serial class we number"},
    };
    MemorySettingsStore store;
    PortResolver resolver{store, [this] { return found; }};
};

TEST_F(PortResolverTest, FoundDevicesTakeNumbersInClassThenNumericOrder) {
    EXPECT_EQ(Devices(6), (std::vector<std::string>{"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyUSB2",
                                                    "/dev/ttyUSB10", "/dev/ttyACM0", ""}));
    auto list = resolver.List(50);
    ASSERT_EQ(list.size(), 50u);
    EXPECT_EQ(list[2].number, 3);
    EXPECT_EQ(list[2].description, "CP2102");
    EXPECT_TRUE(list[2].present);
    EXPECT_FALSE(list[2].pinned);
    EXPECT_FALSE(list[49].present);
    EXPECT_EQ(resolver.DeviceFor(5), "/dev/ttyACM0");
    EXPECT_EQ(resolver.DeviceFor(6), "");
    EXPECT_EQ(resolver.DeviceFor(0), "");
}

TEST_F(PortResolverTest, NameClasses) {
    EXPECT_EQ(PortClass("/dev/ttyS3"), 0);
    EXPECT_EQ(PortClass("/dev/ttyUSB0"), 1);
    EXPECT_EQ(PortClass("/dev/cu.usbserial-A1B2"), 1);
    EXPECT_EQ(PortClass("/dev/ttyACM1"), 2);
    EXPECT_EQ(PortClass("/dev/cu.usbmodem14101"), 2);
    EXPECT_EQ(PortClass("/dev/pts/3"), -1);
}

TEST_F(PortResolverTest, PinsAreStoredAndWinOverFoundDevicesWithoutDoublingThem) {
    resolver.Pin(1, "/dev/ttyUSB2");
    resolver.Pin(4, "/dev/zb-unplugged");
    EXPECT_EQ(store.values.at("Zb Test/Ports/COM1"), "/dev/ttyUSB2");
    // Unpinned numbers take the remaining devices in order; ttyUSB2 gets no second number.
    EXPECT_EQ(Devices(7),
              (std::vector<std::string>{"/dev/ttyUSB2", "/dev/ttyS0", "/dev/ttyUSB0",
                                        "/dev/zb-unplugged", "/dev/ttyUSB10", "/dev/ttyACM0", ""}));
    auto list = resolver.List(4);
    EXPECT_TRUE(list[0].pinned);
    EXPECT_TRUE(list[0].present);
    EXPECT_EQ(list[0].description, "CP2102");
    EXPECT_TRUE(list[3].pinned);
    EXPECT_FALSE(list[3].present);

    resolver.Unpin(1);
    EXPECT_EQ(store.values.count("Zb Test/Ports/COM1"), 0u);
    EXPECT_EQ(resolver.DeviceFor(1), "/dev/ttyS0");
}

TEST_F(PortResolverTest, OverridesWinOverPinsAndAreNeverStored) {
    resolver.Pin(1, "/dev/ttyUSB0");
    resolver.Override(1, "/dev/pts/7");
    resolver.Override(30, "/dev/pts/8");
    EXPECT_EQ(resolver.DeviceFor(1), "/dev/pts/7");
    EXPECT_EQ(resolver.DeviceFor(30), "/dev/pts/8");
    EXPECT_TRUE(resolver.List(1)[0].overridden);
    EXPECT_FALSE(resolver.List(1)[0].pinned);
    EXPECT_EQ(store.values.size(), 1u);  // only the pin
    resolver.Override(1, "");
    EXPECT_EQ(resolver.DeviceFor(1), "/dev/ttyUSB0");
}

TEST_F(PortResolverTest, PinAboveTheListedRangeStillClaimsItsDevice) {
    resolver.Pin(120, "/dev/ttyS0");
    EXPECT_EQ(resolver.DeviceFor(1), "/dev/ttyUSB0");
    EXPECT_EQ(resolver.DeviceFor(120), "/dev/ttyS0");
}

}  // namespace
}  // namespace zb
