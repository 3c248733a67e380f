#pragma once

// The simulated decoder in this process, on one of three lines: a pseudo-terminal; TCP on the
// loopback address served by the simulator itself (what `zbctl sim --listen` runs); or its
// pseudo-terminal behind Debian's ser2net. Whatever the line, the test posts work to the
// decoder and makes the line go away.

#include <atomic>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "seams/port_texts.h"
#include "tests/e2e/ser2net.h"
#include "tools/sim/pseudo_terminal.h"
#include "tools/sim/sim_runner.h"
#include "tools/sim/tcp_line.h"

namespace zb::e2e {

enum class Route { Pty, SimListen, Ser2net };

inline std::string RouteName(Route route) {
    switch (route) {
        case Route::Pty:
            return "Pty";
        case Route::SimListen:
            return "SimListen";
        default:
            return "Ser2net";
    }
}
inline void PrintTo(Route route, std::ostream* os) {
    *os << RouteName(route);
}

class DecoderLine {
  public:
    DecoderLine(Route route, sim::RunnerOptions options) : route_(route) {
        if (route == Route::SimListen) {
            tcp_ = std::make_unique<sim::TcpLine>("127.0.0.1", 0);
            sim_ = std::make_unique<sim::SimRunner>(-1, std::move(options));
            device_ = tcp_->Address();
            serving_ = std::thread([this] { sim::ServeTcp(*tcp_, *sim_, stop_, 0); });
            return;
        }
        pty_ = std::make_unique<sim::PseudoTerminal>();
        sim_ = std::make_unique<sim::SimRunner>(pty_->Master(), std::move(options));
        sim_->Start();
        device_ = pty_->Path();
        if (route == Route::Ser2net) {
            error_ = ser2net_.Start(pty_->Path());
            device_ = ser2net_.Address();
        }
    }
    ~DecoderLine() { Stop(); }
    DecoderLine(const DecoderLine&) = delete;
    DecoderLine& operator=(const DecoderLine&) = delete;

    // "" when the decoder can be reached, otherwise why not.
    const std::string& Error() const { return error_; }
    // What the console opens: the pseudo-terminal's path or the address tcp://127.0.0.1:PORT.
    const std::string& Device() const { return device_; }
    sim::SimRunner& Sim() { return *sim_; }

    // The line goes away: the pseudo-terminal is closed, or the server closes the connection
    // (the simulator's own, or ser2net ending).
    void Stop() {
        stop_ = true;
        if (serving_.joinable()) serving_.join();
        ser2net_.Stop();
        sim_->Stop();
        if (route_ == Route::Pty) pty_->Close();
    }

    // What the console's port says when the line has gone away.
    std::string LostText() const {
        return "porta COM1 (" + device_ +
               "): " + (route_ == Route::Pty ? port_text::kGone : port_text::kTcpLost);
    }

  private:
    Route route_;
    std::unique_ptr<sim::TcpLine> tcp_;
    std::unique_ptr<sim::PseudoTerminal> pty_;
    std::unique_ptr<sim::SimRunner> sim_;
    Ser2net ser2net_;
    std::atomic<bool> stop_{false};
    std::thread serving_;
    std::string device_;
    std::string error_;
};

}  // namespace zb::e2e
