#pragma once

#include <string>

#include "protocol/number_format.h"
#include "seams/clock.h"
#include "seams/console_view.h"
#include "seams/operator.h"
#include "seams/pacer.h"
#include "seams/serial_port.h"

namespace zb {

inline constexpr const char* kAppTitle = "Zb Test";

// Shared state of the protocol module.
struct ModuleState {
    std::string IdDecoder;    // one byte: the current decoder number
    std::string MsgInvio;     // frame under construction / last frame sent
    std::string BufferRx;     // received bytes not yet cut at CR LF
    std::string MsgRicevuto;  // message under examination
    bool StopCiclo = false;
    double Progressivo = 0;
    bool TestRunning = false;  // an automatic test run is in progress
};

// Everything a handler needs: the seams and the module state. One per console.
struct Console {
    SerialPort& port;
    Operator& op;
    Clock& clock;
    Pacer& pacer;
    ConsoleView& view;
    ModuleState state{};
    NumberFormat numbers{};         // the user's separators for whole-text readings
    std::string trueWord = "True";  // the system language's words for booleans
    std::string falseWord = "False";
    std::string logPath{};  // receive log file; empty: no log is written
};

}  // namespace zb
