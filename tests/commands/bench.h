#pragma once

#include <string>
#include <vector>

#include "commands/comando.h"
#include "fakes/fakes.h"
#include "tests/support/hex.h"

namespace zb::test {

// A console on fakes with the port open and decoder number 1.
struct Bench : FakeConsole {
    explicit Bench(std::vector<std::string> answers = {}) {
        port.SetPortOpen(true);
        console.state.IdDecoder = "\x01";
        op.answers.assign(answers.begin(), answers.end());
    }

    // Clicks the button and returns the parameter bytes of the one frame sent, in hex.
    std::string Parameters(int index) {
        ComandoClick(console, index);
        if (port.written.size() != 1) return "<" + std::to_string(port.written.size()) + " frames>";
        const std::string& frame = port.written[0];
        return Hex(frame.substr(3, frame.size() - 9));
    }
};

}  // namespace zb::test
