#include "capture/moment.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace zb {
namespace {

using namespace std::chrono;

// Decimal digits at text[at..at+count), or -1 when any is not a digit.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

Moment LocalNow() {
    const auto now = system_clock::now();
    const std::int64_t ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &seconds);
    long bias = 0;
    _get_timezone(&bias);
    int offset = static_cast<int>(-bias / 60) + (local.tm_isdst > 0 ? 60 : 0);
#else
    localtime_r(&seconds, &local);
    int offset = static_cast<int>(local.tm_gmtoff / 60);
#endif
    return {ms, offset};
}

CivilTime Civil(const Moment& moment) {
    const sys_time<milliseconds> local{milliseconds{moment.epochMs} +
                                       minutes{moment.offsetMinutes}};
    const sys_days day = floor<days>(local);
    const year_month_day date{day};
    const hh_mm_ss<milliseconds> time{local - day};
    return {static_cast<int>(date.year()),
            static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())),
            static_cast<int>(time.hours().count()),
            static_cast<int>(time.minutes().count()),
            static_cast<int>(time.seconds().count()),
            static_cast<int>(time.subseconds().count())};
}

std::string IsoText(const Moment& moment) {
    const CivilTime t = Civil(moment);
    const int offset = moment.offsetMinutes < 0 ? -moment.offsetMinutes : moment.offsetMinutes;
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02d:%02d", t.year,
                  t.month, t.day, t.hour, t.minute, t.second, t.millisecond,
                  moment.offsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
    return text;
}

std::optional<Moment> ParseIso(std::string_view text) {
    // 2026-05-04T14:03:07.123+02:00 or 2026-05-04T14:03:07.123Z
    constexpr std::size_t kWithOffset = 29, kWithZ = 24;
    if (text.size() != kWithOffset && text.size() != kWithZ) return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':' ||
        text[19] != '.')
        return std::nullopt;
    const int y = Digits(text, 0, 4), mo = Digits(text, 5, 2), d = Digits(text, 8, 2);
    const int h = Digits(text, 11, 2), mi = Digits(text, 14, 2), s = Digits(text, 17, 2);
    const int ms = Digits(text, 20, 3);
    int offset = 0;
    if (text.size() == kWithZ) {
        if (text[23] != 'Z') return std::nullopt;
    } else {
        const char sign = text[23];
        const int oh = Digits(text, 24, 2), om = Digits(text, 27, 2);
        if ((sign != '+' && sign != '-') || text[26] != ':' || oh < 0 || oh > 23 || om < 0 ||
            om > 59)
            return std::nullopt;
        offset = (sign == '-' ? -1 : 1) * (oh * 60 + om);
    }
    if (y < 0 || ms < 0 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
        return std::nullopt;
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo < 0 ? 0 : mo)},
                              day{static_cast<unsigned>(d < 0 ? 0 : d)}};
    if (!date.ok()) return std::nullopt;
    const sys_time<milliseconds> local =
        sys_days{date} + hours{h} + minutes{mi} + seconds{s} + milliseconds{ms};
    return Moment{(local - minutes{offset}).time_since_epoch().count(), offset};
}

}  // namespace zb
