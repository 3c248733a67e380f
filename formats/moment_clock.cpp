#include "formats/moment_clock.h"

#include <QDate>
#include <QTime>

#include "serial/qt_platform.h"

namespace zb {

MomentClock::MomentClock()
    : dateFormat_(QString::fromStdString(QtClock::ShortDateFormat())),
      timeFormat_(QString::fromStdString(QtClock::TimeFormat())) {}

void MomentClock::Set(const Moment& moment, std::int32_t tick) {
    moment_ = moment;
    tick_ = tick;
}

void MomentClock::Format() {
    const std::int64_t second = EpochSecond(moment_);
    if (second == formattedSecond_ && moment_.offsetMinutes == formattedOffset_) return;
    const CivilTime t = Civil(moment_);
    date_ = locale_.toString(QDate(t.year, t.month, t.day), dateFormat_).toStdString();
    time_ = locale_.toString(QTime(t.hour, t.minute, t.second), timeFormat_).toStdString();
    formattedSecond_ = second;
    formattedOffset_ = moment_.offsetMinutes;
}

std::string MomentClock::ShortDate() {
    Format();
    return date_;
}

std::string MomentClock::Time() {
    Format();
    return time_;
}

DateTime MomentClock::Now() {
    const CivilTime t = Civil(moment_);
    const int weekday = QDate(t.year, t.month, t.day).dayOfWeek() % 7;
    return {t.year, t.month, t.day, weekday, t.hour, t.minute, t.second};
}

}  // namespace zb
