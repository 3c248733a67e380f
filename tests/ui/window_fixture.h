#pragma once

#include <QApplication>
#include <QTest>
#include <cmath>
#include <memory>

#include "fakes/fakes.h"
#include "ui/main_window.h"

namespace zb::test {

// A pixel rectangle from twips, computed here on its own (15 twips a pixel, nearest pixel).
inline QRect FromTwips(int x, int y, int width, int height) {
    auto px = [](int twips) { return static_cast<int>(std::lround(twips / 15.0)); };
    return QRect(px(x), px(y), px(width), px(height));
}

// The window on fakes: a closed port, a scripted operator, a store in memory.
struct WindowFixture {
    FakeSerialPort port;
    ScriptedOperator op;
    FakeClock clock;
    RecordingPacer pacer{&clock};
    MemorySettingsStore store;
    int ticks = 0;
    std::vector<std::string> devices = {"/dev/ttyS0", "", "/dev/ttyUSB0"};
    std::unique_ptr<MainWindow> window;

    WindowFixture() {
        WindowParts parts{port, clock, pacer, store, {}, {}, nullptr};
        parts.tick = [this](Console&) { ++ticks; };
        parts.devices = [this] { return devices; };
        parts.op = &op;
        window = std::make_unique<MainWindow>(parts);
    }
    // Start-up with the decoder number 1.
    void Load() {
        op.answers.push_back("1");
        window->Load();
    }
    template <typename T>
    T* Find(const QString& name) const {
        return window->findChild<T*>(name);
    }
};

}  // namespace zb::test
