#pragma once

// The reception time of a message as other programs get it: ISO 8601 with milliseconds and
// the offset ("2026-05-09T14:03:07.123+02:00"). Kept from one message to the next, since the
// messages of one read share it and those of one second share all but the milliseconds.

#include <cstdint>
#include <string>

#include "capture/moment.h"

namespace zb {

class ReceivedStamp {
  public:
    // The text of `moment`; valid until the next call.
    const std::string& Text(const Moment& moment);

  private:
    Moment last_{INT64_MIN, 0};
    std::int64_t lastSecond_ = INT64_MIN;
    std::string text_;
};

}  // namespace zb
