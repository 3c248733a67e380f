#include "tools/report/summary_report.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <set>

namespace zb::report {
namespace {

using stats::Range;
using stats::TransponderRecord;

std::string Fixed(double value, int decimals) {
    char digits[48];
    auto end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals)
            .ptr;
    return std::string(digits, end);
}

std::string Clock(std::int64_t ms, const char* format) {
    return QDateTime::fromMSecsSinceEpoch(ms).toString(format).toStdString();
}

double Seconds(const SummaryRun& run) {
    return static_cast<double>(std::max<std::int64_t>(run.endMs - run.startMs, 0)) / 1000.0;
}

std::string MinMeanMax(const Range& r) {
    if (r.Count() == 0) return "-";
    return std::to_string(r.Min()) + " / " + Fixed(r.Mean(), 1) + " / " + std::to_string(r.Max());
}

std::string Cells(const std::vector<std::string>& cells) {
    // TXT, passings, readings 83, first, last, Rind, Bat, Vel, CS KO; then a free note
    static constexpr int kWidths[] = {-8, 8, 11, 9, 9, 16, 3, 21, 5};
    std::string row;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        char cell[128];
        if (i < std::size(kWidths)) {
            int w = kWidths[i];
            std::snprintf(cell, sizeof cell, w < 0 ? "%-*s" : "%*s", w < 0 ? -w : w,
                          cells[i].c_str());
        } else {
            std::snprintf(cell, sizeof cell, "%s", cells[i].c_str());
        }
        if (i > 0) row += "  ";
        row += cell;
    }
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return row + "\n";
}

QJsonValue RangeJson(const Range& r) {
    if (r.Count() == 0) return QJsonValue(QJsonValue::Null);
    return QJsonObject{{"min", static_cast<qint64>(r.Min())},
                       {"mean", r.Mean()},
                       {"max", static_cast<qint64>(r.Max())}};
}

// Local time with its offset, so the moment reads the same anywhere.
QString IsoTime(std::int64_t ms) {
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms);
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

}  // namespace

std::string SummaryText(const SummaryRun& run) {
    const stats::TransponderSummary& summary = *run.summary;
    const std::vector<TransponderRecord> records = summary.Transponders();
    const std::vector<std::uint32_t> weakList = stats::WeakTransponders(records);
    const std::set<std::uint32_t> weak(weakList.begin(), weakList.end());

    std::string text = "summary of " + run.device + " from " +
                       Clock(run.startMs, "yyyy-MM-dd HH:mm:ss") + " to " +
                       Clock(run.endMs, "yyyy-MM-dd HH:mm:ss") + ": " +
                       std::to_string(records.size()) + " transponders\n";
    if (!records.empty()) {
        text += Cells({"TXT", "passings", "readings 83", "first", "last", "Rind min/mean/max",
                       "Bat", "Vel min/mean/max", "CS KO"});
        for (const TransponderRecord& r : records) {
            std::vector<std::string> cells = {std::to_string(r.code),
                                              std::to_string(r.passings),
                                              std::to_string(r.readings),
                                              Clock(r.firstSeenMs, "HH:mm:ss"),
                                              Clock(r.lastSeenMs, "HH:mm:ss"),
                                              MinMeanMax(r.redundancies),
                                              r.battery < 0 ? "-" : std::to_string(r.battery),
                                              MinMeanMax(r.speed),
                                              std::to_string(r.checksumFailures)};
            if (weak.count(r.code)) cells.push_back("weak: few redundancies");
            text += Cells(cells);
        }
    }
    text += "messages per type:";
    for (const stats::TypeCount& t : summary.Types()) {
        text += " " + std::to_string(t.type) + " x" + std::to_string(t.messages);
        if (t.checksumFailures) text += " (" + std::to_string(t.checksumFailures) + " CS KO)";
    }
    if (summary.Types().empty()) text += " none";
    text += "\n";
    const double seconds = Seconds(run);
    text += "overall: " + std::to_string(summary.Messages()) + " messages in " + Fixed(seconds, 1) +
            " s";
    if (seconds > 0)
        text += ", " + Fixed(static_cast<double>(summary.Messages()) / seconds, 1) + " per second";
    text += "\n";
    return text;
}

QJsonDocument SummaryJson(const SummaryRun& run) {
    const stats::TransponderSummary& summary = *run.summary;
    const std::vector<TransponderRecord> records = summary.Transponders();
    const std::vector<std::uint32_t> weakList = stats::WeakTransponders(records);
    QJsonArray transponders;
    for (const TransponderRecord& r : records) {
        transponders.append(QJsonObject{
            {"TXT", static_cast<qint64>(r.code)},
            {"passings", static_cast<qint64>(r.passings)},
            {"readings83", static_cast<qint64>(r.readings)},
            {"firstSeen", IsoTime(r.firstSeenMs)},
            {"lastSeen", IsoTime(r.lastSeenMs)},
            {"Rind", RangeJson(r.redundancies)},
            {"Bat", r.battery < 0 ? QJsonValue(QJsonValue::Null) : QJsonValue(r.battery)},
            {"Vel", RangeJson(r.speed)},
            {"checksumFailures", static_cast<qint64>(r.checksumFailures)},
            {"weak", std::count(weakList.begin(), weakList.end(), r.code) > 0}});
    }
    QJsonArray types;
    for (const stats::TypeCount& t : summary.Types())
        types.append(QJsonObject{{"type", t.type},
                                 {"messages", static_cast<qint64>(t.messages)},
                                 {"checksumFailures", static_cast<qint64>(t.checksumFailures)}});
    const double seconds = Seconds(run);
    QJsonObject root{
        {"device", QString::fromStdString(run.device)},
        {"from", IsoTime(run.startMs)},
        {"to", IsoTime(run.endMs)},
        {"seconds", seconds},
        {"messages", static_cast<qint64>(summary.Messages())},
        {"perSecond", seconds > 0 ? QJsonValue(static_cast<double>(summary.Messages()) / seconds)
                                  : QJsonValue(QJsonValue::Null)},
        {"transponders", transponders},
        {"types", types}};
    return QJsonDocument(root);
}

}  // namespace zb::report
