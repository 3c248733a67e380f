// zbctl monitor and send on a network address, as the technician runs them: the decoder is
// `zbctl sim --listen` itself, or `zbctl sim` on a pseudo-terminal behind Debian's ser2net.

#include <gtest/gtest.h>
#include <signal.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <memory>

#include "tests/e2e/decoder_line.h"
#include "tests/e2e/ser2net.h"
#include "tests/support/child_process.h"

namespace zb::e2e {
namespace {

struct Outcome {
    int status;
    QString out, err;
};

Outcome Zbctl(const QStringList& args) {
    QProcess process;
    process.start(ZBCTL_PATH, args);
    EXPECT_TRUE(process.waitForFinished(10000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// `zbctl sim` as a program; its first line of output names where it plays.
class SimProgram {
  public:
    ~SimProgram() { Stop(); }
    // Starts it with `args`; the device or address it prints, "" when none came.
    QString Start(const QStringList& args) {
        test::EndsWithThisProcess(process_);
        process_.start(ZBCTL_PATH, QStringList{"sim", "--seed", "3"} + args);
        if (!process_.waitForStarted(5000)) return "";
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(5000)) return "";
        return QString::fromUtf8(process_.readLine()).trimmed();
    }
    // Ends it as Ctrl-C does; the passings it says it sent, -1 when it does not say.
    long Stop() {
        if (process_.state() == QProcess::NotRunning) return -1;
        ::kill(static_cast<pid_t>(process_.processId()), SIGINT);
        if (!process_.waitForFinished(10000)) process_.kill();
        const QString err = QString::fromUtf8(process_.readAllStandardError());
        QRegularExpressionMatch sent = QRegularExpression("(\\d+) passings").match(err);
        return sent.hasMatch() ? sent.captured(1).toLong() : -1;
    }

  private:
    QProcess process_;
};

class ZbctlOverNetwork : public testing::TestWithParam<Route> {
  protected:
    // Starts the simulated decoder with `args` and reaches it over the network.
    void StartSim(const QStringList& args) {
        if (GetParam() == Route::SimListen) {
            device_ = sim_.Start(QStringList{"--listen", "127.0.0.1:0"} + args);
            ASSERT_TRUE(device_.startsWith("tcp://127.0.0.1:")) << device_.toStdString();
            return;
        }
        const QString pty = sim_.Start(args);
        ASSERT_FALSE(pty.isEmpty());
        ASSERT_EQ(ser2net_.Start(pty.toStdString()), "");
        device_ = QString::fromStdString(ser2net_.Address());
    }

    SimProgram sim_;
    Ser2net ser2net_;
    QString device_;
};

TEST_P(ZbctlOverNetwork, SendTellsAnswerErrorReportAndSilenceApart) {
    StartSim({"--passings", "0"});
    Outcome answer = Zbctl({"send", "--device", device_, "1"});
    EXPECT_EQ(answer.status, 0) << answer.err.toStdString();
    EXPECT_TRUE(answer.out.contains("Cmd=(129) Decod=(1) Dati=(ZbSim 2.14) "));

    Outcome refused = Zbctl({"send", "--device", device_, "4"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.out.contains("Errore=(4)   parametro obb mancante"));

    Outcome silence =
        Zbctl({"send", "--device", device_, "--decoder", "9", "--timeout", "300", "1"});
    EXPECT_EQ(silence.status, 3);
    EXPECT_TRUE(silence.err.contains("no answer"));
}

// Passings at a steady rate, with line faults that lose no passing: every passing sent is
// decoded (a damaged one with its checksum verdict), and the monitor says when the device goes.
TEST_P(ZbctlOverNetwork, MonitorDecodesEveryPassingThroughTheFaultsUntilTheDeviceGoes) {
    StartSim(
        {"--auto", "--passings", "200", "--faults", "split:0.2,crlf:0.2,unknown:0.2,badsum:0.2"});
    QProcess monitor;
    monitor.start(ZBCTL_PATH, {"monitor", "--device", device_});
    ASSERT_TRUE(monitor.waitForStarted());
    QByteArray out;
    for (int i = 0; i < 100 && out.count('\n') < 200; ++i) {
        monitor.waitForReadyRead(100);
        out += monitor.readAllStandardOutput();
    }
    const long sent = sim_.Stop();
    ASSERT_TRUE(monitor.waitForFinished(10000));
    out += monitor.readAllStandardOutput();
    EXPECT_EQ(monitor.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(monitor.readAllStandardError()).contains("went away"));

    const QStringList lines = QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts);
    EXPECT_GE(lines.size(), 200);
    EXPECT_EQ(lines.size(), sent);
    const long checksumFailures = lines.filter(QRegularExpression("CS=(  KO|Ko) ")).size();
    EXPECT_GT(checksumFailures, 0);  // the faults were there
}

INSTANTIATE_TEST_SUITE_P(Loopback, ZbctlOverNetwork,
                         testing::Values(Route::SimListen, Route::Ser2net),
                         [](const testing::TestParamInfo<Route>& info) {
                             return RouteName(info.param);
                         });

TEST(ZbctlSimListen, OnIPv6WithPortZeroItPicksAFreePortAndPrintsTheAddress) {
    SimProgram sim;
    const QString address = sim.Start({"--listen", "[::1]:0", "--passings", "0"});
    if (address.isEmpty()) GTEST_SKIP() << "no IPv6 loopback address on this machine";
    ASSERT_TRUE(QRegularExpression("^tcp://\\[::1\\]:[1-9][0-9]*$").match(address).hasMatch())
        << address.toStdString();
    Outcome answer = Zbctl({"send", "--device", address, "1"});
    EXPECT_EQ(answer.status, 0) << answer.err.toStdString();
}

TEST(ZbctlSimListen, AnAddressItCannotUseIsRefusedWithOneLine) {
    for (const QStringList& args :
         {QStringList{"--listen", "127.0.0.1"}, QStringList{"--listen", "127.0.0.1:65536"},
          QStringList{"--listen", "127.0.0.1:0", "--link", "/tmp/x"}}) {
        Outcome run = Zbctl(QStringList{"sim"} + args);
        EXPECT_EQ(run.status, 2) << args.join(' ').toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

}  // namespace
}  // namespace zb::e2e
