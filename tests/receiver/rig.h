#pragma once

// A console wired to fakes, with the port open, for driving the receive path.

#include <string>
#include <vector>

#include "fakes/fakes.h"
#include "receiver/tick.h"
#include "seams/console.h"
#include "tests/support/hex.h"

namespace zb::test {

struct ReceiverRig : FakeConsole {
    ReceiverRig() { port.SetPortOpen(true); }

    // The stamp the fake clock gives while its counter ends in 000.
    static constexpr const char* kStamp = "11/12/2026 18:44:25.0 : ";

    void Tick() { Timer1Tick(console); }
    // One port reading (hex bytes), then one tick.
    void Receive(const std::string& hex) {
        port.Feed(Bytes(hex));
        Tick();
    }
    void Ticks(int count) {
        for (int i = 0; i < count; ++i) Tick();
    }
    // Journal lines, newest first.
    std::vector<std::string> Journal() { return view.Lines(Ctl::txtDatiRicevuti); }
    // Journal lines without their stamps, oldest first.
    std::vector<std::string> Decoded() {
        std::vector<std::string> lines = Journal();
        std::vector<std::string> bodies;
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            bodies.push_back(it->substr(it->find(" : ") + 3));
        return bodies;
    }
};

}  // namespace zb::test
