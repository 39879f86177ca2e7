// Bots playing whole levels, one frame at a time: two games played side by side in one
// process, frame by frame, give each the result it gets when played alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/GameData.h"
#include "sim/BoardView.h"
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

// A board with nothing pending stands still until the calm second is over: the best move
// is played whenever the board is calm, and the board and the score seen at the first
// frame of each wait with nothing pending are those of the calm board that ends it.
TEST_P(SettledTrials, NothingPendingMeansTheCalmBoardStandsAsItIs) {
    auto game = Start({GetParam(), 1, BotKind::Greedy});
    ASSERT_TRUE(game);
    // The cells and the session's counters, not the clocks (time left, frame, game time).
    const auto board = [&game] {
        std::string t = sim::DigestText(game->Capture());
        t.erase(t.rfind("page "));
        const size_t time = t.find("  timeLeft "), stars = t.find("  stars ");
        if (time != std::string::npos && stars != std::string::npos) t.erase(time, stars - time);
        return t;
    };
    std::optional<std::string> seen;
    int score = 0, settled = 0;
    for (int frames = 0; frames < 60 * 600 && !game->IsOver(); ++frames) {
        if (game->calm()) {
            if (seen) {
                EXPECT_EQ(game->score(), score) << "frame " << game->frame();
                EXPECT_EQ(board(), *seen) << "frame " << game->frame();
                ++settled;
            }
            seen.reset();
            const auto moves = game->Moves();
            if (moves.empty()) break;
            const auto best = std::max_element(
                moves.begin(), moves.end(),
                [](const auto& a, const auto& b) { return a.potencial < b.potencial; });
            game->RequestSwap(best->cells);
        } else if (!seen && game->NothingPending()) {
            seen = board();
            score = game->score();
        }
        game->Step();
    }
    // Level 19 grows weeds after every move and level 12 is a duel: something is always
    // pending there, so the trials wait the full second.
    if (GetParam() != 19 && GetParam() != 12)
        EXPECT_GT(settled, 0) << "no wait ended with nothing pending";
    else
        EXPECT_EQ(settled, 0);
}

// The smart bot plays one trial for all the moves of a board whose moves play alike:
// there the session refuses every listed move and the board stays as it was, and
// elsewhere it takes the best one.
TEST_P(SettledTrials, MovesPlayAlikeOnlyWhereTheSessionRefusesEverySwap) {
    auto game = Start({GetParam(), 1, BotKind::Greedy});
    ASSERT_TRUE(game);
    int alike = 0, taken = 0;
    for (int frames = 0; frames < 60 * 600 && !game->IsOver(); ++frames) {
        const auto moves = game->calm() ? game->Moves() : std::vector<sim::Candidate>();
        if (!moves.empty() && game->MovesPlayAlike(moves)) {
            ++alike;
            const sim::CalmSignals before = game->Signals();
            for (const auto& m : moves) {
                ASSERT_TRUE(game->RequestSwap(m.cells));
                EXPECT_FALSE(game->Swapping()) << "frame " << game->frame();
            }
            EXPECT_TRUE(game->Signals() == before) << "frame " << game->frame();
        } else if (!moves.empty()) {
            const auto best = std::max_element(
                moves.begin(), moves.end(),
                [](const auto& a, const auto& b) { return a.potencial < b.potencial; });
            game->RequestSwap(best->cells);
            taken += game->Swapping();
        }
        game->Step();
    }
    EXPECT_GT(taken, 0);
    // The end of a play leaves calm boards that take no swap, but for the duel (level
    // 12), whose board is the player's only on the player's turns.
    if (GetParam() != 12) {
        EXPECT_GT(alike, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels1To12, SettledTrials, ::testing::Range(1, 13));
INSTANTIATE_TEST_SUITE_P(Weeds, SettledTrials, ::testing::Values(19));

// A game that jumps over the frames in which nothing but the clocks would change is the
// game played frame by frame: at every frame it stops at (where something was due),
// the board, the session's counters and the clocks are those of the same frame there.
class IdleFrames : public ::testing::TestWithParam<int> {};

TEST_P(IdleFrames, JumpedGamesAreTheGamesPlayedFrameByFrame) {
    const Game g{GetParam(), 1, BotKind::Greedy};
    const auto state = [](HeadlessGame& game) {
        char clocks[96];
        std::snprintf(clocks, sizeof clocks, "frame %llu time %.17g play %.17g\n",
                      static_cast<unsigned long long>(game.frame()), game.gameTime(),
                      game.playSeconds());
        return clocks + sim::DigestText(game.Capture());
    };
    PlayoutOptions everyFrame, jumping;
    everyFrame.skipIdleFrames = false;
    std::vector<std::string> frames;  // the state after each frame, by frame number
    Playout stepped;
    {
        auto game = Start(g);
        ASSERT_TRUE(game);
        PlayoutStepper stepper(*game, everyFrame);
        do {
            frames.resize(game->frame() + 1);
            frames[game->frame()] = state(*game);
        } while (stepper.Advance());
        stepped = stepper.Finish();
    }
    ASSERT_TRUE(stepped.result.finished) << stepped.result.error;
    auto game = Start(g);
    ASSERT_TRUE(game);
    PlayoutStepper stepper(*game, jumping);
    uint64_t jumped = 0, last = game->frame();
    do {
        const uint64_t frame = game->frame();
        jumped += frame - last > 1 ? frame - last - 1 : 0;
        last = frame;
        ASSERT_LT(frame, frames.size());
        ASSERT_EQ(state(*game), frames[frame]);
    } while (stepper.Advance());
    ExpectSamePlay(stepped, stepper.Finish());
    // Level 2's greedy game of seed 1 (plain jelly on a full board) leaves no idle frame
    // to jump: there it is enough that the game is the same.
    if (GetParam() != 2) {
        EXPECT_GT(jumped, 0u) << "no frame was jumped over";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels1To12, IdleFrames, ::testing::Range(1, 13));

}  // namespace
