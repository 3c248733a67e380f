// zbctl check and monitor --summary against the simulated decoder in its own process, told how
// slow and forgetful to be and which transponder reads poorly: the statistics must find what it
// was told.

#include <gtest/gtest.h>
#include <signal.h>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "tests/e2e/sim_process.h"

namespace zb::e2e {
namespace {

struct Outcome {
    int status = -1;
    QString out, err;
    QStringList Lines() const { return out.split('\n', Qt::SkipEmptyParts); }
    QJsonObject Json() const { return QJsonDocument::fromJson(out.toUtf8()).object(); }
};

Outcome Zbctl(const QStringList& args, const QString& locale = "C") {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", locale);
    process.setProcessEnvironment(env);
    process.start(ZBCTL_PATH, args);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Pixels that are not white: a picture that is not blank has many.
int Drawn(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return n;
}

TEST(Check, CountsEveryLostAnswerAndTimesTheOthersNearTheDelayTheDecoderWasGiven) {
    SimProcess sim({"--seed", "5", "--answer-delay", "60:20", "--answer-loss", "0.2", "--auto",
                    "--passings", "20"});
    QTemporaryDir dir;
    const QString picture = dir.filePath("answers.png");
    Outcome check =
        Zbctl({"check", "--device", sim.Device(), "--cycles", "12", "--pause", "20", "--timeout",
               "600", "--format", "json", "--plot", picture, "--plot-size", "900x500"});
    const QString said = sim.Stop();
    EXPECT_EQ(check.status, 1) << check.err.toStdString();
    const QJsonObject json = check.Json();
    const QJsonArray commands = json["commands"].toArray();
    ASSERT_EQ(commands.size(), 4);
    long long missing = 0;
    double quickest = 1e9;
    const int order[] = {5, 1, 2, 9};
    for (int i = 0; i < 4; ++i) {
        const QJsonObject c = commands[i].toObject();
        SCOPED_TRACE(c["name"].toString().toStdString());
        EXPECT_EQ(c["command"].toInt(), order[i]);  // the window's order
        EXPECT_EQ(c["sent"].toInt(), 12);
        EXPECT_EQ(c["answered"].toInt() + c["noAnswer"].toInt(), 12);
        EXPECT_EQ(c["badChecksum"].toInt(), 0);
        // 80 ms at most: the timeout leaves room for a busy machine's turns, so no answer is
        // late and every one missing is one the decoder left out.
        EXPECT_EQ(c["late"].toInt(), 0);
        missing += c["noAnswer"].toInt();
        const QJsonObject ms = c["answerMs"].toObject();
        // Each delay drawn from 40 to 80 ms. Two processes take turns on the processor between
        // the decoder's delay and the time measured: a check kept waiting before it reads the
        // answer times it longer, one kept waiting before it stamps the frame sent, shorter.
        // On a busy machine any one answer can be off by many ms, so the bounds are on what
        // would take many answers to move: each median at least the shortest delay, the
        // quickest answer of all at most the longest, and nothing past the timeout.
        EXPECT_GE(ms["median"].toDouble(), 40);
        EXPECT_LE(ms["median"].toDouble(), ms["p95"].toDouble());
        EXPECT_LE(ms["p95"].toDouble(), ms["max"].toDouble());
        EXPECT_LE(ms["max"].toDouble(), 600);
        quickest = std::min(quickest, ms["min"].toDouble());
    }
    EXPECT_LE(quickest, 80);
    EXPECT_EQ(missing, SimProcess::Before(said, "answers left out"));
    EXPECT_GT(missing, 0);
    // The passings sent meanwhile were counted, not taken for answers.
    EXPECT_GT(json["otherMessages"]["80"].toInt(), 0);
    EXPECT_FALSE(json["verdict"]["holds"].toBool());
    // Progress on the error output, a line per cycle (not a terminal here).
    EXPECT_EQ(check.err.count("zbctl check: cycle "), 12);

    QImage image;
    ASSERT_TRUE(image.load(picture, "PNG"));
    EXPECT_EQ(image.size(), QSize(900, 500));
    EXPECT_GT(Drawn(image), 900 * 500 / 50);
}

TEST(Check, ASoundDecoderHoldsAndItsNumbersReadTheSameInEveryLocale) {
    SimProcess sim({"--seed", "6", "--answer-delay", "30"});
    for (const char* locale : {"it_IT.UTF-8", "de_DE.UTF-8", "C"}) {
        SCOPED_TRACE(locale);
        Outcome check = Zbctl({"check", "--device", sim.Device(), "--cycles", "5", "--pause", "0",
                               "--commands", "9,1"},
                              locale);
        EXPECT_EQ(check.status, 0) << check.err.toStdString();
        const QStringList lines = check.Lines();
        ASSERT_EQ(lines.size(), 7);
        EXPECT_TRUE(lines[2].startsWith("msg 01 versione firmware")) << lines[2].toStdString();
        EXPECT_TRUE(lines[3].startsWith("msg 09 interroga transiti"));  // the cycle's order
        // The answer times (min, median, p95, max) in ms, with "." whatever the locale. A busy
        // machine moves each one either way (see above): the median is held to the decoder's
        // 30 ms with room for that, the slowest to the timeout.
        const QStringList cells = lines[2].split(' ', Qt::SkipEmptyParts);
        std::vector<double> times;
        for (qsizetype i = cells.size() - 4; i < cells.size(); ++i) {
            EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d$").match(cells[i]).hasMatch())
                << lines[2].toStdString();
            times.push_back(cells[i].toDouble());
        }
        EXPECT_TRUE(std::is_sorted(times.begin(), times.end())) << lines[2].toStdString();
        EXPECT_GE(times[1], 20) << lines[2].toStdString();
        EXPECT_LT(times.back(), 2000) << lines[2].toStdString();  // the default timeout
        EXPECT_EQ(lines[4], "messages that answered nothing: none");
        EXPECT_TRUE(
            lines.back().startsWith("verdict: holds (10 of 10 answered, no checksum "
                                    "failure, 95th percentile "));
    }
}

TEST(Check, AnswersDamagedOnTheLineAreCountedAsBadChecksums) {
    // Without passings every fault falls on an answer.
    SimProcess sim({"--seed", "8", "--faults", "badsum:0.3"});
    Outcome check = Zbctl({"check", "--device", sim.Device(), "--cycles", "10", "--pause", "0",
                           "--timeout", "1000", "--format", "json"});
    const QString said = sim.Stop();
    EXPECT_EQ(check.status, 1);
    long long damaged = 0;
    for (const QJsonValue c : check.Json()["commands"].toArray()) {
        damaged += c["badChecksum"].toInt();
        EXPECT_EQ(c["answered"].toInt() + c["badChecksum"].toInt(), 10);
    }
    EXPECT_EQ(damaged, SimProcess::Before(said, "faults"));
    EXPECT_EQ(check.Json()["checksumFailures"].toInt(), damaged);
}

TEST(Check, RefusesWrongUsageBeforeTouchingTheDevice) {
    SimProcess sim({"--seed", "9"});
    const QString d = sim.Device();
    QTemporaryDir dir;
    const QStringList wrong[] = {
        {"check"},
        {"check", "--device", d, "--cycles", "0"},
        {"check", "--device", d, "--commands", "5,3"},
        {"check", "--device", d, "--commands", ""},
        {"check", "--device", d, "--timeout", "2s"},
        {"check", "--device", d, "--format", "xml"},
        {"check", "--device", d, "--plot", dir.filePath("answers.jpg")},
        {"check", "--device", d, "--plot-size", "100x100", "--plot", dir.filePath("a.png")},
        {"check", "--device", "/nonexistent/tty", "--plot", "/nonexistent/answers.png"},
        {"check", "--device", d, "--pause"},
    };
    for (const QStringList& args : wrong) {
        SCOPED_TRACE(args.join(' ').toStdString());
        Outcome o = Zbctl(args);
        EXPECT_EQ(o.status, 2);
        EXPECT_TRUE(o.out.isEmpty());
        EXPECT_TRUE(o.err.contains("zbctl check: ")) << o.err.toStdString();
    }
    Outcome nowhere = Zbctl({"check", "--device", dir.filePath("none")});
    EXPECT_EQ(nowhere.status, 4);
    EXPECT_TRUE(nowhere.out.isEmpty());
}

TEST(Check, ReportsWhatItMeasuredWhenStoppedOrWhenTheDeviceGoesAway) {
    SimProcess sim({"--seed", "10", "--answer-delay", "100"});
    QProcess check;
    check.setReadChannel(QProcess::StandardError);  // where the progress goes
    check.start(ZBCTL_PATH, {"check", "--device", sim.Device(), "--cycles", "100"});
    ASSERT_TRUE(check.waitForStarted());
    QByteArray err;
    while (!err.contains("cycle 1 of 100 done") && check.waitForReadyRead(5000))
        err += check.readAllStandardError();
    ::kill(static_cast<pid_t>(check.processId()), SIGINT);
    ASSERT_TRUE(check.waitForFinished(10000));
    EXPECT_EQ(check.exitCode(), 1);
    QStringList lines =
        QString::fromUtf8(check.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.back().startsWith("verdict: does not hold: interrupted in cycle "))
        << lines.back().toStdString();

    check.start(ZBCTL_PATH, {"check", "--device", sim.Device(), "--cycles", "100"});
    ASSERT_TRUE(check.waitForStarted());
    err.clear();
    while (!err.contains("cycle 1 of 100 done") && check.waitForReadyRead(5000))
        err += check.readAllStandardError();
    sim.Stop();
    ASSERT_TRUE(check.waitForFinished(10000));
    EXPECT_EQ(check.exitCode(), 4);
    EXPECT_TRUE(err.contains("cycle 1 of 100 done"));
    lines = QString::fromUtf8(check.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.back().startsWith("verdict: does not hold: the device went away in cycle "))
        << lines.back().toStdString();
    EXPECT_TRUE(QString::fromUtf8(check.readAllStandardError()).contains("went away"));
}

TEST(MonitorSummary, FindsTheWeakTransponderTheDecoderWasToldOf) {
    SimProcess sim({"--seed", "7", "--auto", "--passings", "300", "--riders", "10", "--weak", "1",
                    "--types", "80,90,83"});
    QTemporaryDir dir;
    const QString picture = dir.filePath("summary.svg");
    const QString log = dir.filePath("receive.log");
    QProcess monitor;
    monitor.start(ZBCTL_PATH, {"monitor", "--device", sim.Device(), "--summary", "--format", "json",
                               "--plot", picture, "--log", log});
    ASSERT_TRUE(monitor.waitForStarted());
    QThread::msleep(2000);
    const QString said = sim.Stop();  // the device goes away: the monitor ends
    ASSERT_TRUE(monitor.waitForFinished(10000));
    EXPECT_EQ(monitor.exitCode(), 1);  // as for any device that goes away
    const QJsonObject json = QJsonDocument::fromJson(monitor.readAllStandardOutput()).object();
    ASSERT_FALSE(json.isEmpty());

    const QStringList weak = SimProcess::Weak(said);
    ASSERT_EQ(weak.size(), 1);
    const QJsonArray rows = json["transponders"].toArray();
    EXPECT_EQ(rows.size(), 10);
    long long passings = 0, readings = 0;
    for (const QJsonValue row : rows) {
        const bool isWeak = QString::number(row["TXT"].toInteger()) == weak[0];
        SCOPED_TRACE(row["TXT"].toInteger());
        EXPECT_EQ(row["weak"].toBool(), isWeak);
        EXPECT_EQ(row["Rind"]["max"].toInt() <= 2, isWeak);
        EXPECT_EQ(row["Bat"].toInt() == 1, isWeak);
        EXPECT_TRUE(row["Vel"].isObject());
        passings += row["passings"].toInteger();
        readings += row["readings83"].toInteger();
    }
    // Every message the decoder sent is counted once, in its type and under its transponder.
    const long long sent = SimProcess::Before(said, "passings and");
    EXPECT_EQ(json["messages"].toInteger(), sent);
    EXPECT_EQ(passings + readings, sent);
    long long byType = 0;
    for (const QJsonValue t : json["types"].toArray()) byType += t["messages"].toInteger();
    EXPECT_EQ(byType, sent);
    EXPECT_GT(json["perSecond"].toDouble(), 0);
    // No journal line on the output, but the receive log keeps its three lines a message.
    QFile records(log);
    ASSERT_TRUE(records.open(QIODevice::ReadOnly));
    EXPECT_EQ(records.readAll().count("\r\n"), 3 * sent);

    QSvgRenderer svg(picture);
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.defaultSize(), QSize(1000, 600));
    QImage image(svg.defaultSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    svg.render(&painter);
    painter.end();
    EXPECT_GT(Drawn(image), 1000 * 600 / 50);
}

TEST(MonitorSummary, ItsOptionsGoWithASummaryInTextOrJson) {
    SimProcess sim({"--seed", "12"});
    QTemporaryDir dir;
    const QString d = sim.Device();
    const QStringList wrong[] = {
        {"monitor", "--device", d, "--format", "json"},
        {"monitor", "--device", d, "--plot", dir.filePath("s.png")},
        {"monitor", "--device", d, "--summary", "--format", "jsonl"},
        {"monitor", "--device", d, "--summary", "--format", "csv"},
        {"monitor", "--device", d, "--summary", "--plot", dir.filePath("s.gif")},
    };
    for (const QStringList& args : wrong) {
        SCOPED_TRACE(args.join(' ').toStdString());
        Outcome o = Zbctl(args);
        EXPECT_EQ(o.status, 2);
        EXPECT_TRUE(o.err.contains("zbctl monitor: ")) << o.err.toStdString();
    }
}

TEST(MonitorSummary, PrintsTheTableAfterTheLinesWhenInterrupted) {
    SimProcess sim({"--seed", "11", "--auto", "--passings", "100", "--riders", "5"});
    QProcess monitor;
    monitor.start(ZBCTL_PATH, {"monitor", "--device", sim.Device(), "--summary"});
    ASSERT_TRUE(monitor.waitForStarted());
    QThread::msleep(1000);
    ::kill(static_cast<pid_t>(monitor.processId()), SIGINT);
    ASSERT_TRUE(monitor.waitForFinished(10000));
    EXPECT_EQ(monitor.exitCode(), 0);
    const QStringList lines =
        QString::fromUtf8(monitor.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    const int table =
        static_cast<int>(lines.indexOf(QRegularExpression("^summary of .*: 5 transponders$")));
    ASSERT_GT(table, 10);  // the journal lines come first
    EXPECT_TRUE(lines[table - 1].contains(" : Recv : SM=("));
    EXPECT_TRUE(lines[table + 1].startsWith("TXT "));
    EXPECT_EQ(lines.size(), table + 2 + 5 + 2);
    EXPECT_TRUE(lines.back().startsWith("overall: " + QString::number(table) + " messages in "));
}

}  // namespace
}  // namespace zb::e2e
