#pragma once
// A calendar date and time as the save keeps it: 100-nanosecond ticks since
// 0001-01-01 00:00:00 plus a kind (a wall-clock value of no zone, a UTC instant, or a
// local wall-clock value). Comparisons look at the ticks only, so a local "now" can be
// compared with a stored due time whatever kind each one carries.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
  public:
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;
    // 9999-12-31 23:59:59.9999999
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;
    // 1970-01-01 00:00:00
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    // The minimum date, 0001-01-01 00:00:00, of no zone.
    constexpr DateTime() = default;
    // Ticks outside the calendar are clamped to its first or last tick.
    constexpr explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : ticks_(ticks < 0 ? 0 : (ticks > kMaxTicks ? kMaxTicks : ticks)), kind_(kind) {}

    static constexpr DateTime MinValue() { return DateTime(); }
    static constexpr DateTime MaxValue() { return DateTime(kMaxTicks); }
    // Fields out of range (month 13, day 0, hour 25) yield nullopt.
    static std::optional<DateTime> FromCalendar(int year, int month, int day, int hour = 0,
                                                int minute = 0, int second = 0,
                                                DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime FromUnixSeconds(int64_t seconds, DateTimeKind kind = DateTimeKind::Utc);

    constexpr int64_t Ticks() const { return ticks_; }
    constexpr DateTimeKind Kind() const { return kind_; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / kTicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / kTicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / kTicksPerSecond % 60); }
    // Midnight of the same day, same kind.
    DateTime Date() const { return DateTime(ticks_ - ticks_ % kTicksPerDay, kind_); }

    // The results clamp at the ends of the calendar instead of failing.
    DateTime AddTicks(int64_t ticks) const;
    DateTime AddSeconds(int64_t seconds) const;
    DateTime AddMinutes(int64_t minutes) const;
    DateTime AddHours(int64_t hours) const;
    DateTime AddDays(int64_t days) const;

    // A local value converts with the zone offset in force at that wall-clock time; a
    // value of no zone counts as local here, and as UTC in ToLocalTime.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    // The 64-bit save form: bits 0-61 ticks, bit 62 UTC, bit 63 local. A local value is
    // kept as its UTC instant (wrapped into 62 bits when negative) and reads back as the
    // local wall-clock time with the offset in force at that instant, which may differ
    // from the offset of the machine that wrote it.
    int64_t ToBinary() const;
    // nullopt when the bits name no date of the calendar.
    static std::optional<DateTime> FromBinary(int64_t data);

    // "2020-01-01 00:00:00" and "2020-01-01".
    std::string ToString() const;
    std::string ToShortDateString() const;

    // Seconds east of UTC of the local zone at a UTC instant (TZ and the zone files of
    // the C library decide).
    static int64_t LocalOffsetSecondsAtUtc(int64_t unixSeconds);

    friend constexpr bool operator==(DateTime a, DateTime b) { return a.ticks_ == b.ticks_; }
    friend constexpr std::strong_ordering operator<=>(DateTime a, DateTime b) {
        return a.ticks_ <=> b.ticks_;
    }

  private:
    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

// Decimal integers as the save writes them; surrounding white space and a leading sign
// are accepted, anything else (or overflow) is nullopt.
std::optional<int64_t> ParseInt64(std::string_view text);
std::optional<int> ParseInt32(std::string_view text);
