/*
 * Checks how taking the free spin sets the time of the next one. The table covers a spin before
 * the reward hour, spins after it, a year end and a leap day.
 */
#include <gtest/gtest.h>

#include "profile/DailySpin.h"

namespace {

DateTime LocalAt(int y, int mo, int d, int h, int mi = 0) {
    return DateTime::FromCalendar(y, mo, d, h, mi, 0, DateTimeKind::Local).value();
}

TEST(DailySpin, TakenSpinRenewsAtTheNextRewardHour) {
    struct Case {
        DateTime takenAt, nextDue;
    };
    const Case cases[] = {
        {LocalAt(2022, 6, 1, 9, 15), LocalAt(2022, 6, 1, 10)},
        {LocalAt(2022, 6, 1, 10, 30), LocalAt(2022, 6, 2, 10)},
        {LocalAt(2022, 6, 1, 23, 50), LocalAt(2022, 6, 2, 10)},
        {LocalAt(2022, 12, 31, 23, 50), LocalAt(2023, 1, 1, 10)},
        {LocalAt(2024, 2, 28, 11, 0), LocalAt(2024, 2, 29, 10)},
    };
    for (const Case& c : cases) {
        UserProfile p;
        // A due time decades back, so the spin is due at each takenAt.
        p.daily_raward = DateTime::FromCalendar(1971, 1, 1, 10).value();
        ASSERT_TRUE(DailySpin::IsDue(p, c.takenAt));
        DailySpin::Renew(p, c.takenAt, 10);
        EXPECT_EQ(p.daily_raward, c.nextDue) << c.takenAt.ToString();
        // The due time is stored without a kind, yet it equals the Local nextDue above, so
        // equality ignores the kind.
        EXPECT_EQ(p.daily_raward.Kind(), DateTimeKind::Unspecified);
        EXPECT_FALSE(DailySpin::IsDue(p, c.takenAt));
        EXPECT_FALSE(DailySpin::IsDue(p, c.nextDue));  // due only once the hour has passed
        EXPECT_TRUE(DailySpin::IsDue(p, c.nextDue.AddSeconds(1)));
    }
}

}  // namespace
