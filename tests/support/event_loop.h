#pragma once

// The console's conditions in a test: the event loop running with the 100 ms tick of the
// window's timer, and the processor time the process has used.

#include <sys/resource.h>

#include <QEventLoop>
#include <QTimer>
#include <functional>

namespace zb::test {

// Runs the event loop for ms, with a 100 ms tick as the console's timer gives.
inline void RunConsole(int ms, const std::function<void()>& tick) {
    QEventLoop loop;
    QTimer timer;
    timer.setInterval(100);
    QObject::connect(&timer, &QTimer::timeout, tick);
    timer.start();
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// User and system time of this process so far, in ms.
inline double CpuMilliseconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

}  // namespace zb::test
