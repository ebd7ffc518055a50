/*
 * Converts between calendar fields and seconds counted from 1970-01-01 00:00:00 in the same local
 * time, with no zone or daylight shift. Both directions go through a day number worked out in
 * 400-year eras, and date parsing and the fixed clock build on them.
 */
#include "engine/Platform.h"

#include <cstdint>
#include <cstdio>

namespace cb {

namespace {
// Days from 1970-01-01 to a civil date, and back (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last.
    y -= m <= 2;
    // Rounds down for negative years to keep yoe in 0..399: y = -1 gives era -1 and yoe 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The -3 wraps in unsigned arithmetic yet gives the right month: March becomes 0, February 11.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days already passed, so the last day of a leap year does not spill into
    // the next.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}
}  // namespace

int64_t ToSeconds(const LocalDateTime& t) {
    return DaysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day)) * 86400 +
           t.hour * 3600 + t.minute * 60 + t.second;
}

LocalDateTime FromSeconds(int64_t secs) {
    // Rounds down so rem stays in 0..86399: -1 gives day -1 and rem 86399, which is 1969/12/31
    // 23:59:59.
    int64_t days = secs >= 0 ? secs / 86400 : (secs - 86399) / 86400;
    int64_t rem = secs - days * 86400;
    LocalDateTime t;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rem / 3600);
    t.minute = static_cast<int>(rem / 60 % 60);
    t.second = static_cast<int>(rem % 60);
    return t;
}

std::string FormatDateTime(const LocalDateTime& t) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}

bool ParseDateTime(const std::string& text, LocalDateTime& out) {
    // Digits where the form has digits, the separators where it has them.
    static constexpr char kForm[] = "dddd/dd/dd dd:dd:dd";
    // sizeof counts the terminating zero, hence the minus 1.
    if (text.size() != sizeof kForm - 1) return false;
    for (size_t k = 0; k < text.size(); ++k) {
        const bool digit = text[k] >= '0' && text[k] <= '9';
        if (kForm[k] == 'd' ? !digit : text[k] != kForm[k]) return false;
    }
    auto num = [&](size_t at, size_t len) {
        int v = 0;
        for (size_t k = at; k < at + len; ++k) v = v * 10 + (text[k] - '0');
        return v;
    };
    LocalDateTime t;
    t.year = num(0, 4);
    t.month = num(5, 2);
    t.day = num(8, 2);
    t.hour = num(11, 2);
    t.minute = num(14, 2);
    t.second = num(17, 2);
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.hour > 23 || t.minute > 59 || t.second > 59)
        return false;
    // A day past the month's end comes back as another date.
    const LocalDateTime back = FromSeconds(ToSeconds(t));
    // For example, 2023/02/30 returns as 2023/03/02 and is refused.
    if (back.year != t.year || back.month != t.month || back.day != t.day) return false;
    // Written only on success, so a failed parse leaves the caller's value alone.
    out = t;
    return true;
}

LocalDateTime FixedClock::Now(double realSeconds) const {
    // The cast drops the fraction, so the clock moves in whole seconds.
    return FromSeconds(ToSeconds(start_) + static_cast<int64_t>(realSeconds));
}

}  // namespace cb
