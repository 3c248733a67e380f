#pragma once

// The console's own port, tick and handlers on one side of a line, the simulated decoder on the
// other, in a thread of its own: a pseudo-terminal here, a network connection in
// network_decoder.h.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fakes/fakes.h"
#include "receiver/tick.h"
#include "seams/console.h"
#include "serial/device_port.h"
#include "serial/port_resolver.h"
#include "serial/qt_platform.h"
#include "tools/sim/pseudo_terminal.h"
#include "tools/sim/sim_runner.h"
#include "ui/logic/port_menu.h"

namespace zb::e2e {

inline sim::RunnerOptions QuietDecoder() {
    sim::RunnerOptions options;
    options.sim.seed = 11;
    options.sim.rate = 0;
    return options;
}

// The console's side: its port (the one the window uses), tick, journal and log.
class ConsoleOverLine : public testing::Test {
  protected:
    // Points Com1 at `device` for this run and opens it from the menu.
    void OpenPort(const std::string& device) {
        ASSERT_TRUE(dir_.isValid());
        console_.logPath = dir_.filePath("Zb_Test_Log.txt").toStdString();
        resolver_.Override(1, device);
        port_.SetCommPort(1);
        port_.SetInputLen(0);
        console_.state.IdDecoder = std::string(1, '\1');
        MnuOpenClick(console_);
        ASSERT_TRUE(port_.PortOpen());
        ASSERT_TRUE(view_.openChecked);
        ASSERT_TRUE(op_.messages.empty());
    }

    // Runs the 100 ms tick, back to back while pieces wait and a little apart otherwise, until
    // `done` holds or the time is up.
    bool TickUntil(const std::function<bool()>& done, int timeoutMs = 3000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline) {
            Timer1Tick(console_);
            if (done()) return true;
            if (console_.state.BufferRx.find("\r\n") == std::string::npos) pacer_.Idle(5);
        }
        return false;
    }

    void TickFor(int ms) {
        TickUntil([] { return false; }, ms);
    }

    // The journal, oldest line first.
    std::vector<std::string> Journal() {
        auto lines = view_.Lines(Ctl::txtDatiRicevuti);
        return {lines.rbegin(), lines.rend()};
    }

    // Decoded lines of a message type ("Cmd=(132)").
    std::vector<std::string> Decoded(int type) {
        std::vector<std::string> found;
        std::string key = "Cmd=(" + std::to_string(type) + ")";
        for (const std::string& line : Journal())
            if (line.find(key) != std::string::npos && line.find(" : Recv : ") != std::string::npos)
                found.push_back(line);
        return found;
    }

    bool HasDecoded(int type) { return !Decoded(type).empty(); }

    // The receive log's lines (CR LF ends).
    std::vector<std::string> LogLines();

    // `sim` sends four passings of type 80 (its only type), the first with `kind` of line fault:
    // the console decodes, in order and once each, every passing the fault left whole.
    void ExpectRecoveryFrom(sim::SimRunner& sim, sim::FaultKind kind);

    MemorySettingsStore store_;
    PortResolver resolver_{store_};
    DevicePort port_{resolver_};
    ScriptedOperator op_;
    QtClock clock_;
    QtPacer pacer_;
    MemoryView view_;
    Console console_{port_, op_, clock_, pacer_, view_};
    QTemporaryDir dir_;
};

class ConsoleOverPty : public ConsoleOverLine {
  protected:
    void StartSim(sim::RunnerOptions options = QuietDecoder()) {
        sim_ = std::make_unique<sim::SimRunner>(line_.Master(), std::move(options));
        sim_->Start();
    }
    void TearDown() override {
        if (sim_) sim_->Stop();
    }
    void OpenPort() { ConsoleOverLine::OpenPort(line_.Path()); }

    sim::PseudoTerminal line_;
    std::unique_ptr<sim::SimRunner> sim_;
};

// Progressive numbers of the decoded passing lines, oldest first ("Prg=(" and "Progr=(").
std::vector<long> Progressives(const std::vector<std::string>& journal);

}  // namespace zb::e2e
