#pragma once

#include <cstdint>
#include <string>

namespace zb {

struct DateTime {
    int year = 0;     // four digits
    int month = 0;    // 1..12
    int day = 0;      // 1..31
    int weekday = 0;  // Sunday = 0 .. Saturday = 6
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class Clock {
  public:
    virtual ~Clock() = default;

    // The current date in the regional short-date format, and the time in the regional time format.
    virtual std::string ShortDate() = 0;
    virtual std::string Time() = 0;
    // Calendar fields of the current local time.
    virtual DateTime Now() = 0;
    // Monotonic millisecond counter, taken as signed 32-bit (it wraps).
    virtual std::int32_t TickCount() = 0;
};

}  // namespace zb
