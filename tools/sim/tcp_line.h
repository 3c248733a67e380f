#pragma once

#include <atomic>
#include <string>

#include "tools/sim/sim_runner.h"

namespace zb::sim {

// The simulated decoder's line on TCP, as a serial device server offers it: a listening socket
// that serves one client at a time. A second client waits, connected but unanswered, until the
// first one leaves.
class TcpLine {
  public:
    // Listens on host:port; port 0 takes a free one. Throws std::runtime_error with the reason.
    TcpLine(const std::string& host, int port);
    ~TcpLine();
    TcpLine(const TcpLine&) = delete;
    TcpLine& operator=(const TcpLine&) = delete;

    // The device name clients connect to: "tcp://127.0.0.1:4001", "tcp://[::1]:4001", with
    // the port really taken.
    const std::string& Address() const { return address_; }

    // Waits for the next client, closing the one before, until `stop` turns true (false then).
    bool Accept(const std::atomic<bool>& stop);
    int Client() const { return client_; }
    // Bytes written to the client that are still on their way.
    int Unsent() const;
    // Closes the client's connection in good order: what was sent still arrives.
    void CloseClient();

  private:
    int listener_ = -1;
    int client_ = -1;
    std::string address_;
};

// Serves `runner`'s decoder on `line`, client after client, until `stop` turns true; then
// gives the last client up to `drainMs` to take what waits for it.
void ServeTcp(TcpLine& line, SimRunner& runner, const std::atomic<bool>& stop, int drainMs);

}  // namespace zb::sim
