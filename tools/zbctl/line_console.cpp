#include "tools/zbctl/line_console.h"

#include "receiver/tick.h"

namespace zbctl {
namespace {

constexpr std::size_t kMostBytesPerRead = 64 * 1024;

}  // namespace

LineConsole::LineConsole(const std::string& subcommand) : op(subcommand) {
    console.port.SetInputLen(0);
}

std::string LineConsole::Open(const std::string& device, const std::string& settings) {
    resolver.Override(1, device);
    try {
        console.port.SetCommPort(1);
        console.port.SetSettings(settings);
        console.port.SetPortOpen(true);
    } catch (const zb::PortError& e) {
        return e.what();
    }
    return "";
}

bool LineConsole::Pump(int waitMs, std::string& failure) {
    const bool alive = Read(waitMs, failure);
    zb::DecodeAvailable(console);
    return alive;
}

bool LineConsole::Read(int waitMs, std::string& failure) {
    zb::SerialPort& line = console.port;
    try {
        // Bytes the port took in while it was written to raise no event of their own: waiting
        // for one would hold them back for the whole wait.
        if (line.InBufferCount() == 0) pacer.Idle(waitMs);
        // A line that never falls quiet would be read on and on before anything is decoded,
        // the buffers growing all the while: what is left waits for the next call.
        std::size_t taken = 0;
        while (taken < kMostBytesPerRead && line.InBufferCount() > 0) {
            std::string bytes = line.Input();
            taken += bytes.size();
            lastReading = std::chrono::steady_clock::now();
            if (keepReceived) received += bytes;
            console.state.BufferRx += bytes;
        }
    } catch (const zb::PortError& e) {
        failure = e.what();
    }
    if (failure.empty() && !line.PortOpen()) failure = line.TakeFailure();
    if (failure.empty() && !line.PortOpen()) failure = "the device is closed";
    return failure.empty();
}

void LineConsole::MarkGap() {
    capture.Gap();
    console.state.BufferRx.clear();
    console.state.MsgRicevuto.clear();
}

std::string LineConsole::Reopen() {
    try {
        console.port.SetPortOpen(true);
    } catch (const zb::PortError& e) {
        return e.what();
    }
    return "";
}

}  // namespace zbctl
