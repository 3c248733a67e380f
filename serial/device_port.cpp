#include "serial/device_port.h"

#include "serial/network_address.h"

namespace zb {

DevicePort::DevicePort(PortResolver& resolver, int connectWaitMs)
    : resolver_(resolver), local_(resolver), network_(resolver, connectWaitMs) {}

// The active port first: an open one refuses what it cannot take while open.
void DevicePort::SetCommPort(int number) {
    active_->SetCommPort(number);
    Other().SetCommPort(number);
}

// The local port first: it refuses what no local device could take.
void DevicePort::SetSettings(const std::string& text) {
    local_.SetSettings(text);
    network_.SetSettings(text);
}

void DevicePort::SetHandshaking(int mode) {
    local_.SetHandshaking(mode);
    network_.SetHandshaking(mode);
}

void DevicePort::SetInputLen(int length) {
    local_.SetInputLen(length);
    network_.SetInputLen(length);
}

void DevicePort::SetDTREnable(bool high) {
    active_->SetDTREnable(high);
    Other().SetDTREnable(high);
}

void DevicePort::SetPortOpen(bool open) {
    if (!open || active_->PortOpen()) return active_->SetPortOpen(open);
    // Closing the port that is not picked forgets what an earlier failure left in it.
    SerialPort& picked = IsNetworkDevice(resolver_.DeviceFor(CommPort()))
                             ? static_cast<SerialPort&>(network_)
                             : local_;
    active_ = &picked;
    Other().SetPortOpen(false);
    active_->SetPortOpen(true);
}

}  // namespace zb
