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

// Trials cost a copy of the game each: the smart bot spends none where the answer
// cannot change, and still picks what a full round of trials would.
TEST(BotsTest, SmartSpendsNoTrialThatCannotChangeItsChoice) {
    sim::Bot bot(BotKind::Smart, 1);
    int trials = 0;
    const auto counting = [&](const Candidate&) {
        ++trials;
        return 1.0;
    };
    EXPECT_EQ(bot.Choose({{{{0, 0}, {1, 0}}, 3}}, counting), 0u);
    EXPECT_EQ(trials, 0);

    struct Case {
        const char* what;
        std::vector<double> values;  // by rank, best rated first
        size_t pick;                 // rank of the chosen move
        int tried;
    };
    const double win = sim::Bot::kWinningTrial;
    const Case cases[] = {
        {"a win at once ends the round", {win, 5, 9}, 0, 1},
        {"a later win ends it there", {1, win, 9, 9}, 1, 2},
        {"nothing is tried after a win, not even what would claim more", {3, 2, win, 1e9}, 2, 3},
        {"no win: every move is tried", {1, 4, 2}, 1, 3},
        {"a loss is no win", {-win, 1, 0}, 1, 3},
    };
    for (const Case& c : cases) {
        std::vector<Candidate> moves;
        for (size_t i = 0; i < c.values.size(); ++i)
            moves.push_back(
                {{{static_cast<int>(i), 0}, {static_cast<int>(i), 1}}, 100 - static_cast<int>(i)});
        trials = 0;
        const auto pick = bot.Choose(moves, [&](const Candidate& m) {
            ++trials;
            return c.values[100 - m.potencial];
        });
        EXPECT_EQ(pick, c.pick) << c.what;
        EXPECT_EQ(trials, c.tried) << c.what;
    }

    // Moves that play alike cost one trial, of the best rated, which still decides on a
    // booster as a full round of equal trials would.
    for (const double value : {sim::Bot::kPoorTrial - 1, sim::Bot::kPoorTrial + 1}) {
        trials = 0;
        const auto pick = bot.Choose(
            Moves(),
            [&](const Candidate&) {
                ++trials;
                return value;
            },
            /*alike=*/true);
        EXPECT_EQ(pick, 1u);
        EXPECT_EQ(trials, 1);
        EXPECT_EQ(bot.WantsBooster(Moves(), pick), value < sim::Bot::kPoorTrial);
    }
}

// A bot holding boosters reaches for one when its moves are poor, and only then.
TEST(BotsTest, BoostersReplacePoorMovesOnly) {
    const double poor = sim::Bot::kPoorTrial;
    const struct {
        const char* what;
        BotKind kind;
        int best;      // potencial of the best listed move, 0: no move at all
        double trial;  // what the smart bot's trial of it says
        bool wants;
    } cases[] = {
        {"greedy: only plain threes", BotKind::Greedy, sim::Bot::kPlainThree, 0, true},
        {"greedy: a four", BotKind::Greedy, sim::Bot::kPlainThree + 1, 0, false},
        {"greedy: no move", BotKind::Greedy, 0, 0, true},
        {"smart: the best trial did little", BotKind::Smart, 9, poor - 1, true},
        {"smart: a plain three that set off a cascade", BotKind::Smart, 3, poor + 10, false},
        {"smart: no move", BotKind::Smart, 0, 0, true},
    };
    for (const auto& c : cases) {
        sim::Bot bot(c.kind, 1);
        std::vector<Candidate> moves;
        if (c.best > 0) moves = {{{{0, 0}, {1, 0}}, c.best}, {{{2, 0}, {3, 0}}, 1}};
        const auto pick = bot.Choose(moves, [&](const Candidate& m) {
            return m.potencial == c.best ? c.trial : c.trial - 100;
        });
        EXPECT_EQ(bot.WantsBooster(moves, pick), c.wants) << c.what;
    }

    // The random bot now and then, whatever the moves, the same with the same seed.
    sim::Bot a(BotKind::Random, 3), b(BotKind::Random, 3);
    int wants = 0;
    const int looks = 800;
    for (int i = 0; i < looks; ++i) {
        const auto pick = a.Choose(Moves(), nullptr);
        const bool w = a.WantsBooster(Moves(), pick);
        b.Choose(Moves(), nullptr);
        EXPECT_EQ(w, b.WantsBooster(Moves(), pick));
        wants += w;
    }
    const int expected = looks / sim::Bot::kRandomBoosterOdds;
    EXPECT_GT(wants, expected / 2);
    EXPECT_LT(wants, expected * 2);
}

}  // namespace
