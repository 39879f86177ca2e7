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
    EXPECT_EQ(theirs["session"]["movesLeft"], start["session"]["movesLeft"].get<int>() - 1);
    // The second drag waited for the opponent's move: the opponent's swap sounds first,
    // then the session takes the player's (it stood or played back; a swap refused
    // during the opponent's turn is silent). The opponent's jam never shrinks.
    EXPECT_GE(second["session"]["targets"]["rival"].get<int>(), 6);
    const json& sounds = second["sounds"];
    const auto swaps = std::count_if(sounds.begin(), sounds.end(), [](const json& s) {
        return s == "SwapSuccess" || s == "SwapFailed";
    });
    EXPECT_GE(swaps, 2) << sounds.dump();
    EXPECT_EQ(second["page"], "Field");
}
