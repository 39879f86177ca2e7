// Duels in the simulator: the bot plays the player's side on the player's turns only,
// the opponent plays its own, a strength given on the command line replaces the
// level's, and a recorded duel plays back bit for bit.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "board/LevelProfile.h"
#include "engine/Runtime.h"
#include "session/SessionAssistant.h"
#include "session/SessionHooks.h"
#include "session/TedsHand.h"
#include "sim/HeadlessGame.h"
#include "sim/Replay.h"
#include "tests/sim/SimFixture.h"

namespace {

using simtest::Sim;
using simtest::WriteTemp;

// Three cells hold Jam A at the right end of the bottom row, and three hold Jam B at the left end
// of the second row from the top. The strength of 0.5 differs from every value the tests pass in,
// so a replaced strength can be told from the level's own.
const char* kDuel = R"({
  "target": "Duel", "limit": 8, "colorCount": 4, "ai_difficult": 0.5,
  "firstStarScore": 10, "secondStarScore": 500, "thirdStarScore": 2000,
  "rows": ["GGGGGG", "bbb...", "......", "......", "......", "...aaa"],
  "legend": {"G": {"generator": true, "chip": "SimpleChip"}, ".": {"chip": "SimpleChip"},
             "a": {"chip": "SimpleChip", "jam": "Jam A"},
             "b": {"chip": "SimpleChip", "jam": "Jam B"}}
})";

using simtest::ReadAll;

}  // namespace

TEST(DuelGame, TheBotWaitsForItsTurnAndOnlyItsSwapsAreMoves) {
    const std::string level = WriteTemp("duel.json", kDuel);
    sim::GameStartError error;
    // The last argument is the strength, which must win over the 0.5 written in the level file.
    auto game = sim::HeadlessGame::Start({0, level, 4}, &error, {}, 1.0f);
    ASSERT_TRUE(game) << error.message;
    ASSERT_EQ(game->RunUntilCalm(), sim::WaitResult::Calm);
    ASSERT_TRUE(LevelProfile::main);
    EXPECT_FLOAT_EQ(LevelProfile::main->ai_difficult, 1.0f) << "the strength of the setup";
    const auto moves = game->Moves();
    ASSERT_FALSE(moves.empty());
    ASSERT_TRUE(game->RequestSwap(moves.front().cells));
    bool opponentsTurn = false, handSeen = false, calmMeanwhile = false;
    // Calm alone must not end the loop, since it may hold before the opponent's turn has been
    // seen. The loop gives up after 1800 frames, 30 seconds at 60 frames a second, and the checks
    // below then fail instead of the test hanging.
    for (int i = 0; i < 60 * 30 && !(opponentsTurn && game->calm()); ++i) {
        game->Step();
        if (!SessionHooks::duelPlayerTurn) {
            opponentsTurn = true;
            // Sampled only while it is not the player's turn, so calm on the player's own turn
            // does not count. Both flags stay set once seen, because one frame is enough to decide
            // either question.
            calmMeanwhile = calmMeanwhile || game->calm();
            handSeen = handSeen || game->runtime().FindObjectOfType<TedsHand>() != nullptr;
        }
    }
    EXPECT_TRUE(opponentsTurn);
    EXPECT_TRUE(handSeen);
    EXPECT_FALSE(calmMeanwhile) << "the board is the opponent's during its turn";
    ASSERT_TRUE(game->calm());
    EXPECT_TRUE(SessionHooks::duelPlayerTurn);
    // Both sides' swaps raise this counter, 1 + 1 = 2, while movesUsed() below stays at the
    // player's single move.
    EXPECT_EQ(SessionAssistant::main->swapEvent, 2) << "the player's swap and the opponent's";
    EXPECT_EQ(game->movesUsed(), 1);
}

TEST(DuelGame, AStrengthOnTheCommandLineIsKeptInTheReplayAndPlaysBackBitForBit) {
    const std::string level = WriteTemp("duel.json", kDuel);
    std::vector<std::string> outputs;
    for (const char* difficulty : {"0", "1"}) {
        SCOPED_TRACE(difficulty);
        const std::string file = WriteTemp(std::string("duel-") + difficulty + ".replay", "");
        const auto played = Sim({"play", "--level-file", level, "--seed", "5", "--bot", "greedy",
                                 "--ai-difficulty", difficulty, "--record", file, "--json"});
        ASSERT_EQ(played.status, 0) << played.err;
        // Only the first line of the output is parsed as JSON; without a newline, find gives npos
        // and the whole output is taken.
        const auto run = nlohmann::json::parse(played.out.substr(0, played.out.find('\n')));
        EXPECT_LE(run["moves"], 8) << "the opponent's swaps are not the player's moves";
        outputs.push_back(played.out);
        std::string why;
        const auto replay = sim::ParseReplay(ReadAll(file), &why);
        ASSERT_TRUE(replay) << why;
        ASSERT_TRUE(replay->aiDifficulty);
        EXPECT_FLOAT_EQ(*replay->aiDifficulty, std::stof(difficulty));
        // No strength is passed here, so it has to come from the recorded file.
        const auto replayed = Sim({"replay", file});
        EXPECT_EQ(replayed.status, 0) << replayed.err;
    }
    // An ASSERT that fails in the loop leaves the test, so both entries exist here: index 0 for
    // strength 0 and index 1 for strength 1.
    EXPECT_NE(outputs[0], outputs[1]) << "the strength changes the opponent's play";
}
