/*
 * Fills the game's date and time from the system clock, turning C's offsets into calendar numbers.
 */
#include "platform/sdl/DesktopServices.h"


#include <ctime>

namespace cb {

LocalDateTime SystemClock::Now(double) const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    LocalDateTime t;
    // Years count from 1900 and months from 0: 124 and 0 become January 2024.
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec < 60 ? local.tm_sec : 59;  // a leap second
    return t;
}

}  // namespace cb
