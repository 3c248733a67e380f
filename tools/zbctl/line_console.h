#pragma once

// The console's own port and receive path on a named serial device, for zbctl monitor and send:
// the device is reached through port number 1 pointed at it for this run only (nothing is
// stored), and every journal line is handed over as soon as it is written.

#include <chrono>
#include <string>

#include "receiver/tick.h"
#include "seams/console.h"
#include "serial/port_resolver.h"
#include "serial/qt_platform.h"
#include "serial/qt_serial_port.h"
#include "tools/zbctl/console_parts.h"

namespace zbctl {

class LineConsole {
  public:
    // `subcommand` names zbctl's messages.
    explicit LineConsole(const std::string& subcommand);

    // Opens the device with the settings text ("9600,n,8,1"); "" when done, else the reason.
    std::string Open(const std::string& device, const std::string& settings);

    // Waits up to `waitMs` for bytes, takes everything the port holds and decodes every complete
    // message, each reading as soon as it is taken. Returns false once the device has gone
    // (after decoding what arrived before); `failure` then holds the port's text.
    bool Pump(int waitMs, std::string& failure);

    DefaultsOnlyStore store;  // the user's own settings are never read nor written
    zb::PortResolver resolver{store};
    zb::QtSerialPort port{resolver};
    CommandLineOperator op;
    zb::QtClock clock;
    zb::QtPacer pacer;
    HeadlessView view;  // its onJournalLine gets every line
    zb::Console console{port, op, clock, pacer, view};
    // Every byte read, for a look at what the console did not decode; kept only when asked, so
    // a long-running monitor does not hold the whole line in memory.
    bool keepReceived = false;
    std::string received;
    // Gets each message decoded, while `lastReading` is the moment the reading that completed it
    // was taken: a stamp of the read itself, not of a polling turn.
    zb::MessageSink onMessage;
    std::chrono::steady_clock::time_point lastReading{};
};

}  // namespace zbctl
