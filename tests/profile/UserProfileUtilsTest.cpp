/*
 * Checks how the player's record is written to the settings store and read back, from the exact
 * stored text to damaged input. The fixture gives a test its own in-memory store, the Berlin zone
 * and a list of the warnings logged under "Profile". Some tests write a record and then read it or
 * its text; others put raw text under the keys and read that. Damage must cost the entry or field
 * it is in and leave the rest, and the warnings are counted to show that it was reported.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "profile/UserProfileUtils.h"
#include "tests/profile/RecordingStore.h"
#include "tests/profile/ZoneFixture.h"

namespace {

using engine::SettingsStore;

struct StoreTest : BerlinTest {
    std::shared_ptr<SettingsStore> store = SettingsStore::CreateInMemory();
    std::vector<std::string> warnings;
    // The lambda holds `this`, so the destructor must take the sink out of the log before the
    // members go. `warnings` is declared first so that it exists by the time a line can arrive.
    int sink = engine::Log::AddSink([this](const engine::LogLine& line) {
        if (line.category == "Profile") warnings.push_back(line.message);
    });
    ~StoreTest() override { engine::Log::RemoveSink(sink); }

    UserProfile Read(int rewardHour = 10) {
        return UserProfileUtils::ReadProfileFromDevice(*store, rewardHour);
    }
    // The record is taken by reference because the writer stamps lastSave in it. The default time
    // is fixed, so the stored text does not depend on the day of the run.
    void Write(UserProfile& p, DateTime utcNow = At(2022, 3, 1, 9, 0, 0, DateTimeKind::Utc)) {
        UserProfileUtils::WriteProfileOnDevice(p, *store, utcNow);
    }
};

TEST_F(StoreTest, FreshInstall) {
    const UserProfile p = Read(10);
    EXPECT_EQ(p.name, "");
    EXPECT_EQ(p.current_level, 1);
    EXPECT_TRUE(p.inventory.empty());
    EXPECT_TRUE(p.score.empty());
    EXPECT_TRUE(p.scoreTotal.empty());
    EXPECT_EQ(p.lastSave, DateTime::MinValue());
    EXPECT_EQ(p.next_life_time, DateTime::MinValue());
    EXPECT_EQ(p.daily_raward, At(1971, 1, 1, 10));
    EXPECT_EQ(p.daily_raward.Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(Read(7).daily_raward, At(1971, 1, 1, 7));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(StoreTest, StoredLevelIsHeldToTheLevelsThereCanBe) {
    const std::pair<int, int> cases[] = {{0, 1},       {-4, 1},       {37, 37},
                                         {9999, 9999}, {10000, 9999}, {2147483647, 9999}};
    // Above 9999 the level is cut and one warning is logged; 0 and -4 are raised to 1 without one.
    for (const auto& [stored, read] : cases) {
        warnings.clear();
        store->SetInt(UserProfileUtils::kCurrentLevelKey, stored);
        EXPECT_EQ(Read().current_level, read) << stored;
        EXPECT_EQ(warnings.size(), stored > 9999 ? 1u : 0u) << stored;
    }
}

// ProfileCrashTest.cpp relies on this sequence: its kCallsPerWrite is these nine calls and one
// game key. A key added to the record changes both places.
TEST_F(StoreTest, WritesEveryKeyInOrderThenFlushesOnce) {
    RecordingStore recording;
    UserProfile p;
    UserProfileUtils::WriteProfileOnDevice(p, recording,
                                           At(2022, 3, 1, 9, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(recording.calls,
              (std::vector<std::string>{"Profile_name", "Profile_current_level",
                                        "Profile_last_save", "Profile_next_life_time",
                                        "Profile_daily_raward", "Profile_inventory",
                                        "Profile_score", "Profile_scoreTotal", "Save"}));
}

TEST_F(StoreTest, StoredTexts) {
    UserProfile p;
    p.name = "Ann";
    p.current_level = 14;
    p["seed"] = 40;
    p["life"] = 5;
    p.SetScore(3, 1200);
    p.SetScore(1, -5);
    p.SetScoreTotal(301, 99);
    p.daily_raward = At(2020, 1, 1);
    Write(p, At(2022, 3, 1, 9, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(store->GetString("Profile_name"), "Ann");
    EXPECT_EQ(store->GetInt("Profile_current_level"), 14);
    EXPECT_EQ(store->GetString("Profile_inventory"), "seed:40;life:5");
    // Entries are written in the order they were added, not by level, and the -5 was already held
    // at 0 by the record.
    EXPECT_EQ(store->GetString("Profile_score"), "3:1200;1:0");
    EXPECT_EQ(store->GetString("Profile_scoreTotal"), "301:99");
    // A date is stored as its count of 100 ns ticks with the kind in the top bits. A date of no
    // kind adds nothing to the ticks; a UTC date sets bit 62, as in the last check below.
    EXPECT_EQ(store->GetString("Profile_daily_raward"), "637134336000000000");
    EXPECT_EQ(store->GetString("Profile_next_life_time"), "0");
    // lastSave is stamped by the writer, in UTC.
    EXPECT_EQ(p.lastSave, At(2022, 3, 1, 9));
    // Dates compare equal whatever their kind, as the check above shows with a time of no kind, so
    // the kind needs a check of its own.
    EXPECT_EQ(p.lastSave.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(store->GetString("Profile_last_save"),
              std::to_string(At(2022, 3, 1, 9).Ticks() | (int64_t(1) << 62)));
}

TEST_F(StoreTest, EmptyListsAreStoredEmptyAndReadBackEmpty) {
    UserProfile p;
    Write(p);
    // The default "?" tells a key stored as empty text from a key that was not stored.
    EXPECT_EQ(store->GetString("Profile_inventory", "?"), "");
    EXPECT_EQ(store->GetString("Profile_score", "?"), "");
    const UserProfile back = Read();
    EXPECT_TRUE(back.inventory.empty());
    EXPECT_TRUE(back.score.empty());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(StoreTest, WholeRecordRoundTrips) {
    UserProfile p;
    p.name = "Bo";
    p.current_level = 9999;
    p["spoon"] = 2;
    p["seed"] = 1000000;
    p["move"] = 0;
    p.SetScore(78, 54321);
    p.SetScore(2, 10);
    p.SetScoreTotal(305, 7);
    // 2:45 comes twice that night, first in summer time and then in winter time, so a trip through
    // UTC and back could move it by an hour.
    p.next_life_time = At(2021, 10, 31, 2, 45, 0, DateTimeKind::Local);  // the hour that repeats
    p.daily_raward = At(2021, 3, 29, 10);
    Write(p, At(2021, 7, 1, 22, 15, 3, DateTimeKind::Utc));
    const UserProfile back = Read();
    EXPECT_EQ(back, p);
    EXPECT_EQ(back.inventory.entries(), p.inventory.entries());
    EXPECT_EQ(back.score.entries(), p.score.entries());
    EXPECT_EQ(back.lastSave.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(back.next_life_time.Kind(), DateTimeKind::Local);
    EXPECT_EQ(back.daily_raward.Kind(), DateTimeKind::Unspecified);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(StoreTest, ListsAcceptSpaceAndSignsAroundNumbers) {
    store->SetString("Profile_inventory", "seed: 40 ;life:+5");
    store->SetString("Profile_score", " 3 :12; -0:1");
    const UserProfile p = Read();
    EXPECT_EQ(p["seed"], 40);
    EXPECT_EQ(p["life"], 5);
    EXPECT_EQ(p.GetScore(3), 12);
    EXPECT_EQ(p.GetScore(0), 1);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(StoreTest, BadListEntriesAreSkippedAndTheRestLoads) {
    struct Case {
        const char* inventory;
        std::vector<std::pair<std::string, int>> expected;
        size_t warnings;
    };
    // A repeated key keeps its first count. A trailing ; makes one empty entry, and ;; makes
    // three. A second colon spoils an entry, as does 99999999999, which is too big for an int. A
    // negative count is kept as 0 but still gets its warning.
    const Case cases[] = {
        {"seed:40;life;spoon:2", {{"seed", 40}, {"spoon", 2}}, 1},
        {"seed:forty;life:5", {{"life", 5}}, 1},
        {"seed:40;life:5;seed:999", {{"seed", 40}, {"life", 5}}, 1},
        {"seed:40;", {{"seed", 40}}, 1},
        {";;", {}, 3},
        {"seed:1:2;life:3", {{"life", 3}}, 1},
        {"seed:99999999999;life:3", {{"life", 3}}, 1},
        {"seed:-3;life:3", {{"seed", 0}, {"life", 3}}, 1},
    };
    for (const Case& c : cases) {
        warnings.clear();
        store->SetString("Profile_name", "Kept");
        store->SetInt("Profile_current_level", 12);
        store->SetString("Profile_inventory", c.inventory);
        store->SetString("Profile_score", "4:100");
        UserProfile p;
        EXPECT_NO_THROW(p = Read());
        EXPECT_EQ(p.inventory.entries(), c.expected) << c.inventory;
        EXPECT_EQ(warnings.size(), c.warnings) << c.inventory;
        EXPECT_EQ(p.name, "Kept");
        EXPECT_EQ(p.current_level, 12);
        EXPECT_EQ(p.GetScore(4), 100);
    }
}

TEST_F(StoreTest, BadLevelNumbersInScoresAreSkipped) {
    store->SetString("Profile_score", "1:10;two:20;3:30;1:50");
    store->SetString("Profile_scoreTotal", "301:5;x");
    const UserProfile p = Read();
    EXPECT_EQ(p.score.entries(), (std::vector<std::pair<int, int>>{{1, 10}, {3, 30}}));
    EXPECT_EQ(p.scoreTotal.entries(), (std::vector<std::pair<int, int>>{{301, 5}}));
    EXPECT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("Profile_score"), std::string::npos);
}

TEST_F(StoreTest, CountsAreHeldBelowWhereARewardWouldWrapRound) {
    // 2147483647 and 1000000000 are cut to 999999999. The spin count is exactly that and passes
    // without a warning, so the four warnings are for seed, life, the score and the total.
    store->SetString("Profile_inventory", "seed:2147483647;life:1000000000;spin:999999999");
    store->SetString("Profile_score", "1:2147483647");
    store->SetString("Profile_scoreTotal", "301:2147483647");
    UserProfile p = Read();
    EXPECT_EQ(p["seed"], UserProfile::kMaxCount);
    EXPECT_EQ(p["life"], UserProfile::kMaxCount);
    EXPECT_EQ(p["spin"], UserProfile::kMaxCount);
    EXPECT_EQ(warnings.size(), 4u) << "each count above the most is named";
    // 999999999 + 2147483647 is 3147483646, more than an int holds, so the sum has to be limited
    // before it can wrap to a negative count.
    p["seed"] += 2147483647;
    EXPECT_EQ(p["seed"], UserProfile::kMaxCount);
    // The operand is the smallest int. Its negative does not fit an int, so this subtraction
    // cannot be done by negating and adding in int.
    p["spin"] -= -2147483647 - 1;
    EXPECT_EQ(p["spin"], UserProfile::kMaxCount);
    p["life"] -= 2147483647;
    EXPECT_EQ(p["life"], 0);
    // A challenge total grows by the old total plus the new score.
    p.SetScoreTotal(301, p.GetScoreTotal(301) + 1);
    EXPECT_EQ(p.GetScoreTotal(301), UserProfile::kMaxCount);
    p.SetScore(1, 2147483647);
    EXPECT_EQ(p.GetScore(1), UserProfile::kMaxCount);
}

TEST_F(StoreTest, ListsLongerThanARecordCanHoldAreCutWithOneLine) {
    std::string items, scores;
    for (int i = 0; i < 200000; ++i)
        items += "item" + std::to_string(i) + ":" + std::to_string(i) + ";";
    for (int i = 1; i <= 20000; ++i) scores += std::to_string(i) + ":5;";
    // The last ; has to go: it would make one more, empty entry and upset the counts below.
    items.pop_back();
    scores.pop_back();
    store->SetString("Profile_inventory", items);
    store->SetString("Profile_score", scores);
    const UserProfile p = Read();
    ASSERT_EQ(p.inventory.size(), static_cast<int>(UserProfile::kMaxItemKinds));
    EXPECT_EQ(p.inventory.entries().back(), (std::pair<std::string, int>{"item999", 999}))
        << "the first entries are kept, in their order";
    // Levels 0 to 9999 make room for 10000 entries, so half of the 20000 are kept.
    EXPECT_EQ(p.score.size(), UserProfile::kMaxLevel + 1);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("Profile_inventory: 199000 entries past the first 1000 dropped"),
              std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[1].find("Profile_score: 10000 entries past the first 10000 dropped"),
              std::string::npos)
        << warnings[1];
}

TEST_F(StoreTest, ManyBadEntriesAreNamedAFewTimesAndCounted) {
    std::string items = "seed:4;";
    for (int i = 0; i < 5000; ++i) items += "bad" + std::string(200, 'x') + ";";
    items += "life:" + std::string(30, '9') + ";" + std::string(100000, 'k') + ":1";
    store->SetString("Profile_inventory", items);
    const UserProfile p = Read();
    EXPECT_EQ(p.inventory.entries(), (std::vector<std::pair<std::string, int>>{{"seed", 4}}));
    // The bad entries are the 5000 long ones, the count of thirty nines and the key of 100000
    // letters, 5002 in all. Ten are named, with their text cut short, and the eleventh line counts
    // the other 4992.
    ASSERT_EQ(warnings.size(), 11u);
    for (size_t i = 0; i < 10; ++i) EXPECT_LT(warnings[i].size(), 200u) << warnings[i];
    EXPECT_NE(warnings[10].find("4992 more bad entries skipped"), std::string::npos)
        << warnings[10];
}

TEST_F(StoreTest, CorruptDateTextKeepsTheFreshValueOfThatFieldOnly) {
    const DateTime due = At(2022, 1, 2, 3, 4, 5, DateTimeKind::Local);
    // The last three are whole numbers: one too big for 64 bits, one that fits but is negative,
    // and one a single tick past the end of the year 9999. Parsing alone would let the last two
    // through, so the range matters too.
    for (const char* bad :
         {"soon", "12abc", "99999999999999999999", "-4611686018427387904", "3155378976000000000"}) {
        warnings.clear();
        store->SetString("Profile_last_save", bad);
        store->SetString("Profile_daily_raward", bad);
        store->SetString("Profile_next_life_time", UserProfileUtils::DateTimeText(due));
        UserProfile p;
        EXPECT_NO_THROW(p = Read(10)) << bad;
        EXPECT_EQ(p.lastSave, DateTime::MinValue()) << bad;
        EXPECT_EQ(p.daily_raward, At(1971, 1, 1, 10)) << bad;
        EXPECT_EQ(p.next_life_time, due) << bad;
        EXPECT_EQ(warnings.size(), 2u) << bad;
    }
}

TEST_F(StoreTest, SeparatorsInAKeyNeverReachTheSave) {
    UserProfile p;
    p["seed"] = 3;
    p.inventory.Set("bad;key", 7);  // around the indexer's check
    Write(p);
    // The writer leaves the entry out and logs it, so the list around it can still be read back.
    EXPECT_EQ(store->GetString("Profile_inventory"), "seed:3");
    EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
