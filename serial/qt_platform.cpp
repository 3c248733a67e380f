#include "serial/qt_platform.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QLocale>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <tuple>

namespace zb {
namespace {

// Drops the time-zone field ("t", outside quotes) and the blanks it leaves behind.
QString WithoutTimeZone(const QString& format) {
    QString out;
    bool quoted = false;
    for (QChar c : format) {
        if (c == '\'') quoted = !quoted;
        if (!quoted && c == 't') continue;
        out += c;
    }
    return out.simplified();
}

// Regional short dates often carry a two-digit year; the console's stamps always use four.
QString WithFullYear(QString format) {
    if (!format.contains("yyyy")) format.replace("yy", "yyyy");
    return format;
}

}  // namespace

std::string QtClock::ShortDateFormat() {
    return WithFullYear(QLocale::system().dateFormat(QLocale::ShortFormat)).toStdString();
}

std::string QtClock::TimeFormat() {
    QLocale locale = QLocale::system();
    QString format = locale.timeFormat(QLocale::ShortFormat);
    if (!format.contains('s')) format = locale.timeFormat(QLocale::LongFormat);
    return WithoutTimeZone(format).toStdString();
}

QDateTime QtClock::Current() const {
    return pinned_ ? *pinned_ : QDateTime::currentDateTime();
}

std::string QtClock::ShortDate() {
    return locale_.toString(Current().date(), dateFormat_).toStdString();
}

std::string QtClock::Time() {
    return locale_.toString(Current().time(), timeFormat_).toStdString();
}

DateTime QtClock::Now() {
    const QDateTime now = Current();
    const QDate date = now.date();
    const QTime time = now.time();
    return DateTime{date.year(), date.month(),  date.day(),   date.dayOfWeek() % 7,
                    time.hour(), time.minute(), time.second()};
}

std::int32_t QtClock::TickCount() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
}

NumberFormat NumberFormatOf(const QLocale& locale) {
    return {locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString()};
}

std::pair<std::string, std::string> BooleanWordsOf(const QLocale& locale) {
    if (locale.language() == QLocale::Italian) return {"Vero", "Falso"};
    return {"True", "False"};
}

void UseSystemLocale(Console& console) {
    const QLocale locale = QLocale::system();
    console.numbers = NumberFormatOf(locale);
    std::tie(console.trueWord, console.falseWord) = BooleanWordsOf(locale);
}

void QtPacer::Sleep(int ms) {
    QThread::msleep(static_cast<unsigned long>(std::max(ms, 0)));
}

void QtPacer::ProcessEvents() {
    QCoreApplication::processEvents();
}

void QtPacer::Idle(int ms) {
    QCoreApplication::processEvents();
    if (ms <= 0) return;
    // The timer's own event ends the wait at the latest after ms.
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(ms);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

namespace {

QString Key(const std::string& section, const std::string& key) {
    return QString::fromStdString(section) + "/" + QString::fromStdString(key);
}

}  // namespace

std::string QtSettingsStore::Read(const std::string& app, const std::string& section,
                                  const std::string& key, const std::string& defaultValue) {
    const QString name = QString::fromStdString(app);
    QSettings settings(QSettings::UserScope, name, name);
    const QVariant value = settings.value(Key(section, key));
    return value.isValid() ? value.toString().toStdString() : defaultValue;
}

void QtSettingsStore::Write(const std::string& app, const std::string& section,
                            const std::string& key, const std::string& value) {
    const QString name = QString::fromStdString(app);
    QSettings settings(QSettings::UserScope, name, name);
    settings.setValue(Key(section, key), QString::fromStdString(value));
}

void QtSettingsStore::Remove(const std::string& app, const std::string& section,
                             const std::string& key) {
    const QString name = QString::fromStdString(app);
    QSettings settings(QSettings::UserScope, name, name);
    settings.remove(Key(section, key));
}

}  // namespace zb
