#pragma once

// The report of zbctl check: per command what came back and how fast, the messages that
// answered nothing, and the verdict, as text (verdict last) or as one JSON document.

#include <QJsonDocument>
#include <string>

#include "tools/stats/exchange_stats.h"

namespace zb::report {

struct CheckRun {
    std::string device;
    int decoder = 1;
    int cyclesAsked = 0;
    int cyclesRun = 0;  // begun; fewer when cut short
    int pauseMs = 0;
    std::string cutShort;  // why the run ended early ("interrupted"); empty when it ran to its end
    const stats::ExchangeLog* log = nullptr;
};

// The test's own name of a command ("msg 05 consulta data ora"); "msg NN" for another one.
std::string CommandName(int command);

// Holds when the log's verdict does and the run was not cut short.
stats::Verdict CheckVerdict(const CheckRun& run);

// Lines ending in "\n"; the last one is the verdict.
std::string CheckText(const CheckRun& run);
QJsonDocument CheckJson(const CheckRun& run);

}  // namespace zb::report
