#pragma once

// A clock standing at a moment set from outside (a capture's start plus a line's offset): the
// date and time in the system locale's formats, as the console's clock writes them, and the
// tick counter the console had then.

#include <QLocale>
#include <QString>

#include "capture/moment.h"
#include "seams/clock.h"

namespace zb {

class MomentClock : public Clock {
  public:
    MomentClock();

    void Set(const Moment& moment, std::int32_t tick);

    std::string ShortDate() override;
    std::string Time() override;
    DateTime Now() override;
    std::int32_t TickCount() override { return tick_; }

  private:
    void Format();

    Moment moment_;
    std::int32_t tick_ = 0;
    // The texts of the second last formatted: the messages of one second share them.
    std::int64_t formattedSecond_ = INT64_MIN;
    int formattedOffset_ = 0;
    std::string date_, time_;
    QLocale locale_ = QLocale::system();
    QString dateFormat_, timeFormat_;
};

}  // namespace zb
