/*
 * Pins the DateTime value type to the 64-bit form it is saved in: ticks in the low 62 bits, the
 * kind in the top two. The plain tests cover calendar fields, limits, arithmetic and text, where
 * the time zone plays no part. The BerlinTest cases need a zone with clock changes, because a
 * Local value is stored as a UTC instant and turned back into wall-clock time on reading. The last
 * test covers the integer parsers ParseInt64 and ParseInt32.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "profile/DateTime.h"
#include "tests/profile/ZoneFixture.h"

namespace {

// Bit 63 alone marks a Local value and bit 62 alone a Utc one; an Unspecified value has neither.
constexpr int64_t kLocalBit = INT64_MIN;
constexpr int64_t kUtcBit = int64_t(1) << 62;

TEST(DateTime, SaveFormOfTheDocumentedExample) {
    const DateTime value = At(2020, 1, 1);
    // With no kind bits set, the saved form is the bare tick count.
    EXPECT_EQ(value.ToBinary(), 637134336000000000);
    const auto back = DateTime::FromBinary(637134336000000000);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Ticks(), value.Ticks());
    EXPECT_EQ(back->Kind(), DateTimeKind::Unspecified);
}

TEST(DateTime, CalendarFieldsRoundTrip) {
    struct Case {
        int y, mo, d, h, mi, s;
    };
    // The rows take in both ends of the calendar, leap days in the century years 1600 and 2000,
    // and the day after 28 February 1900, a year without a 29th.
    const Case cases[] = {{1, 1, 1, 0, 0, 0},        {1600, 2, 29, 12, 30, 15},
                          {1900, 3, 1, 23, 59, 59},  {1970, 1, 1, 0, 0, 0},
                          {2000, 2, 29, 6, 7, 8},    {2024, 12, 31, 23, 59, 59},
                          {9999, 12, 31, 23, 59, 59}};
    for (const Case& c : cases) {
        const DateTime t = At(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(t.Year(), c.y);
        EXPECT_EQ(t.Month(), c.mo);
        EXPECT_EQ(t.Day(), c.d);
        EXPECT_EQ(t.Hour(), c.h);
        EXPECT_EQ(t.Minute(), c.mi);
        EXPECT_EQ(t.Second(), c.s);
    }
    EXPECT_EQ(At(1, 1, 1).Ticks(), 0);
    EXPECT_EQ(At(1970, 1, 1).Ticks(), DateTime::kUnixEpochTicks);
    // The fields stop at whole seconds, so the last tick of the calendar is reached by adding one
    // second less one tick.
    EXPECT_EQ(At(9999, 12, 31, 23, 59, 59).AddTicks(DateTime::kTicksPerSecond - 1).Ticks(),
              DateTime::kMaxTicks);
}

TEST(DateTime, RefusesDatesThatDoNotExist) {
    // Fields out of range give no value instead of rolling over: hour 24 is not taken as the next
    // midnight.
    EXPECT_FALSE(DateTime::FromCalendar(2023, 2, 29));
    EXPECT_FALSE(DateTime::FromCalendar(1900, 2, 29));
    EXPECT_FALSE(DateTime::FromCalendar(2023, 13, 1));
    EXPECT_FALSE(DateTime::FromCalendar(2023, 4, 31));
    EXPECT_FALSE(DateTime::FromCalendar(2023, 1, 1, 24));
    EXPECT_FALSE(DateTime::FromCalendar(0, 1, 1));
    EXPECT_FALSE(DateTime::FromCalendar(10000, 1, 1));
}

TEST(DateTime, ArithmeticCrossesMonthsAndClampsAtTheEnds) {
    EXPECT_EQ(At(2023, 12, 31, 23, 50).AddMinutes(30), At(2024, 1, 1, 0, 20));
    EXPECT_EQ(At(2024, 2, 28).AddDays(1).Day(), 29);
    EXPECT_EQ(DateTime::MinValue().AddMinutes(-30), DateTime::MinValue());
    EXPECT_EQ(DateTime::MaxValue().AddDays(1), DateTime::MaxValue());
    // This sum does not fit into a signed 64-bit integer, so the clamp must be decided before the
    // addition.
    EXPECT_EQ(DateTime::MaxValue().AddTicks(INT64_MAX), DateTime::MaxValue());
    // Date() drops the time of day but keeps the kind.
    EXPECT_EQ(At(2024, 5, 6, 7, 8, 9, DateTimeKind::Local).Date().Kind(), DateTimeKind::Local);
    EXPECT_EQ(At(2024, 5, 6, 7, 8, 9).Date(), At(2024, 5, 6));
}

TEST(DateTime, UtcSetsBit62AndRoundTrips) {
    const DateTime utc = At(2021, 6, 1, 8, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(utc.ToBinary(), utc.Ticks() | kUtcBit);
    const auto back = DateTime::FromBinary(utc.ToBinary());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Ticks(), utc.Ticks());
    EXPECT_EQ(back->Kind(), DateTimeKind::Utc);
}

TEST(DateTime, RejectsBitsThatNameNoDate) {
    EXPECT_FALSE(DateTime::FromBinary(DateTime::kMaxTicks + 1));
    EXPECT_FALSE(DateTime::FromBinary((DateTime::kMaxTicks + 1) | kUtcBit));
    EXPECT_FALSE(DateTime::FromBinary(kLocalBit | kUtcBit | 5));  // kind 3 is not used
    // The stored UTC instant of a Local value may lie outside the calendar by as much as the zone
    // offset, so the refusal is tested two days past the end, further than an offset reaches.
    EXPECT_FALSE(
        DateTime::FromBinary(kLocalBit | (DateTime::kMaxTicks + 2 * DateTime::kTicksPerDay)));
    EXPECT_TRUE(DateTime::FromBinary(DateTime::kMaxTicks));
}

TEST_F(BerlinTest, LocalIsStoredAsTheUtcInstantOfItsOwnOffset) {
    const DateTime winter = At(2021, 1, 15, 12, 0, 0, DateTimeKind::Local);
    const DateTime summer = At(2021, 7, 1, 12, 0, 0, DateTimeKind::Local);
    // Berlin is one hour ahead of UTC in winter and two in summer, so noon is stored as 11:00 and
    // as 10:00.
    EXPECT_EQ(winter.ToBinary(), At(2021, 1, 15, 11).Ticks() | kLocalBit);
    EXPECT_EQ(summer.ToBinary(), At(2021, 7, 1, 10).Ticks() | kLocalBit);
    EXPECT_LT(summer.ToBinary(), 0);  // the text of a local value is negative
}

TEST_F(BerlinTest, AllKindsRoundTripAcrossTheSpringChange) {
    // Clocks go from 02:00 to 03:00 on 2021-03-28 (01:00 UTC).
    const DateTime values[] = {
        At(2021, 3, 28, 1, 30, 0, DateTimeKind::Local),
        At(2021, 3, 28, 3, 30, 0, DateTimeKind::Local),
        At(2021, 3, 28, 1, 30, 0, DateTimeKind::Utc),
        At(2021, 3, 28, 3, 30, 0, DateTimeKind::Utc),
        At(2021, 3, 28, 2, 30, 0),
        At(2021, 10, 31, 2, 30, 0),
        At(2021, 10, 31, 1, 30, 0, DateTimeKind::Local),
        At(2021, 10, 31, 3, 30, 0, DateTimeKind::Local),
    };
    // The 02:30 entries are Unspecified, so the skipped and the repeated hour mean nothing to them
    // and their ticks must come back unchanged.
    for (const DateTime& v : values) {
        const auto back = DateTime::FromBinary(v.ToBinary());
        ASSERT_TRUE(back) << v.ToString();
        EXPECT_EQ(back->Ticks(), v.Ticks()) << v.ToString() << " became " << back->ToString();
        EXPECT_EQ(back->Kind(), v.Kind()) << v.ToString();
    }
    // One wall-clock hour of 01:30 to 03:30 is one real hour because of the change.
    const int64_t before = At(2021, 3, 28, 1, 30, 0, DateTimeKind::Local).ToBinary() & ~kLocalBit;
    // 01:30 at +1 is 00:30 UTC and 03:30 at +2 is 01:30 UTC; with the local bit cleared, the
    // stored numbers are those UTC ticks.
    const int64_t after = At(2021, 3, 28, 3, 30, 0, DateTimeKind::Local).ToBinary() & ~kLocalBit;
    EXPECT_EQ(after - before, DateTime::kTicksPerHour);
}

TEST_F(BerlinTest, TimesAroundTheChangesFollowTheStandardTimeRule) {
    // 02:30 on 2021-10-31 happens twice; it is taken as standard time, 01:30 UTC.
    const DateTime twice = At(2021, 10, 31, 2, 30, 0, DateTimeKind::Local);
    // Taken as summer time it would have been 00:30 UTC instead.
    EXPECT_EQ(twice.ToUniversalTime(), At(2021, 10, 31, 1, 30));
    EXPECT_EQ(DateTime::FromBinary(twice.ToBinary())->Ticks(), twice.Ticks());
    // 02:30 on 2021-03-28 never happens; it moves forward with the clocks, to 03:30.
    const DateTime skipped = At(2021, 3, 28, 2, 30, 0, DateTimeKind::Local);
    // At the standard offset of one hour 02:30 is stored as 01:30 UTC, and that instant reads back
    // at +2 as 03:30, so this value does not round-trip.
    EXPECT_EQ(DateTime::FromBinary(skipped.ToBinary())->Ticks(), At(2021, 3, 28, 3, 30).Ticks());
}

TEST_F(BerlinTest, UtcToLocalUsesTheOffsetOfThatInstant) {
    EXPECT_EQ(At(2021, 1, 15, 11, 0, 0, DateTimeKind::Utc).ToLocalTime(), At(2021, 1, 15, 12));
    EXPECT_EQ(At(2021, 7, 1, 10, 0, 0, DateTimeKind::Utc).ToLocalTime(), At(2021, 7, 1, 12));
    EXPECT_EQ(At(2021, 7, 1, 10, 0, 0, DateTimeKind::Utc).ToLocalTime().Kind(),
              DateTimeKind::Local);
    // Both sides of the autumn change: 00:30 UTC is 02:30 summer time, 01:30 UTC 02:30 winter time.
    EXPECT_EQ(At(2021, 10, 31, 0, 30, 0, DateTimeKind::Utc).ToLocalTime(), At(2021, 10, 31, 2, 30));
    // Two instants an hour apart give the same local ticks, so the wall-clock value alone cannot
    // tell them apart.
    EXPECT_EQ(At(2021, 10, 31, 1, 30, 0, DateTimeKind::Utc).ToLocalTime(), At(2021, 10, 31, 2, 30));
}

TEST_F(BerlinTest, LocalValueReadInAnotherZoneKeepsTheInstant) {
    const int64_t stored = At(2021, 7, 1, 12, 0, 0, DateTimeKind::Local).ToBinary();
    // Noon in Berlin in July is 10:00 UTC, which New York, four hours behind UTC then, shows as
    // 06:00.
    ZoneGuard::Set("America/New_York");
    const auto read = DateTime::FromBinary(stored);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, At(2021, 7, 1, 6));
    ZoneGuard::Set("Europe/Berlin");
}

TEST_F(BerlinTest, EarliestLocalDateWrapsAndComesBack) {
    // East of Greenwich the UTC instant of local 0001-01-01 lies before the calendar.
    const DateTime first(0, DateTimeKind::Local);
    // Ticks 0 less the offset is negative. Kept to 62 bits it becomes a number just under 2^62,
    // which reading has to recognise as a time before the calendar and bring back to 0.
    const int64_t stored = first.ToBinary();
    EXPECT_GT(stored & ~kLocalBit, DateTime::kMaxTicks);  // wrapped into the top of 62 bits
    const auto back = DateTime::FromBinary(stored);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Ticks(), 0);
    EXPECT_EQ(back->Kind(), DateTimeKind::Local);
}

TEST(DateTime, Texts) {
    EXPECT_EQ(At(2021, 3, 4, 5, 6, 7).ToString(), "2021-03-04 05:06:07");
    EXPECT_EQ(At(2021, 3, 4, 5, 6, 7).ToShortDateString(), "2021-03-04");
    EXPECT_EQ(DateTime::MinValue().ToString(), "0001-01-01 00:00:00");
}

TEST(ParseInt, AcceptsSpaceAndSignRejectsTheRest) {
    struct Case {
        const char* text;
        std::optional<int64_t> value;
    };
    // Blanks around the number and a single sign are accepted. Both ends of the 64-bit range
    // parse, while one past the top gives nullopt instead of wrapping.
    const Case cases[] = {
        {"42", 42},
        {"  42\t", 42},
        {"+7", 7},
        {"-7", -7},
        {" -0 ", 0},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"+-1", std::nullopt},
        {"--1", std::nullopt},
        {"1 2", std::nullopt},
        {"12a", std::nullopt},
        {"0x10", std::nullopt},
        {"1.5", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseInt64(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(ParseInt32("2147483647"), 2147483647);
    EXPECT_EQ(ParseInt32("2147483648"), std::nullopt);
    EXPECT_EQ(ParseInt32("-2147483648"), INT32_MIN);
}

}  // namespace
