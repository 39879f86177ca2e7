/*
 * Checks LifeRefill::Pass on a bare profile with a time set by hand. A pass gives one life for
 * each interval that has come due, up to the limit, calls the refresh handler once per life and
 * returns how many it gave. The due time kept in the profile links one pass to the next, and
 * slides along with the clock while lives are full.
 */
#include <gtest/gtest.h>

#include "profile/LifeRefill.h"

namespace {

constexpr int kInterval = 30;
constexpr int kLimit = 5;

struct LifeRefillTest : ::testing::Test {
    UserProfile profile;
    DateTime now = DateTime::FromCalendar(2022, 6, 1, 12, 0, 0, DateTimeKind::Local).value();
    int refreshes = 0;

    int Pass() {
        return LifeRefill::Pass(profile, now, kInterval, kLimit, [this] { ++refreshes; });
    }
};

TEST_F(LifeRefillTest, FreshInstallFillsUpAtOnce) {
    EXPECT_EQ(Pass(), 5);
    EXPECT_EQ(profile["life"], 5);
    EXPECT_EQ(refreshes, 5);
    EXPECT_EQ(profile.next_life_time, now.AddMinutes(30));
    EXPECT_EQ(profile.next_life_time.Kind(), DateTimeKind::Local);
}

TEST_F(LifeRefillTest, OverdueIntervalsGiveALifeEachThenTheRestFollows) {
    profile["life"] = 1;
    // Due times 70, 40 and 10 minutes ago give three lives, 1 + 3 = 4, and the next one falls 30
    // minutes after the last, at +20.
    profile.next_life_time = now.AddMinutes(-70);
    EXPECT_EQ(Pass(), 3);
    EXPECT_EQ(profile["life"], 4);
    EXPECT_EQ(profile.next_life_time, now.AddMinutes(20));

    now = now.AddMinutes(19);
    EXPECT_EQ(Pass(), 0);
    now = now.AddMinutes(1);
    EXPECT_EQ(Pass(), 1);
    EXPECT_EQ(profile["life"], 5);
    EXPECT_EQ(profile.next_life_time, now.AddMinutes(30));
    EXPECT_EQ(refreshes, 4);
}

TEST_F(LifeRefillTest, LivesAboveTheLimitStay) {
    profile["life"] = 7;
    profile.next_life_time = now.AddMinutes(-500);
    EXPECT_EQ(Pass(), 0);
    EXPECT_EQ(profile["life"], 7);
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(profile.next_life_time, now.AddMinutes(30));
}

TEST_F(LifeRefillTest, WhileFullTheDueTimeSlidesSoASpentLifeTakesAWholeInterval) {
    Pass();
    for (int minute = 0; minute < 100; ++minute) {
        now = now.AddMinutes(1);
        Pass();
    }
    EXPECT_EQ(profile.next_life_time, now.AddMinutes(30));
    profile["life"] -= 1;  // a life spent just after the last pass
    now = now.AddMinutes(29);
    EXPECT_EQ(Pass(), 0);
    now = now.AddMinutes(1);
    EXPECT_EQ(Pass(), 1);
    EXPECT_EQ(profile["life"], 5);
}

}  // namespace
