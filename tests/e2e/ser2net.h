#pragma once

// Debian's ser2net, a real serial device server, started by the test: it bridges a free port of
// 127.0.0.1, raw TCP, to a serial device (the simulated decoder's pseudo-terminal), with a
// configuration written for the run.

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <chrono>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/child_process.h"
#include "tests/support/loopback_server.h"

namespace zb::e2e {

class Ser2net {
  public:
    ~Ser2net() { Stop(); }

    // Starts it on `device` with the line settings `line` ("9600n81"); "" when it listens,
    // otherwise why not.
    std::string Start(const std::string& device, const std::string& line = "9600n81") {
        QString program = QStandardPaths::findExecutable("ser2net");
        if (program.isEmpty())
            program = QStandardPaths::findExecutable("ser2net", {"/usr/sbin", "/usr/local/sbin"});
        if (program.isEmpty()) return "ser2net not found (Debian package ser2net)";
        if (!dir_.isValid()) return "no temporary folder";
        port_ = test::FreeLoopbackPort();
        const QString config = dir_.filePath("ser2net.yaml");
        std::ofstream(config.toStdString())
            << "%YAML 1.1\n---\n"
            << "connection: &decoder\n"
            << "  accepter: tcp,127.0.0.1," << port_ << "\n"
            << "  connector: serialdev," << device << "," << line << ",local\n"
            << "  options:\n"
            << "    kickolduser: true\n";
        // -n: stays in the foreground; -u: no UUCP lock files, so no rights on /var/lock needed.
        process_.setProcessChannelMode(QProcess::MergedChannels);
        test::EndsWithThisProcess(process_);
        process_.start(program, {"-n", "-u", "-c", config});
        if (!process_.waitForStarted(5000)) return "ser2net did not start";
        for (int i = 0; i < 100; ++i) {
            if (Listening()) return "";
            if (process_.state() != QProcess::Running)
                return "ser2net ended: " + process_.readAll().toStdString();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return "ser2net does not listen on 127.0.0.1:" + std::to_string(port_) + ": " +
               process_.readAll().toStdString();
    }

    std::string Address() const { return "tcp://127.0.0.1:" + std::to_string(port_); }

    // The device server goes away, and the connections with it.
    void Stop() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

  private:
    // Whether the port is in the listening state, read from the kernel's table: a trial
    // connection would make ser2net open the device and could take the decoder's first bytes.
    bool Listening() const {
        std::ifstream table("/proc/net/tcp");
        std::string line;
        std::getline(table, line);  // the heading
        std::ostringstream local;
        local << "0100007F:" << std::uppercase << std::hex << std::setw(4) << std::setfill('0')
              << port_;
        while (std::getline(table, line)) {
            std::istringstream fields(line);
            std::string slot, address, remote, state;
            fields >> slot >> address >> remote >> state;
            if (address == local.str() && state == "0A") return true;
        }
        return false;
    }

    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
};

}  // namespace zb::e2e
