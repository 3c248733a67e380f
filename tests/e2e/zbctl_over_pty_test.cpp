// zbctl monitor and send as the technician runs them, on a pseudo-terminal whose far side is
// the simulated decoder.

#include <gtest/gtest.h>
#include <signal.h>

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "tools/sim/pseudo_terminal.h"
#include "tools/sim/sim_runner.h"

namespace zb::e2e {
namespace {

class ZbctlOverPty : public testing::Test {
  protected:
    void StartSim(bool autoSend) {
        sim::RunnerOptions options;
        options.sim.seed = 3;
        options.sim.rate = 0;
        options.sim.autoSend = autoSend;
        sim_ = std::make_unique<sim::SimRunner>(line_.Master(), options);
        sim_->Start();
    }
    void TearDown() override {
        if (sim_) sim_->Stop();
    }

    struct Outcome {
        int status;
        QString out, err;
    };
    Outcome Run(QStringList args) {
        QProcess process;
        process.start(ZBCTL_PATH, args);
        EXPECT_TRUE(process.waitForFinished(10000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }
    QString Device() const { return QString::fromStdString(line_.Path()); }

    sim::PseudoTerminal line_;
    std::unique_ptr<sim::SimRunner> sim_;
};

TEST_F(ZbctlOverPty, SendTellsAnswerErrorReportAndSilenceApartByItsStatus) {
    StartSim(false);
    Outcome answer = Run({"send", "--device", Device(), "1"});
    EXPECT_EQ(answer.status, 0) << answer.err.toStdString();
    QStringList lines = answer.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(" : Send : (0) (1) (1) (0) (0) (0) (1) (13) (10) "));
    EXPECT_TRUE(lines[1].contains("Cmd=(129) Decod=(1) Dati=(ZbSim 2.14) "));

    Outcome refused = Run({"send", "--device", Device(), "4"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.out.contains("Errore=(4)   parametro obb mancante"));

    Outcome beep = Run({"send", "--device", Device(), "4", "1500", "200", "200"});
    EXPECT_EQ(beep.status, 0);
    EXPECT_TRUE(beep.out.contains("Cmd=(132) Decod=(1) Eseguito=(1) "));

    Outcome silence =
        Run({"send", "--device", Device(), "--decoder", "9", "--timeout", "300", "1"});
    EXPECT_EQ(silence.status, 3);
    EXPECT_TRUE(silence.err.contains("no answer"));
}

TEST_F(ZbctlOverPty, SendStopsAtAnAnswerTheConsoleRefusesAndSendsNothing) {
    StartSim(false);
    Outcome refused = Run({"send", "--device", Device(), "4", "abc"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(refused.out.isEmpty()) << refused.out.toStdString();
    EXPECT_TRUE(refused.err.contains("Valore non accettato")) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains("Inserire la frequenza")) << refused.err.toStdString();
    // the line stays quiet: the decoder got nothing to answer
    Outcome after = Run({"send", "--device", Device(), "1"});
    EXPECT_EQ(after.status, 0);
    EXPECT_EQ(after.out.count('\n'), 2);
}

TEST_F(ZbctlOverPty, MonitorPrintsEveryPassingAndReportsTheDeviceGoingAway) {
    StartSim(true);
    QTemporaryDir dir;
    QString log = dir.filePath("monitor.log");
    QProcess monitor;
    monitor.start(ZBCTL_PATH, {"monitor", "--device", Device(), "--log", log});
    ASSERT_TRUE(monitor.waitForStarted());
    sim_->Post([](sim::SimDecoder& d, sim::FaultInjector&, std::int64_t now) {
        return d.Burst(now, 500);
    });
    QByteArray out;
    for (int i = 0; i < 100 && out.count('\n') < 500; ++i) {
        monitor.waitForReadyRead(100);
        out += monitor.readAllStandardOutput();
    }
    sim_->Stop();
    line_.Close();
    ASSERT_TRUE(monitor.waitForFinished(5000));
    out += monitor.readAllStandardOutput();
    EXPECT_EQ(monitor.exitCode(), 1);
    EXPECT_EQ(out.count('\n'), 500);
    EXPECT_TRUE(QString::fromUtf8(monitor.readAllStandardError()).contains("went away"));
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count("\r\n"), 1500);
}

TEST_F(ZbctlOverPty, MonitorEndsCleanlyOnInterrupt) {
    StartSim(false);
    QProcess monitor;
    monitor.start(ZBCTL_PATH, {"monitor", "--device", Device()});
    ASSERT_TRUE(monitor.waitForStarted());
    monitor.waitForReadyRead(300);  // gives it time to open the device
    ::kill(static_cast<pid_t>(monitor.processId()), SIGINT);
    ASSERT_TRUE(monitor.waitForFinished(5000));
    EXPECT_EQ(monitor.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(monitor.exitCode(), 0);
}

}  // namespace
}  // namespace zb::e2e
