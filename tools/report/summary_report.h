#pragma once

// The report of zbctl monitor --summary: a row per transponder, the messages per type and the
// overall rate, as text or as one JSON document.

#include <QJsonDocument>
#include <cstdint>
#include <string>

#include "tools/stats/transponder_summary.h"

namespace zb::report {

struct SummaryRun {
    std::string device;
    std::int64_t startMs = 0;  // the monitor's listening time, milliseconds since the epoch
    std::int64_t endMs = 0;
    const stats::TransponderSummary* summary = nullptr;
};

std::string SummaryText(const SummaryRun& run);
QJsonDocument SummaryJson(const SummaryRun& run);

}  // namespace zb::report
