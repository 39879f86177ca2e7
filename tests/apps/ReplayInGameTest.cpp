// A game the simulator played is the game the real game shows: its replay, played by
// `match3 --replay` (headless, with a script that dumps the end), ends with the
// simulator's score, result and final board. A win with its end bonus and level gift,
// a loss, a duel and a game with boosters each cover a way the two used to part.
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

}  // namespace
