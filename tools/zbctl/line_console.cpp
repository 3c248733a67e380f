#include "tools/zbctl/line_console.h"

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
    try {
        // Bytes the port took in while it was written to raise no event of their own: waiting
        // for one would hold them back for the whole wait.
        if (port.InBufferCount() == 0) pacer.Idle(waitMs);
        while (port.InBufferCount() > 0) {
            std::string bytes = port.Input();
            lastReading = std::chrono::steady_clock::now();
            if (keepReceived) received += bytes;
            console.state.BufferRx += bytes;
            zb::DecodeAvailable(console, onMessage);
        }
    } catch (const zb::PortError& e) {
        failure = e.what();
    }
    if (failure.empty() && !port.PortOpen()) failure = port.TakeFailure();
    if (failure.empty() && !port.PortOpen()) failure = "the device is closed";
    return failure.empty();
}

}  // namespace zbctl
