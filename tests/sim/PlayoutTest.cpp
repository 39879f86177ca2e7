// Bots playing whole levels, one frame at a time: two games played side by side in one
// process, frame by frame, give each the result it gets when played alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/GameData.h"
#include "sim/HeadlessGame.h"
#include "sim/Playout.h"

namespace {

using sim::BotKind;
using sim::GameSetup;
using sim::HeadlessGame;
using sim::Playout;
using sim::PlayoutOptions;
using sim::PlayoutStepper;

struct Game {
    int level;
    uint64_t seed;
    BotKind bot;
};

GameSetup SetupOf(const Game& g) {
    GameData::SetDirectory(MATCH3_SOURCE_DIR "/data/");
    GameSetup s;
    s.level = g.level;
    s.seed = g.seed;
    return s;
}

std::unique_ptr<HeadlessGame> Start(const Game& g) {
    sim::GameStartError error;
    auto game = HeadlessGame::Start(SetupOf(g), &error);
    EXPECT_TRUE(game) << error.message;
    return game;
}

void ExpectSamePlay(const Playout& alone, const Playout& together) {
    EXPECT_EQ(together.result.error, alone.result.error);
    EXPECT_EQ(together.result.won, alone.result.won);
    EXPECT_EQ(together.result.score, alone.result.score);
    EXPECT_EQ(together.result.stars, alone.result.stars);
    EXPECT_EQ(together.result.moves, alone.result.moves);
    EXPECT_EQ(together.result.frames, alone.result.frames);
    EXPECT_EQ(together.result.shuffles, alone.result.shuffles);
    EXPECT_EQ(together.replay.digest, alone.replay.digest) << "the final boards differ";
    EXPECT_TRUE(together.replay == alone.replay) << "the bots chose other swaps or frames";
}

TEST(Playout, TwoGamesInterleavedFrameByFramePlayAsEachAlone) {
    struct Case {
        const char* what;
        Game a, b;
    };
    const Case cases[] = {
        {"colours beside drops", {3, 1, BotKind::Greedy}, {5, 2, BotKind::Random}},
        {"a duel beside a timed jelly level", {12, 3, BotKind::Greedy}, {6, 1, BotKind::Random}},
        {"one level, two seeds", {4, 1, BotKind::Greedy}, {4, 2, BotKind::Greedy}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayoutOptions optionsA, optionsB;
        optionsA.bot = c.a.bot;
        optionsB.bot = c.b.bot;
        optionsA.checkInvariants = optionsB.checkInvariants = true;
        Playout aloneA, aloneB;
        {
            auto a = Start(c.a);
            ASSERT_TRUE(a);
            aloneA = sim::PlayOut(*a, optionsA);
        }
        {
            auto b = Start(c.b);
            ASSERT_TRUE(b);
            aloneB = sim::PlayOut(*b, optionsB);
        }
        ASSERT_TRUE(aloneA.result.finished && aloneB.result.finished);

        auto a = Start(c.a);
        auto b = Start(c.b);
        ASSERT_TRUE(a && b);
        PlayoutStepper stepA(*a, optionsA), stepB(*b, optionsB);
        bool goingA = true, goingB = true;
        while (goingA || goingB) {
            if (goingA) goingA = stepA.Advance();
            if (goingB) goingB = stepB.Advance();
        }
        {
            SCOPED_TRACE("the first game");
            ExpectSamePlay(aloneA, stepA.Finish());
        }
        {
            SCOPED_TRACE("the second game");
            ExpectSamePlay(aloneB, stepB.Finish());
        }
    }
}

// A trial that stops once the board has settled reads the board a full calm second
// would: the smart bot makes every choice the same, so the whole game is the same.
class SettledTrials : public ::testing::TestWithParam<int> {};

TEST_P(SettledTrials, PlayTheGameOfFullCalmTrials) {
    constexpr uint64_t kSeeds = 1;
    for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Game g{GetParam(), seed, BotKind::Smart};
        PlayoutOptions full, settled;
        full.bot = settled.bot = BotKind::Smart;
        full.settledTrials = false;
        Playout before, after;
        {
            auto game = Start(g);
            ASSERT_TRUE(game);
            before = sim::PlayOut(*game, full);
        }
        auto game = Start(g);
        ASSERT_TRUE(game);
        after = sim::PlayOut(*game, settled);
        ASSERT_TRUE(before.result.finished) << before.result.error;
        ExpectSamePlay(before, after);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels1To12, SettledTrials, ::testing::Range(1, 13));

}  // namespace
