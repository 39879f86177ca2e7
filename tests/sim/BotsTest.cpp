#include <gtest/gtest.h>

#include <set>

#include "sim/Bots.h"

namespace {

using sim::BotKind;
using sim::Candidate;

std::vector<Candidate> Moves() {
    return {
        {{{0, 0}, {1, 0}}, 3}, {{{2, 0}, {3, 0}}, 5}, {{{4, 0}, {5, 0}}, 5}, {{{0, 1}, {0, 2}}, 4}};
}

TEST(BotsTest, GreedyTakesTheFirstOfTheHighestPotentials) {
    sim::Bot bot(BotKind::Greedy, 1);
    EXPECT_EQ(bot.Choose(Moves(), nullptr), 1u);
    EXPECT_FALSE(bot.Choose({}, nullptr));
}

TEST(BotsTest, RandomReachesEveryMoveAndRepeatsWithTheSeed) {
    sim::Bot a(BotKind::Random, 7), b(BotKind::Random, 7);
    std::set<size_t> seen;
    for (int i = 0; i < 200; ++i) {
        const auto x = a.Choose(Moves(), nullptr);
        ASSERT_TRUE(x);
        EXPECT_EQ(x, b.Choose(Moves(), nullptr));
        seen.insert(*x);
    }
    EXPECT_EQ(seen.size(), 4u);
}

TEST(BotsTest, SmartTriesTheBestRatedMovesAndKeepsTheMostUseful) {
    sim::Bot bot(BotKind::Smart, 1);
    std::vector<int> tried;
    // The trial says the lowest-rated move does most (say it sets off a cascade).
    const auto pick = bot.Choose(Moves(), [&](const Candidate& c) {
        tried.push_back(c.potencial);
        return c.potencial == 3 ? 100.0 : c.potencial;
    });
    EXPECT_EQ(pick, 0u);
    EXPECT_EQ(tried, (std::vector<int>{5, 5, 4, 3}));  // best rated first

    // More moves than it tries: only the best rated are tried.
    std::vector<Candidate> many;
    for (int i = 0; i < 20; ++i) many.push_back({{{i, 0}, {i, 1}}, i});
    tried.clear();
    bot.Choose(many, [&](const Candidate& c) {
        tried.push_back(c.potencial);
        return 0.0;
    });
    EXPECT_EQ(tried.size(), static_cast<size_t>(sim::Bot::kSmartTrials));
    EXPECT_EQ(tried.front(), 19);
}

}  // namespace
