#pragma once

// The platform seams on Qt: clock, pauses and event pump, per-user settings, and the user's
// regional conventions handed to the core.

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>
#include <utility>

#include "protocol/number_format.h"
#include "seams/clock.h"
#include "seams/console.h"
#include "seams/pacer.h"
#include "seams/settings_store.h"

namespace zb {

// Local time in the regional formats of the system locale.
class QtClock : public Clock {
  public:
    QtClock() = default;
    // Stopped at `at` (when given): the date, time and calendar fields of that moment, in the
    // same formats. The tick counter keeps running.
    explicit QtClock(std::optional<QDateTime> at) : pinned_(std::move(at)) {}

    // Short date with a four-digit year (dd/MM/yyyy in Italy).
    std::string ShortDate() override;
    // Time with seconds and no time zone (HH:mm:ss in Italy).
    std::string Time() override;
    DateTime Now() override;
    // Milliseconds of a monotonic clock, wrapping as a signed 32-bit number.
    std::int32_t TickCount() override;

    // The formats used, from the system locale.
    static std::string ShortDateFormat();
    static std::string TimeFormat();

  private:
    QDateTime Current() const;

    std::optional<QDateTime> pinned_;
    // Worked out once: the status bar asks for both ten times a second.
    QLocale locale_ = QLocale::system();
    QString dateFormat_ = QString::fromStdString(ShortDateFormat());
    QString timeFormat_ = QString::fromStdString(TimeFormat());
};

// The separators of a locale's numbers, as the core's whole-text readings take them.
NumberFormat NumberFormatOf(const QLocale& locale);

// The words for true and false in a locale's language, as the status bar shows them.
std::pair<std::string, std::string> BooleanWordsOf(const QLocale& locale);

// Hands the system locale's separators and words to the console's handlers.
void UseSystemLocale(Console& console);

// Needs a QCoreApplication for the event pump.
class QtPacer : public Pacer {
  public:
    void Sleep(int ms) override;
    void ProcessEvents() override;
    // Runs pending events, then waits for the next event or ms, whichever comes first.
    // Safe when re-entered from an event it runs.
    void Idle(int ms) override;
};

// QSettings in the user scope: application app names the file (organisation and application
// "app"), section the group. The console uses the application "Zb Test".
class QtSettingsStore : public SettingsStore {
  public:
    std::string Read(const std::string& app, const std::string& section, const std::string& key,
                     const std::string& defaultValue) override;
    void Write(const std::string& app, const std::string& section, const std::string& key,
               const std::string& value) override;
    void Remove(const std::string& app, const std::string& section,
                const std::string& key) override;
};

}  // namespace zb
