// A duel in the real game, driven as a player drives it: the player's swap, the
// opponent's answer with its hand, and the player's turn again.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "tests/support/GameScript.h"

using game_test::GameScript;
using nlohmann::json;

TEST(DuelFlow, TheOpponentAnswersEachSwapAndTheTurnComesBack) {
    GameScript game;
    // On level 12 with seed 1 the swap (2,2)-(2,3) lines up three.
    const auto run = game.Play(R"(
        until-page Field
        dump start.json
        drag 2,2:2,3
        wait 0.4
        dump theirs.json
        drag 4,1:4,2
        wait 0.4
        dump second.json
    )",
                               {"--level", "12"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const json start = run.Dump("start.json");
    const json theirs = run.Dump("theirs.json");
    const json second = run.Dump("second.json");
    EXPECT_EQ(start["session"]["targets"]["mine"], 6);
    EXPECT_EQ(start["session"]["targets"]["rival"], 6);
    EXPECT_EQ(theirs["session"]["movesLeft"], 15);
    // The second drag waited for the opponent's move: its jam had spread by then, and
    // the session took the player's swap (it stood or played back; a refused one is
    // silent).
    EXPECT_GT(second["session"]["targets"]["rival"].get<int>(), 6);
    const json& sounds = second["sounds"];
    const bool taken = std::find(sounds.begin(), sounds.end(), "SwapSuccess") != sounds.end() ||
                       std::find(sounds.begin(), sounds.end(), "SwapFailed") != sounds.end();
    EXPECT_TRUE(taken) << sounds.dump();
    EXPECT_EQ(second["page"], "Field");
}
