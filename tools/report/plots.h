#pragma once

// The pictures of zbctl check and monitor --summary. Each reads on its own: a title saying what
// was measured where, the verdict or the totals, axes with their units, and a legend.

#include <QPainter>
#include <QRectF>

#include "tools/report/check_report.h"
#include "tools/report/summary_report.h"

namespace zb::report {

// Colours the pictures use, for whoever looks for them in the pixels.
inline constexpr QRgb kMissingColour = 0xd62728;  // no answer: a cross on the timeout line
inline constexpr QRgb kWeakColour = 0xd62728;     // a transponder that reads poorly
inline constexpr QRgb kPassingsColour = 0x1f77b4;
inline constexpr QRgb kRedundancyColour = 0x2ca02c;
// One per command, in the order the cycle sends them.
inline constexpr QRgb kCommandColours[] = {0x1f77b4, 0x2ca02c, 0xff7f0e, 0x9467bd, 0x8c564b};

// Answer times over the run, one series per command; the timeout as a dashed line; missing
// answers as crosses on it, error reports and damaged answers marked where they came. Returns
// where the data are drawn (legend and titles lie outside it).
QRectF PaintCheck(QPainter& painter, const QRectF& area, const CheckRun& run);

// Passings per transponder over their mean redundancies (with their smallest and largest), the
// weak ones in their own colour. Returns where the data are drawn.
QRectF PaintSummary(QPainter& painter, const QRectF& area, const SummaryRun& run);

}  // namespace zb::report
