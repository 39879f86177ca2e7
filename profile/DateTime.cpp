/*
 * Converts ticks to calendar fields, to other zones and to the 64-bit save form, and back.
 * Calendar work goes through a day count relative to 1970, and the Add methods saturate first,
 * then let the constructor clamp the sum to the calendar. Zone offsets come from the C library,
 * which answers for a UTC instant; going from wall clock to UTC therefore has to try candidate
 * offsets. The integer parsers at the end share nothing with the date code.
 */
#include "profile/DateTime.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <ctime>

namespace {

constexpr int64_t kSecondsBeforeUnixEpoch = DateTime::kUnixEpochTicks / DateTime::kTicksPerSecond;
constexpr int64_t kDaysBeforeUnixEpoch = DateTime::kUnixEpochTicks / DateTime::kTicksPerDay;
constexpr uint64_t kTicksMask = (uint64_t(1) << 62) - 1;
constexpr int64_t kTicksCeiling = int64_t(1) << 62;
constexpr uint64_t kUtcBit = uint64_t(1) << 62;
constexpr uint64_t kLocalBit = uint64_t(1) << 63;

// Rounds towards minus infinity where plain division rounds towards zero: -1 / 400 gives -1 here,
// not 0. Dates before the start of an era need this.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // The year is counted from March, which puts the leap day last, so January and February belong
    // to the year before. For 1970-01-01: y = 1969, era 4, yoe 369, doy 306, doe 135080, and 4 *
    // 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    int year, month, day;
};

// The inverse of DaysFromCivil. Day 0 becomes 719468, so era 4, doe 135080, yoe 369, doy 306 and
// mp 10, which is January 1; the year then gets its 1 back for January and February, giving 1970.
Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

Civil CivilOf(int64_t ticks) {
    // Plain division is enough here, because the constructor keeps ticks from being negative.
    return CivilFromDays(ticks / DateTime::kTicksPerDay - kDaysBeforeUnixEpoch);
}

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t r;
    // A sum overflows only when both operands have the same sign, so the sign of b tells which end
    // was passed.
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
    return r;
}

int64_t SaturatingMul(int64_t a, int64_t b) {
    int64_t r;
    if (__builtin_mul_overflow(a, b, &r)) return (a < 0) != (b < 0) ? INT64_MIN : INT64_MAX;
    return r;
}

// Seconds to add to a local wall-clock value (given as seconds since 1970 of the wall
// clock) to get its UTC instant, negated: the offset in force at that wall-clock time.
// A time that occurs twice (clocks put back) takes the later offset, the standard time;
// a time the clocks skipped takes the offset before the jump, so it moves forward.
int64_t LocalOffsetSecondsAtWallClock(int64_t wallSeconds) {
    constexpr int64_t kDay = 86400;
    // The wall clock is passed as if it were UTC. Offsets stay below a day, so these two samples
    // lie on either side of the real instant and see the offsets around a nearby change.
    const int64_t before = DateTime::LocalOffsetSecondsAtUtc(wallSeconds - kDay);
    const int64_t after = DateTime::LocalOffsetSecondsAtUtc(wallSeconds + kDay);
    // An offset fits when the instant it leads to has that same offset. The later one is tried
    // first, which settles a repeated hour: at 02:30, with +2 h before and +1 h after, 01:30 UTC
    // has +1 h, so that wins.
    if (DateTime::LocalOffsetSecondsAtUtc(wallSeconds - after) == after) return after;
    if (DateTime::LocalOffsetSecondsAtUtc(wallSeconds - before) == before) return before;
    // For a skipped 02:30, with +1 h before and +2 h after, neither offset fits; the earlier one
    // gives 01:30 UTC, which reads back as 03:30.
    return before;
}

int64_t WallSeconds(int64_t ticks) {
    return FloorDiv(ticks, DateTime::kTicksPerSecond) - kSecondsBeforeUnixEpoch;
}

}  // namespace

std::optional<DateTime> DateTime::FromCalendar(int year, int month, int day, int hour, int minute,
                                               int second, DateTimeKind kind) {
    // The month must be tested before the day, since DaysInMonth indexes its table by month
    // without a check of its own.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
        return std::nullopt;
    const int64_t days = DaysFromCivil(year, month, day) + kDaysBeforeUnixEpoch;
    return DateTime(days * kTicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute +
                        second * kTicksPerSecond,
                    kind);
}

DateTime DateTime::FromUnixSeconds(int64_t seconds, DateTimeKind kind) {
    // A count too large for 64 bits saturates, and the constructor then clamps it, so seconds
    // before year 1 give the minimum date.
    return DateTime(SaturatingMul(SaturatingAdd(seconds, kSecondsBeforeUnixEpoch), kTicksPerSecond),
                    kind);
}

int DateTime::Year() const {
    return CivilOf(ticks_).year;
}
int DateTime::Month() const {
    return CivilOf(ticks_).month;
}
int DateTime::Day() const {
    return CivilOf(ticks_).day;
}

DateTime DateTime::AddTicks(int64_t ticks) const {
    return DateTime(SaturatingAdd(ticks_, ticks), kind_);
}
DateTime DateTime::AddSeconds(int64_t s) const {
    return AddTicks(SaturatingMul(s, kTicksPerSecond));
}
DateTime DateTime::AddMinutes(int64_t m) const {
    return AddTicks(SaturatingMul(m, kTicksPerMinute));
}
DateTime DateTime::AddHours(int64_t h) const {
    return AddTicks(SaturatingMul(h, kTicksPerHour));
}
DateTime DateTime::AddDays(int64_t d) const {
    return AddTicks(SaturatingMul(d, kTicksPerDay));
}

int64_t DateTime::LocalOffsetSecondsAtUtc(int64_t unixSeconds) {
    const time_t t = static_cast<time_t>(unixSeconds);
    struct tm local {};
    if (!localtime_r(&t, &local)) return 0;
    // timegm reads the local fields as if they were UTC, so the difference is the offset: two
    // hours east, instant 0 shows 02:00 and yields 7200.
    return static_cast<int64_t>(timegm(&local)) - unixSeconds;
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    const int64_t offset = LocalOffsetSecondsAtWallClock(WallSeconds(ticks_));
    return DateTime(ticks_ - offset * kTicksPerSecond, DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    // The ticks count as UTC here, so the offset can be looked up directly, with no search.
    const int64_t offset = LocalOffsetSecondsAtUtc(WallSeconds(ticks_));
    return DateTime(ticks_ + offset * kTicksPerSecond, DateTimeKind::Local);
}

int64_t DateTime::ToBinary() const {
    switch (kind_) {
        case DateTimeKind::Unspecified:
            return ticks_;
        case DateTimeKind::Utc:
            return static_cast<int64_t>(static_cast<uint64_t>(ticks_) | kUtcBit);
        case DateTimeKind::Local: {
            // Not through ToUniversalTime: its result clamps at the minimum date, and an
            // early local value east of Greenwich has a UTC instant before it.
            const int64_t offset = LocalOffsetSecondsAtWallClock(WallSeconds(ticks_));
            int64_t utc = ticks_ - offset * kTicksPerSecond;
            // A negative instant would set the kind bits, so it is wrapped to just below 2^62.
            // Year 1's first midnight at +1 h is -36,000,000,000 ticks and is stored as 2^62 minus
            // that amount.
            if (utc < 0) utc += kTicksCeiling;
            return static_cast<int64_t>(static_cast<uint64_t>(utc) | kLocalBit);
        }
    }
    return ticks_;
}

std::optional<DateTime> DateTime::FromBinary(int64_t data) {
    const uint64_t bits = static_cast<uint64_t>(data);
    const uint64_t kindBits = bits >> 62;
    int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
    if (kindBits == 0 || kindBits == 1) {
        if (ticks > kMaxTicks) return std::nullopt;
        return DateTime(ticks, kindBits == 0 ? DateTimeKind::Unspecified : DateTimeKind::Utc);
    }
    // Both kind bits set at once is a form ToBinary doesn't write.
    if (kindBits != 2) return std::nullopt;
    // Undoes the wrap: values in the last day below 2^62 lie far above the calendar's maximum, so
    // they can only stand for negative instants.
    if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
    // Zone offsets stay far below a day, so anything further out was never written by us.
    if (ticks < -kTicksPerDay || ticks > kMaxTicks + kTicksPerDay) return std::nullopt;
    // Only the offset lookup is clamped to the calendar; the ticks keep their overshoot so that
    // adding the offset can bring them back. At +1 h, -36,000,000,000 returns to 0.
    const int64_t lookup = ticks < 0 ? 0 : (ticks > kMaxTicks ? kMaxTicks : ticks);
    const int64_t offset = LocalOffsetSecondsAtUtc(WallSeconds(lookup));
    return DateTime(ticks + offset * kTicksPerSecond, DateTimeKind::Local);
}

std::string DateTime::ToString() const {
    const Civil c = CivilOf(ticks_);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day,
                  Hour(), Minute(), Second());
    return text;
}

std::string DateTime::ToShortDateString() const {
    const Civil c = CivilOf(ticks_);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", c.year, c.month, c.day);
    return text;
}

std::optional<int64_t> ParseInt64(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(kSpace) - first + 1);
    // from_chars takes a '-' itself but no '+'; a second sign or a bare sign must fail.
    size_t digitsAt = 0;
    if (text.front() == '+')
        text.remove_prefix(1);
    else if (text.front() == '-')
        digitsAt = 1;
    // Demanding a digit after the sign rejects "-" and "+-5"; in the latter the '+' is already
    // gone and from_chars would accept the rest.
    if (text.size() <= digitsAt || text[digitsAt] < '0' || text[digitsAt] > '9')
        return std::nullopt;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects trailing text such as "12a"; overflow is reported through the error
    // code.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<int> ParseInt32(std::string_view text) {
    const std::optional<int64_t> value = ParseInt64(text);
    if (!value || *value < INT_MIN || *value > INT_MAX) return std::nullopt;
    return static_cast<int>(*value);
}
