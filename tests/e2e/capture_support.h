#pragma once

// What the capture tests share: zbctl run as a process the way a technician runs it, the
// journal lines without their stamps, the pieces of a capture, another process's CPU time.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "capture/capture_file.h"

namespace zb::e2e {

// zbctl in a locale whose stamps the tests can read ("dd/MM/yyyy HH:mm:ss").
inline std::unique_ptr<QProcess> StartZbctl(const QStringList& args) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", "it_IT.UTF-8");
    process->setProcessEnvironment(environment);
    process->start(ZBCTL_PATH, args);
    EXPECT_TRUE(process->waitForStarted(5000));
    return process;
}

struct Finished {
    int status = -1;
    std::vector<std::string> lines;  // standard output
    QString err;
};

inline std::vector<std::string> SplitLines(const QByteArray& bytes) {
    std::vector<std::string> lines;
    std::istringstream in(bytes.toStdString());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Waits for the process to end; `out` and `err` hold what was read from it before.
inline Finished Wait(QProcess& process, const QByteArray& out = {}, const QString& err = {},
                     int ms = 20000) {
    // A console's event loop may have seen it end already, and waitForFinished then says false.
    EXPECT_TRUE(process.state() == QProcess::NotRunning || process.waitForFinished(ms))
        << "still running";
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            SplitLines(out + process.readAllStandardOutput()),
            err + QString::fromUtf8(process.readAllStandardError())};
}

inline Finished RunZbctl(const QStringList& args) {
    return Wait(*StartZbctl(args));
}

// Reads the process's output until `count` lines have come, or the time is up.
inline QByteArray ReadLines(QProcess& process, int count, QByteArray& out, int timeoutMs = 15000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (out.count('\n') < count && std::chrono::steady_clock::now() < deadline) {
        process.waitForReadyRead(100);
        out += process.readAllStandardOutput();
    }
    return out;
}

// Reads the error output until it holds `text` `times` times, or the time is up.
inline bool WaitForError(QProcess& process, QString& err, const QString& text, int times = 1,
                         int timeoutMs = 15000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (err.count(text) < times && std::chrono::steady_clock::now() < deadline) {
        process.waitForReadyRead(50);
        err += QString::fromUtf8(process.readAllStandardError());
    }
    return err.count(text) >= times;
}

inline void Interrupt(QProcess& process) {
    ::kill(static_cast<pid_t>(process.processId()), SIGINT);
}

// A journal line without its stamp: from "Recv : " or "Send : " on.
inline std::string Body(const std::string& line) {
    std::size_t at = line.find(" : ");
    return at == std::string::npos ? line : line.substr(at + 3);
}

inline std::vector<std::string> Bodies(const std::vector<std::string>& lines) {
    std::vector<std::string> bodies;
    for (const std::string& line : lines) bodies.push_back(Body(line));
    return bodies;
}

// The bytes of every read of a capture, in order.
inline std::vector<std::string> Pieces(const std::string& path) {
    std::vector<std::string> pieces;
    for (const CaptureRecord& record : ReadCaptureFile(path).records)
        if (record.kind == CaptureKind::In) pieces.push_back(record.bytes);
    return pieces;
}

inline std::string FileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream all;
    all << file.rdbuf();
    return all.str();
}

// User and system time the process has used so far, in ms.
inline double CpuMsOf(qint64 pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) {
            stime = std::stoull(field);
            break;
        }
    }
    return (utime + stime) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace zb::e2e
