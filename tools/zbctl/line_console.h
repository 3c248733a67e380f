#pragma once

// The console's own port and receive path on a named device (a serial device, or a network
// address tcp://HOST:PORT), for zbctl monitor and send: the device is reached through port
// number 1 pointed at it for this run only (nothing is stored), and every journal line is
// handed over as soon as it is written. With a capture open, what crosses the port is recorded.

#include <chrono>
#include <string>

#include "capture/capture_file.h"
#include "capture/capturing_port.h"
#include "seams/console.h"
#include "serial/device_port.h"
#include "serial/port_resolver.h"
#include "serial/qt_platform.h"
#include "tools/zbctl/console_parts.h"

namespace zbctl {

class LineConsole {
  public:
    // `subcommand` names zbctl's messages.
    explicit LineConsole(const std::string& subcommand);

    // Opens the device with the settings text ("9600,n,8,1"); "" when done, else the reason.
    std::string Open(const std::string& device, const std::string& settings);

    // Opens the capture file for --capture (before the device is touched): "" when done, else
    // the reason.
    std::string Capture(const std::string& path) { return capture.Open(path); }

    // Waits up to `waitMs` for bytes, takes everything the port holds and decodes every complete
    // message. Returns false once the device has gone (after decoding what arrived before);
    // `failure` then holds the port's text.
    bool Pump(int waitMs, std::string& failure);

    // Pump without the decoding: the bytes wait in the receive buffer. Takes some 64 KiB at
    // most; the next call takes the rest without waiting.
    bool Read(int waitMs, std::string& failure);

    // The device went away: the capture marks the gap, and the pieces of a message it cut off
    // are dropped, so that they spoil no message after it.
    void MarkGap();
    // Opens the device again, with the same settings; "" when done, else the reason.
    std::string Reopen();

    DefaultsOnlyStore store;  // the user's own settings are never read nor written
    zb::PortResolver resolver{store};
    zb::DevicePort port{resolver};  // a local device or tcp://HOST:PORT
    CommandLineOperator op;
    zb::QtClock clock;
    zb::QtPacer pacer;
    HeadlessView view;  // its onJournalLine gets every line
    zb::CaptureWriter capture;
    zb::CapturingPort recordedPort{port, capture, clock,
                                   [this](int number) { return resolver.DeviceFor(number); }};
    zb::Console console{recordedPort, op, clock, pacer, view};
    // Every byte read, for a look at what the console did not decode; kept only when asked, so
    // a long-running monitor does not hold the whole line in memory.
    bool keepReceived = false;
    std::string received;
    // When the last reading was taken: a stamp of the read itself, not of a polling turn.
    std::chrono::steady_clock::time_point lastReading{};
};

}  // namespace zbctl
