#pragma once

// A moment of the wall clock with the UTC offset in force where it was read, and its ISO 8601
// text with milliseconds and offset ("2026-05-04T14:03:07.123+02:00"). Captures carry their
// start this way, so that a capture read elsewhere still tells the time its console showed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zb {

struct Moment {
    std::int64_t epochMs = 0;  // milliseconds since 1970-01-01T00:00:00Z
    int offsetMinutes = 0;     // local time minus UTC
};

// The local date and time of a moment, in its own offset.
struct CivilTime {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// Now, with this machine's current offset.
Moment LocalNow();

// The same instant `ms` milliseconds later, in the same offset.
inline Moment Later(const Moment& moment, std::int64_t ms) {
    return {moment.epochMs + ms, moment.offsetMinutes};
}

CivilTime Civil(const Moment& moment);

// The whole second the moment falls in, counted from the epoch (rounded down, before 1970 too).
inline std::int64_t EpochSecond(const Moment& moment) {
    return moment.epochMs >= 0 ? moment.epochMs / 1000 : -((-moment.epochMs + 999) / 1000);
}

// "2026-05-04T14:03:07.123+02:00" (UTC too is written "+00:00").
std::string IsoText(const Moment& moment);

// Reads exactly the form IsoText writes; "Z" is taken for "+00:00". nullopt for anything else,
// an impossible date or time included.
std::optional<Moment> ParseIso(std::string_view text);

}  // namespace zb
