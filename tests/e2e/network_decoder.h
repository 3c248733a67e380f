#pragma once

// The simulated decoder in this process, reached over TCP on the loopback address in one of two
// ways: served by the simulator itself (what `zbctl sim --listen` runs), or on a
// pseudo-terminal behind Debian's ser2net. Either way the test can post work to the decoder.

#include <atomic>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "tests/e2e/ser2net.h"
#include "tools/sim/pseudo_terminal.h"
#include "tools/sim/sim_runner.h"
#include "tools/sim/tcp_line.h"

namespace zb::e2e {

enum class Route { SimListen, Ser2net };

inline std::string RouteName(Route route) {
    return route == Route::SimListen ? "SimListen" : "Ser2net";
}
inline void PrintTo(Route route, std::ostream* os) {
    *os << RouteName(route);
}

class NetworkDecoder {
  public:
    NetworkDecoder(Route route, sim::RunnerOptions options) {
        if (route == Route::SimListen) {
            tcp_ = std::make_unique<sim::TcpLine>("127.0.0.1", 0);
            sim_ = std::make_unique<sim::SimRunner>(-1, std::move(options));
            address_ = tcp_->Address();
            serving_ = std::thread([this] { sim::ServeTcp(*tcp_, *sim_, stop_, 0); });
            return;
        }
        pty_ = std::make_unique<sim::PseudoTerminal>();
        sim_ = std::make_unique<sim::SimRunner>(pty_->Master(), std::move(options));
        sim_->Start();
        error_ = ser2net_.Start(pty_->Path());
        address_ = ser2net_.Address();
    }
    ~NetworkDecoder() { Stop(); }
    NetworkDecoder(const NetworkDecoder&) = delete;
    NetworkDecoder& operator=(const NetworkDecoder&) = delete;

    // "" when the decoder can be reached, otherwise why not.
    const std::string& Error() const { return error_; }
    const std::string& Address() const { return address_; }
    sim::SimRunner& Sim() { return *sim_; }

    // The server goes away, closing the connection: the simulator's own line, or ser2net.
    void Stop() {
        stop_ = true;
        if (serving_.joinable()) serving_.join();
        ser2net_.Stop();
        sim_->Stop();
    }

  private:
    std::unique_ptr<sim::TcpLine> tcp_;
    std::unique_ptr<sim::PseudoTerminal> pty_;
    std::unique_ptr<sim::SimRunner> sim_;
    Ser2net ser2net_;
    std::atomic<bool> stop_{false};
    std::thread serving_;
    std::string address_;
    std::string error_;
};

}  // namespace zb::e2e
