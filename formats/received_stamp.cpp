#include "formats/received_stamp.h"

namespace zb {

const std::string& ReceivedStamp::Text(const Moment& moment) {
    if (moment.epochMs == last_.epochMs && moment.offsetMinutes == last_.offsetMinutes)
        return text_;
    const std::int64_t second = EpochSecond(moment);
    if (second != lastSecond_ || moment.offsetMinutes != last_.offsetMinutes) {
        text_ = IsoText(moment);  // the date and time change: written in full
        lastSecond_ = second;
    } else {
        // Only the milliseconds, at 20..22 of "2026-05-09T14:03:07.123+02:00", change.
        const int ms = static_cast<int>(moment.epochMs - second * 1000);
        text_[20] = static_cast<char>('0' + ms / 100);
        text_[21] = static_cast<char>('0' + ms / 10 % 10);
        text_[22] = static_cast<char>('0' + ms % 10);
    }
    last_ = moment;
    return text_;
}

}  // namespace zb
