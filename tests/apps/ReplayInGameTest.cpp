// A game the simulator played is the game the real game shows, and one played in the
// real game plays back in the simulator: a replay played by `match3 --replay`
// (headless, with a script that dumps the end) ends with the simulator's score, result
// and final board, and a game `match3 --record` kept ends in the simulator on its board. A win with
// its end bonus and level gift, a loss, a duel and a game with boosters each cover a way the two
// used to part.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/apps/RunProgram.h"

namespace {

using apptest::RunProgram;
using nlohmann::json;

struct SimGame {
    const char* what;
    std::vector<std::string> play;  // options of match3-sim play
};

TEST(ReplayInTheGame, TheRealGamePlaysTheSimulatorsGamesToTheSameEnd) {
    const SimGame games[] = {
        {"a win with its end bonus and gift", {"--level", "3", "--seed", "5", "--bot", "greedy"}},
        {"a timed level", {"--level", "6", "--seed", "2", "--bot", "random"}},
        {"a duel", {"--level", "12", "--seed", "3", "--bot", "greedy", "--ai-difficulty", "0.6"}},
        {"boosters on the shelf and at the start",
         {"--level", "8", "--seed", "4", "--bot", "random", "--boosters",
          "hammer=2,rocket=1,bombs=1"}},
    };
    bool sawLoss = false, sawWin = false;
    for (const SimGame& g : games) {
        SCOPED_TRACE(g.what);
        apptest::TempFolder folder(std::string("replay-") + g.play[1]);
        const std::string replay = (folder.path() / "game.replay").string();
        std::vector<std::string> args = {"play", "--runs", "1", "--json", "--record", replay};
        args.insert(args.end(), g.play.begin(), g.play.end());
        const apptest::Outcome sim = RunProgram(MATCH3_SIM, args);
        ASSERT_EQ(sim.status, 0) << sim.err;
        const json run = json::parse(sim.out.substr(0, sim.out.find('\n')));
        sawWin |= run["result"] == "won";
        sawLoss |= run["result"] == "lost";

        const std::string script = (folder.path() / "end.txt").string();
        const std::string dump = (folder.path() / "end.json").string();
        std::ofstream(script) << "dump " << dump << "\n";
        apptest::RunOptions longer;
        longer.timeout = std::chrono::seconds(120);
        const apptest::Outcome game =
            RunProgram(MATCH3_GAME,
                       {"--headless", "--data-dir", (folder.path() / "save").string(), "--replay",
                        replay, "--script", script},
                       longer);
        ASSERT_EQ(game.status, 0) << game.err;
        EXPECT_NE(game.out.find("the board is the recorded one"), std::string::npos) << game.out;
        const json end = json::parse(apptest::ReadAll(dump));
        EXPECT_EQ(end["session"]["score"], run["score"]);
        EXPECT_EQ(end["page"], run["result"] == "won" ? "YouWin" : "YouLose");
        if (run["result"] == "won") {
            EXPECT_EQ(end["session"]["stars"], run["stars"]);
        }
    }
    EXPECT_TRUE(sawWin && sawLoss) << "the games should hold a win and a loss";
}

// A game played in the real game with --record plays back in the simulator to the same
// board: the script's drags are a player's hand, at frames of their own.
TEST(ReplayInTheGame, AGameRecordedInTheRealGamePlaysTheSameInTheSimulator) {
    apptest::TempFolder folder("record");
    const std::string replay = (folder.path() / "mine.replay").string();
    const std::string script = (folder.path() / "play.txt").string();
    const std::string dump = (folder.path() / "end.json").string();
    // Swaps that match on level 14 with seed 5, the first ones the greedy bot makes.
    std::ofstream(script) << "drag 5,6:6,6\ndrag 4,6:5,6\nwait 0.7\ndrag 0,4:1,4\n"
                             "drag 6,7:6,8\nuntil-calm\nwait 2\ndump "
                          << dump << "\n";
    apptest::RunOptions longer;
    longer.timeout = std::chrono::seconds(120);
    const apptest::Outcome game =
        RunProgram(MATCH3_GAME,
                   {"--headless", "--data-dir", (folder.path() / "save").string(), "--level", "14",
                    "--seed", "5", "--record", replay, "--script", script},
                   longer);
    ASSERT_EQ(game.status, 0) << game.err;
    const std::string text = apptest::ReadAll(replay);
    EXPECT_NE(text.find("seed 5"), std::string::npos) << text;
    int swaps = 0;
    for (size_t at = text.find("\nswap "); at != std::string::npos;
         at = text.find("\nswap ", at + 1))
        ++swaps;
    EXPECT_EQ(swaps, 4) << text;
    const json end = json::parse(apptest::ReadAll(dump));
    EXPECT_EQ(end["session"]["movesLeft"], 21);

    const apptest::Outcome sim = RunProgram(MATCH3_SIM, {"replay", replay, "--json"});
    ASSERT_EQ(sim.status, 0) << sim.err << text;
    const json board = json::parse(sim.out.substr(0, sim.out.find('\n')));
    EXPECT_EQ(board["score"], end["session"]["score"]);
    EXPECT_EQ(board["movesCount"], 21);
}

// The simulator never pauses: a recording ends on the frame before the player paused,
// and plays back to that board.
TEST(ReplayInTheGame, ARecordingEndsWhereThePlayerPauses) {
    apptest::TempFolder folder("record-pause");
    const std::string replay = (folder.path() / "paused.replay").string();
    const std::string script = (folder.path() / "play.txt").string();
    std::ofstream(script) << "drag 5,6:6,6\ndrag 4,6:5,6\nkey Escape\nuntil-page Pause\n"
                             "tap Pause/Resume\nuntil-page Field\ndrag 0,4:1,4\nwait 2\n";
    const apptest::Outcome game = RunProgram(
        MATCH3_GAME, {"--headless", "--data-dir", (folder.path() / "save").string(), "--level",
                      "14", "--seed", "5", "--record", replay, "--script", script});
    ASSERT_EQ(game.status, 0) << game.err;
    EXPECT_NE(game.out.find("the recording ends at frame"), std::string::npos) << game.out;
    const std::string text = apptest::ReadAll(replay);
    EXPECT_EQ(text.find("0,4:1,4"), std::string::npos) << "the swap after the pause\n" << text;
    const apptest::Outcome sim = RunProgram(MATCH3_SIM, {"replay", replay, "--json"});
    EXPECT_EQ(sim.status, 0) << sim.err << text;
}

}  // namespace
