/*
 * Checks the in-memory player record by itself, with no store behind it. The tests change a record
 * through the item index and the score setters, then look at the lists as well as at the values
 * read back, since a stray entry would go into the save. They pin the limits the record keeps on
 * its own: counts of zero or more, scores that do not fall, items in the order of first adding.
 */
#include <gtest/gtest.h>

#include "profile/UserProfile.h"

namespace {

TEST(UserProfile, FreshRecord) {
    const UserProfile p;
    EXPECT_EQ(p.current_level, 1);
    EXPECT_EQ(p.name, "");
    EXPECT_EQ(p.lastSave, DateTime::MinValue());
    EXPECT_EQ(p.next_life_time, DateTime::MinValue());
    EXPECT_EQ(p.daily_raward, DateTime::MinValue());
    EXPECT_TRUE(p.inventory.empty());
    EXPECT_TRUE(p.score.empty());
    EXPECT_TRUE(p.scoreTotal.empty());
}

// The index on a non-const record must tell a read from a write. Were it a plain reference to a
// stored count, reading an item would leave a zero entry behind.
TEST(UserProfile, ReadingAnAbsentItemGivesZeroAndAddsNothing) {
    UserProfile p;
    const UserProfile& view = p;
    EXPECT_EQ(p["spoon"], 0);
    EXPECT_EQ(view["spoon"], 0);
    const int count = p["finger"];
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(p.inventory.empty());
}

TEST(UserProfile, WritingAnItemNeverStoresBelowZero) {
    UserProfile p;
    p["xbomb"] = -3;
    EXPECT_TRUE(p.inventory.Contains("xbomb"));
    EXPECT_EQ(p["xbomb"], 0);
    p["seed"] = 5;
    // 5 - 8 is -3, held at 0, so the 20 and the 1 that follow count from 0 and give 21, not 18.
    p["seed"] -= 8;
    EXPECT_EQ(p["seed"], 0);
    p["seed"] += 20;
    ++p["seed"];
    EXPECT_EQ(p["seed"], 21);
    p["life"] = p["seed"];
    EXPECT_EQ(p["life"], 21);
}

TEST(UserProfile, ItemsKeepTheOrderTheyWereFirstAdded) {
    UserProfile p;
    p["seed"] = 40;
    p["life"] = 5;
    p["seed"] = 41;
    ASSERT_EQ(p.inventory.size(), 2);
    EXPECT_EQ(p.inventory.entries()[0], (std::pair<std::string, int>("seed", 41)));
    EXPECT_EQ(p.inventory.entries()[1], (std::pair<std::string, int>("life", 5)));
}

// In the saved text ; parts the entries and : parts key from count, so such a key would come back
// split. The write is dropped and nothing is thrown.
TEST(UserProfile, RefusesItemKeysTheSaveCouldNotReadBack) {
    UserProfile p;
    p["a;b"] = 4;
    p["c:d"] = 4;
    EXPECT_TRUE(p.inventory.empty());
}

TEST(UserProfile, ScoresNeverGoDown) {
    UserProfile p;
    p.SetScore(5, 100);
    p.SetScore(5, 80);
    EXPECT_EQ(p.GetScore(5), 100);
    p.SetScore(5, 120);
    EXPECT_EQ(p.GetScore(5), 120);
    p.SetScore(6, -10);  // added with 0, then the larger is kept
    EXPECT_TRUE(p.score.Contains(6));
    EXPECT_EQ(p.GetScore(6), 0);
    EXPECT_EQ(p.GetScore(7), 0);
    EXPECT_FALSE(p.score.Contains(7));
}

TEST(UserProfile, ChallengeTotalsAccumulateThroughTheCaller) {
    UserProfile p;
    // The setter keeps the larger value and does not add, so the caller passes the sums 300, 450
    // and 500. The bare 10 below therefore changes nothing.
    for (int won : {300, 150, 50}) p.SetScoreTotal(301, p.GetScoreTotal(301) + won);
    EXPECT_EQ(p.GetScoreTotal(301), 500);
    p.SetScoreTotal(301, 10);
    EXPECT_EQ(p.GetScoreTotal(301), 500);
    EXPECT_TRUE(p.score.empty());
}

TEST(UserProfile, IsEmptyLooksAtLevelAndCountsOnly) {
    struct Case {
        const char* what;
        void (*change)(UserProfile&);
        bool empty;
    };
    const Case cases[] = {
        {"fresh", [](UserProfile&) {}, true},
        {"only zero counts",
         [](UserProfile& p) {
             // An entry holding 0 does not count, and -2 is stored as 0, so the record still
             // passes for empty.
             p["seed"] = 0;
             p["life"] = -2;
         },
         true},
        {"scores only",
         [](UserProfile& p) {
             p.SetScore(1, 500);
             p.SetScoreTotal(301, 9);
         },
         true},
        {"level 0", [](UserProfile& p) { p.current_level = 0; }, true},
        {"level 2", [](UserProfile& p) { p.current_level = 2; }, false},
        {"one coin", [](UserProfile& p) { p["seed"] = 1; }, false},
    };
    for (const Case& c : cases) {
        UserProfile p;
        c.change(p);
        EXPECT_EQ(p.IsEmpty(), c.empty) << c.what;
    }
}

TEST(UserProfile, ToStringNamesTheMainFields) {
    UserProfile p;
    p.name = "Ann";
    p.current_level = 12;
    p.SetScore(1, 10);
    p.SetScore(2, 20);
    p.lastSave = DateTime::FromCalendar(2022, 5, 6, 7, 8, 9, DateTimeKind::Utc).value();
    p.next_life_time = DateTime::FromCalendar(2022, 5, 6, 8).value();
    p.daily_raward = DateTime::FromCalendar(2022, 5, 7, 10).value();
    EXPECT_EQ(p.ToString(),
              "Name: Ann, Current level: 12, Score count: 2, Last save: 2022-05-06 07:08:09, "
              "Next life time: 2022-05-06, Daily reward: 2022-05-07");
}

}  // namespace
