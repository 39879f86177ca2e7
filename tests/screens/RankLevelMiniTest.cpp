/*
 * Checks how a level number selects a ranking type and how that type orders and scores the
 * characters in a level's ranking. Bots builds the input with zero scores, Rank turns it into the
 * finished table, and Names reduces that table to its order. No runtime or scene is needed, as
 * both functions under test are static.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/RankLevelMini.h"

using namespace engine;

namespace {

// The table fits this reading: even levels give 1, odd multiples of 15 give 2, other odd multiples
// of 5 give 3, and the remaining odd levels give 4.
TEST(RankLevelMini, TheLevelNumberGivesTheRankingType) {
    const std::pair<int, int> cases[] = {{15, 2}, {25, 3}, {7, 4},  {8, 1},
                                         {30, 1}, {45, 2}, {35, 3}, {1, 4}};
    for (const auto& [level, type] : cases)
        EXPECT_EQ(RankLevelMini::TypeOfLevel(level), type) << level;
}

// Named b1 to bn in order, with "user" last, so any other order or score in a result comes from
// Rank.
std::vector<BotPlayer> Bots(int n, bool withPlayer) {
    std::vector<BotPlayer> bots;
    for (int i = 1; i <= n; ++i) bots.push_back({"b" + std::to_string(i), "", 0});
    if (withPlayer) bots.push_back({"user", "", 0});
    return bots;
}

std::vector<std::string> Names(const std::vector<BotPlayer>& bots) {
    std::vector<std::string> names;
    for (const BotPlayer& b : bots) names.push_back(b.name);
    return names;
}

struct RankCase {
    int level;
    std::vector<std::string> firstFour;  // highest first
    std::vector<int> scores;             // of those four
};

class Ranking : public ::testing::TestWithParam<RankCase> {};

// Star scores 1000 and 2800: M = 100. The first two entries lead by the type's margins,
// the others follow the third star score down in steps of M.
TEST_P(Ranking, ReordersTheFirstFourAndMakesTheirScoresByType) {
    const RankCase& c = GetParam();
    const auto ranked = RankLevelMini::Rank(Bots(6, false), c.level, 1000, 2800, 0);
    // Must stop the test when it fails: the copy below reads four entries.
    ASSERT_EQ(ranked.size(), 6u);
    const std::vector<BotPlayer> top(ranked.begin(), ranked.begin() + 4);
    EXPECT_EQ(Names(top), c.firstFour);
    std::vector<int> scores;
    for (const BotPlayer& b : top) scores.push_back(b.score);
    EXPECT_EQ(scores, c.scores);
}

// Margins over 2800 for the first two, with M = 100: type 1 adds 2M and M, type 2 adds 4M and 2M,
// type 3 adds M and M/2, type 4 adds 3M and 2M.
INSTANTIATE_TEST_SUITE_P(
    Types, Ranking,
    ::testing::Values(RankCase{8, {"b1", "b3", "b2", "b4"}, {3000, 2900, 2800, 2700}},
                      RankCase{15, {"b1", "b4", "b2", "b3"}, {3200, 3000, 2800, 2700}},
                      RankCase{25, {"b3", "b4", "b1", "b2"}, {2900, 2850, 2800, 2700}},
                      RankCase{7, {"b4", "b1", "b3", "b2"}, {3100, 3000, 2800, 2700}}));

TEST(RankLevelMini, ThePlayerStandsByTheirBestScoreAndOnlyOnceTheyHaveOne) {
    auto ranked = RankLevelMini::Rank(Bots(4, true), 8, 1000, 2800, 0);
    EXPECT_EQ(Names(ranked), (std::vector<std::string>{"b1", "b3", "b2", "b4"}))
        << "no best score yet: no row";
    ranked = RankLevelMini::Rank(Bots(4, true), 8, 1000, 2800, 2950);
    // 2950 falls between b1's 3000 and b3's 2900, so the player comes second.
    EXPECT_EQ(Names(ranked), (std::vector<std::string>{"b1", "user", "b3", "b2", "b4"}));
    EXPECT_EQ(ranked[1].score, 2950);
}

TEST(RankLevelMini, KeepsAtMostEighteenCharacters) {
    EXPECT_EQ(RankLevelMini::Rank(Bots(25, false), 8, 1000, 2800, 0).size(), 18u);
}

}  // namespace
