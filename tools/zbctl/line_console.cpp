#include "tools/zbctl/line_console.h"

#include "receiver/tick.h"

namespace zbctl {

LineConsole::LineConsole(const std::string& subcommand) : op(subcommand) {
    console.port.SetInputLen(0);
}

std::string LineConsole::Open(const std::string& device, const std::string& settings) {
    resolver.Override(1, device);
    try {
        port.SetCommPort(1);
        port.SetSettings(settings);
        port.SetPortOpen(true);
    } catch (const zb::PortError& e) {
        return e.what();
    }
    return "";
}

bool LineConsole::Pump(int waitMs, std::string& failure) {
    pacer.Idle(waitMs);
    try {
        while (port.InBufferCount() > 0) {
            std::string bytes = port.Input();
            if (keepReceived) received += bytes;
            console.state.BufferRx += bytes;
        }
    } catch (const zb::PortError& e) {
        failure = e.what();
    }
    zb::DecodeAvailable(console);
    if (failure.empty() && !port.PortOpen()) failure = port.TakeFailure();
    if (failure.empty() && !port.PortOpen()) failure = "the device is closed";
    return failure.empty();
}

}  // namespace zbctl
