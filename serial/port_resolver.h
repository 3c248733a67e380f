#pragma once

// Port numbers (Com1, Com2...) to serial devices.
//
// Order of precedence for number n:
//   1. a session override (Override), for this run only, never stored;
//   2. a per-user pin in the settings store (application "Zb Test", section "Ports", key "COMn");
//   3. on Windows the device "COMn" itself; elsewhere the serial ports that exist, in the order
//      on-board (ttyS*), USB adapters (ttyUSB*, cu.usbserial*), CDC (ttyACM*, cu.usbmodem*),
//      fill the numbers that are neither overridden nor pinned, 1, 2, 3... A device already
//      claimed by an override or a pin gets no second number.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "seams/settings_store.h"

namespace zb {

// One serial device the system reports.
struct SystemPort {
    std::string device;       // full path, e.g. /dev/ttyUSB0
    std::string description;  // the adapter's description, "" when the system gives none
};

// Lists the serial devices present; the default asks the system (QSerialPortInfo).
using PortLister = std::function<std::vector<SystemPort>()>;
std::vector<SystemPort> ListSystemPorts();

class PortResolver {
  public:
    explicit PortResolver(SettingsStore& store);
    PortResolver(SettingsStore& store, PortLister lister);

    // Points number at device for this run only; never stored. An empty device drops it.
    void Override(int number, const std::string& device);
    // The device number n stands for; "" when none.
    std::string DeviceFor(int number) const;

    struct Entry {
        int number = 0;
        std::string device;       // "" when the number stands for nothing
        bool present = false;     // the device exists now
        bool pinned = false;      // stored in the settings store
        std::string description;  // the adapter's description, "" when unknown
        bool overridden = false;  // set for this run by Override
    };
    // Numbers 1 to count.
    std::vector<Entry> List(int count = 50) const;

    // Stores / removes the per-user pin of a number.
    void Pin(int number, const std::string& device);
    void Unpin(int number);

    static constexpr const char* kApp = "Zb Test";
    static constexpr const char* kSection = "Ports";
    static std::string Key(int number) { return "COM" + std::to_string(number); }

  private:
    std::string Pinned(int number) const;

    SettingsStore& store_;
    PortLister lister_;
    std::map<int, std::string> overrides_;
};

// The order class of a device name: 0 on-board, 1 USB adapter, 2 CDC; -1 not numbered
// automatically (it can still be pinned).
int PortClass(const std::string& device);

}  // namespace zb
