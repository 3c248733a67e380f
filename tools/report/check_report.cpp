#include "tools/report/check_report.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cmath>
#include <cstdio>

#include "commands/test_messages.h"

namespace zb::report {
namespace {

using stats::CommandStats;
using stats::Ms;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

std::string Padded(const std::string& text, int width, bool right) {
    char cell[128];
    std::snprintf(cell, sizeof cell, right ? "%*s" : "%-*s", width, text.c_str());
    return cell;
}

std::string Row(const std::vector<std::string>& cells) {
    static constexpr int kWidths[] = {-28, 5, 9, 6, 10, 7, 5, 8, 8, 8, 8};
    std::string row;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        int width = kWidths[i];
        if (i > 0) row += ' ';
        row += Padded(cells[i], width < 0 ? -width : width, width > 0);
    }
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return row + "\n";
}

// Milliseconds to the microsecond: finer digits are only the noise of clocks and scheduling.
double Micro(double ms) {
    return std::round(ms * 1000) / 1000;
}

std::string Codes(const CommandStats& s) {
    std::string codes;
    for (auto [code, count] : s.errorCodes)
        codes += " code " + std::to_string(code) + " x" + std::to_string(count);
    return codes;
}

}  // namespace

std::string CommandName(int command) {
    for (const TestMessage& m : kTestMessages)
        if (m.command == command) return std::string(m.label.substr(m.label.find("msg")));
    char name[16];
    std::snprintf(name, sizeof name, "msg %02d", command);
    return name;
}

stats::Verdict CheckVerdict(const CheckRun& run) {
    stats::Verdict verdict = run.log->Judge();
    if (!run.cutShort.empty()) {
        verdict.holds = false;
        verdict.text = "verdict: does not hold: " + run.cutShort + " in cycle " +
                       std::to_string(run.cyclesRun) + " of " + std::to_string(run.cyclesAsked) +
                       (verdict.detail.empty() ? "" : " (" + verdict.detail + ")");
    }
    return verdict;
}

std::string CheckText(const CheckRun& run) {
    const stats::ExchangeLog& log = *run.log;
    std::string text = "check of decoder " + std::to_string(run.decoder) + " on " + run.device +
                       ": " + std::to_string(run.cyclesRun) + " cycles, pause " +
                       std::to_string(run.pauseMs) + " ms, timeout " +
                       std::to_string(static_cast<long long>(log.TimeoutMs())) + " ms\n";
    text += Row({"command", "sent", "answered", "error", "no answer", "bad CS", "late", "min ms",
                 "median", "p95", "max"});
    std::string refusals;
    for (const CommandStats& s : log.PerCommand()) {
        std::vector<std::string> cells = {
            CommandName(s.command),     std::to_string(s.sent),
            std::to_string(s.answered), std::to_string(s.errorReports),
            std::to_string(s.noAnswer), std::to_string(s.badChecksum),
            std::to_string(s.late)};
        if (s.times) {
            for (double v : {s.times->min, s.times->median, s.times->p95, s.times->max})
                cells.push_back(Ms(v));
        } else {
            cells.insert(cells.end(), 4, "-");
        }
        text += Row(cells);
        if (s.errorReports) refusals += "  " + CommandName(s.command) + ":" + Codes(s) + "\n";
    }
    if (!refusals.empty()) text += "error reports:\n" + refusals;
    std::string others;
    for (auto [type, count] : log.Others())
        others += (others.empty() ? " type " : ", type ") + std::to_string(type) + " x" +
                  std::to_string(count);
    text +=
        "messages that answered nothing:" + (others.empty() ? std::string(" none") : others) + "\n";
    text += "checksum failures: " + std::to_string(log.ChecksumFailures()) + "\n";
    text += CheckVerdict(run).text + "\n";
    return text;
}

QJsonDocument CheckJson(const CheckRun& run) {
    const stats::ExchangeLog& log = *run.log;
    QJsonArray commands;
    for (const CommandStats& s : log.PerCommand()) {
        QJsonObject codes;
        for (auto [code, count] : s.errorCodes)
            codes[QString::number(code)] = static_cast<qint64>(count);
        QJsonObject c{{"command", s.command},
                      {"name", Q(CommandName(s.command))},
                      {"sent", static_cast<qint64>(s.sent)},
                      {"answered", static_cast<qint64>(s.answered)},
                      {"errorReports", static_cast<qint64>(s.errorReports)},
                      {"errorCodes", codes},
                      {"noAnswer", static_cast<qint64>(s.noAnswer)},
                      {"badChecksum", static_cast<qint64>(s.badChecksum)},
                      {"late", static_cast<qint64>(s.late)}};
        c["answerMs"] = s.times ? QJsonValue(QJsonObject{{"min", Micro(s.times->min)},
                                                         {"median", Micro(s.times->median)},
                                                         {"p95", Micro(s.times->p95)},
                                                         {"max", Micro(s.times->max)}})
                                : QJsonValue(QJsonValue::Null);
        commands.append(c);
    }
    QJsonObject others;
    for (auto [type, count] : log.Others())
        others[QString::number(type)] = static_cast<qint64>(count);
    stats::Verdict verdict = CheckVerdict(run);
    QJsonObject root{{"device", Q(run.device)},
                     {"decoder", run.decoder},
                     {"cycles", run.cyclesRun},
                     {"cyclesAsked", run.cyclesAsked},
                     {"pauseMs", run.pauseMs},
                     {"timeoutMs", log.TimeoutMs()},
                     {"cutShort", run.cutShort.empty() ? QJsonValue(QJsonValue::Null)
                                                       : QJsonValue(Q(run.cutShort))},
                     {"commands", commands},
                     {"otherMessages", others},
                     {"checksumFailures", static_cast<qint64>(log.ChecksumFailures())},
                     {"verdict", QJsonObject{{"holds", verdict.holds}, {"text", Q(verdict.text)}}}};
    return QJsonDocument(root);
}

}  // namespace zb::report
