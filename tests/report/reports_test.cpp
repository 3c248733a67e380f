#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <set>

#include "tests/report/report_fixtures.h"
#include "tests/support/locales.h"

namespace zb::report {
namespace {

using test::CheckLog;
using test::CheckRunOf;
using test::FieldSummary;
using test::Summary;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (const QString& l : QString::fromStdString(text).split('\n', Qt::SkipEmptyParts))
        lines.push_back(l.toStdString());
    return lines;
}

class CheckReport : public testing::TestWithParam<zb::test::TestLocale> {};

TEST_P(CheckReport, RowPerCommandVerdictLastSameNumbersInJson) {
    zb::test::ProcessLocale locale(GetParam());
    const stats::ExchangeLog log = CheckLog(10, 3, true);
    const std::vector<std::string> lines = Lines(CheckText(CheckRunOf(log, 10)));
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0],
              "check of decoder 1 on /dev/pts/9: 10 cycles, pause 100 ms, timeout 300 ms");
    // msg 05: answered after 40 + cycle % 7 ms: 40..46, 40, 41, 42
    EXPECT_EQ(lines[2],
              "msg 05 consulta data ora        10        10      0          0       0     0     "
              "40.0     42.0     46.0     46.0");
    EXPECT_EQ(lines[4].substr(0, 62),
              "msg 02 memoria disponibile      10         7      0          3");
    EXPECT_EQ(lines[5].substr(0, 62),
              "msg 09 interroga transiti       10         9      1          0");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  msg 09 interroga transiti: code 2 x1"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "messages that answered nothing: type 83 x10"),
              lines.end());
    EXPECT_EQ(lines.back(),
              "verdict: does not hold (36 of 40 answered, 3 without an answer, 1 error report, no "
              "checksum failure, 95th percentile 46.0 ms within the 300 ms timeout)");

    const QJsonObject json = CheckJson(CheckRunOf(log, 10)).object();
    EXPECT_EQ(json["timeoutMs"].toDouble(), 300);
    const QJsonArray commands = json["commands"].toArray();
    ASSERT_EQ(commands.size(), 4);
    EXPECT_EQ(commands[0]["name"].toString(), "msg 05 consulta data ora");
    EXPECT_EQ(commands[0]["answerMs"]["median"].toDouble(), 42);
    EXPECT_EQ(commands[2]["noAnswer"].toInt(), 3);
    EXPECT_EQ(commands[3]["errorCodes"]["2"].toInt(), 1);
    EXPECT_EQ(json["otherMessages"]["83"].toInt(), 10);
    EXPECT_FALSE(json["verdict"]["holds"].toBool());
    EXPECT_EQ(json["verdict"]["text"].toString().toStdString(), lines.back());
}

INSTANTIATE_TEST_SUITE_P(Locales, CheckReport, testing::ValuesIn(zb::test::kTestLocales),
                         [](const auto& info) { return zb::test::PrintLocale(info.param); });

TEST(CheckReport, AnInterruptedRunNeverHolds) {
    const stats::ExchangeLog log = CheckLog(3, 0, false);
    CheckRun run = CheckRunOf(log, 3);
    EXPECT_TRUE(CheckVerdict(run).holds);
    run.cyclesAsked = 10;
    run.cutShort = "interrupted";
    EXPECT_FALSE(CheckVerdict(run).holds);
    EXPECT_EQ(Lines(CheckText(run)).back(),
              "verdict: does not hold: interrupted in cycle 3 of 10 (12 of 12 answered, no "
              "checksum failure, 95th percentile 42.0 ms within the 300 ms timeout)");
    EXPECT_FALSE(CheckJson(run)["verdict"]["holds"].toBool());
}

TEST(SummaryReport, RowPerTransponderTheWeakOneMarkedTypesAndRate) {
    const stats::TransponderSummary summary = FieldSummary(1);
    const std::vector<stats::TransponderRecord> records = summary.Transponders();
    ASSERT_EQ(records.size(), 8u);
    const std::vector<std::string> lines = Lines(SummaryText(Summary(summary)));
    ASSERT_EQ(lines.size(), 1u + 1 + 8 + 2);
    EXPECT_NE(lines[0].find(": 8 transponders"), std::string::npos);
    EXPECT_EQ(lines[1],
              "TXT       passings  readings 83      first       last  Rind min/mean/max  Bat  "
              "     Vel min/mean/max  CS KO");
    int weakRows = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string& row = lines[2 + i];
        EXPECT_EQ(row.substr(0, 7), std::to_string(records[i].code));
        bool weak = row.find("weak") != std::string::npos;
        weakRows += weak;
        if (weak) {
            EXPECT_NE(row.find("  1 / 1."), std::string::npos) << row;  // Rind 1 to 2
        }
    }
    EXPECT_EQ(weakRows, 1);
    EXPECT_EQ(lines[10], "messages per type: 80 x300 90 x300");
    EXPECT_EQ(lines[11], "overall: 600 messages in 600.0 s, 1.0 per second");

    const QJsonObject json = SummaryJson(Summary(summary)).object();
    EXPECT_EQ(json["messages"].toInt(), 600);
    EXPECT_EQ(json["perSecond"].toDouble(), 1.0);
    const QJsonArray rows = json["transponders"].toArray();
    ASSERT_EQ(rows.size(), 8);
    int weakJson = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const QJsonObject row = rows[i].toObject();
        // Only what the layouts name, under their labels, and what was counted of them.
        const QStringList keys = row.keys();
        EXPECT_EQ(std::set<QString>(keys.begin(), keys.end()),
                  (std::set<QString>{"TXT", "passings", "readings83", "firstSeen", "lastSeen",
                                     "Rind", "Bat", "Vel", "checksumFailures", "weak"}));
        EXPECT_EQ(row["TXT"].toInteger(), records[static_cast<std::size_t>(i)].code);
        EXPECT_EQ(row["Rind"]["mean"].toDouble(),
                  records[static_cast<std::size_t>(i)].redundancies.Mean());
        EXPECT_TRUE(row["Vel"].isObject());  // every one passed in type 90 as well
        weakJson += row["weak"].toBool();
    }
    EXPECT_EQ(weakJson, 1);
    EXPECT_EQ(json["types"].toArray().size(), 2);
}

TEST(SummaryReport, NothingSeen) {
    stats::TransponderSummary empty;
    const std::vector<std::string> lines = Lines(SummaryText(Summary(empty)));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find(": 0 transponders"), std::string::npos);
    EXPECT_EQ(lines[1], "messages per type: none");
    EXPECT_EQ(lines[2], "overall: 0 messages in 600.0 s, 0.0 per second");
}

}  // namespace
}  // namespace zb::report
