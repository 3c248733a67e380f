#pragma once

// zbctl sim as the technician starts it: its own process, its own pseudo-terminal, reached
// through a link; stopped with Ctrl-C, after which its closing words are read.

#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

namespace zb::e2e {

class SimProcess {
  public:
    explicit SimProcess(const QStringList& options) {
        process_.start(ZBCTL_PATH, QStringList{"sim", "--link", Device()} + options);
        for (int i = 0; i < 100 && !QFileInfo(Device()).isSymLink(); ++i) QThread::msleep(20);
        EXPECT_TRUE(QFileInfo(Device()).isSymLink()) << process_.readAllStandardError().data();
    }
    ~SimProcess() {
        if (process_.state() != QProcess::NotRunning) Stop();
    }

    QString Device() const { return dir_.filePath("decoder"); }

    // Ctrl-C; everything it said on its error output.
    QString Stop() {
        ::kill(static_cast<pid_t>(process_.processId()), SIGINT);
        EXPECT_TRUE(process_.waitForFinished(10000));
        err_ += QString::fromUtf8(process_.readAllStandardError());
        return err_;
    }

    // A number the simulator printed before `words` ("answers left out", "faults"); -1 if none.
    static long long Before(const QString& said, const QString& words) {
        auto m = QRegularExpression("(\\d+) " + QRegularExpression::escape(words)).match(said);
        return m.hasMatch() ? m.captured(1).toLongLong() : -1;
    }
    // The codes after "weak transponders:".
    static QStringList Weak(const QString& said) {
        auto m = QRegularExpression("weak transponders:([ 0-9]+)").match(said);
        return m.captured(1).split(' ', Qt::SkipEmptyParts);
    }

  private:
    QTemporaryDir dir_;
    QProcess process_;
    QString err_;
};

}  // namespace zb::e2e
