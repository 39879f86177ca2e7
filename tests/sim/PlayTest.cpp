// Bots playing whole levels: results, parallel runs, recorded games and the move list.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "sim/HeadlessGame.h"
#include "sim/Replay.h"
#include "tests/sim/SimFixture.h"

namespace {

using simtest::Sim;
using simtest::WriteTemp;

// A small level that plays out in a few seconds of game time.
const char* kSmallLevel = R"({
  "limit": 6, "colorCount": 4, "firstStarScore": 60, "secondStarScore": 120,
  "thirdStarScore": 2000,
  "rows": ["GGGGG", ".....", ".....", ".....", "....."],
  "legend": {"G": {"generator": true, "chip": "SimpleChip"}, ".": {"chip": "SimpleChip"}}
})";

// Parses each non-empty line as a JSON value of its own. A line that is not JSON throws, which
// fails the calling test.
std::vector<nlohmann::json> JsonLines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// The output is one line for each run, in order, and then the summary, so three runs give four
// lines.
TEST(PlayTest, EveryRunEndsAndTheSummaryCountsThem) {
    const std::string level = WriteTemp("small.json", kSmallLevel);
    const auto r = Sim({"play", "--level-file", level, "--runs", "3", "--seed", "10", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = JsonLines(r.out);
    ASSERT_EQ(lines.size(), 4u) << r.out;
    int won = 0;
    for (int i = 0; i < 3; ++i) {
        const auto& run = lines[i];
        EXPECT_EQ(run["run"], i + 1);
        // Each run takes the next seed after the one given: runs 1, 2 and 3 play seeds 10, 11 and
        // 12.
        EXPECT_EQ(run["seed"], 10 + i);
        ASSERT_TRUE(run["result"] == "won" || run["result"] == "lost") << run.dump();
        // The wins are counted here from the single runs, so that the summary is checked against
        // them and not against a fixed number.
        won += run["result"] == "won";
        EXPECT_GT(run["moves"], 0);
        EXPECT_LE(run["moves"], 6) << "more moves than the limit";
        EXPECT_GT(run["frames"], 0);
        // A win is worth at least one star; for a loss this only rules out a negative count.
        EXPECT_GE(run["stars"], run["result"] == "won" ? 1 : 0);
    }
    const auto& summary = lines[3]["summary"];
    EXPECT_EQ(summary["runs"], 3);
    EXPECT_EQ(summary["won"], won);
    EXPECT_TRUE(summary["score"].contains("p50"));
}

// The whole output is compared as text, so the lines must also come in run order, whichever worker
// ends first. Neither command names a seed, so both rely on the same default.
TEST(PlayTest, WorkerProcessesGiveTheSameGamesAsOneProcess) {
    const std::string level = WriteTemp("small.json", kSmallLevel);
    const auto one = Sim({"play", "--level-file", level, "--runs", "4", "--bot", "random"});
    const auto three =
        Sim({"play", "--level-file", level, "--runs", "4", "--bot", "random", "--jobs", "3"});
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(three.status, 0) << three.err;
    EXPECT_EQ(one.out, three.out);
}

// A recorded game replays to the same board bit for bit, and every recorded swap was
// asked for on a calm board.
TEST(PlayTest, ARecordedGameReplaysBitForBit) {
    const std::string level = WriteTemp("small.json", kSmallLevel);
    for (const char* bot : {"greedy", "random", "smart"}) {
        SCOPED_TRACE(bot);
        const std::string file = WriteTemp(std::string(bot) + ".replay", "");
        const auto played =
            Sim({"play", "--level-file", level, "--seed", "3", "--bot", bot, "--record", file});
        ASSERT_EQ(played.status, 0) << played.err;
        // The replay command compares its last board with the recorded digest and exits with 1 if
        // they differ, so status 0 is the proof of the same board.
        const auto replayed = Sim({"replay", file});
        EXPECT_EQ(replayed.status, 0) << replayed.err;

        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        const auto replay = sim::ParseReplay(text.str(), &error);
        ASSERT_TRUE(replay) << error;
        // Without a swap the loop below would check nothing and still pass.
        ASSERT_FALSE(replay->swaps.empty());
        sim::GameStartError startError;
        // The level number is 0 because the level comes from the file; the seed must be the 3
        // given to the play command, or the recorded frames would meet another board.
        auto game = sim::HeadlessGame::Start({0, level, 3}, &startError);
        ASSERT_TRUE(game) << startError.message;
        // The game only steps forward, so this relies on the swaps being in frame order. Calm is
        // checked before the request, since the swap itself sets the board moving, and each swap
        // has to be made for the later frames to show the recorded game.
        for (const auto& s : replay->swaps) {
            while (game->frame() < s.frame) game->Step();
            EXPECT_TRUE(game->calm()) << "swap at frame " << s.frame;
            game->RequestSwap(s.cells);
        }
    }
}

// Each listed move is tried in a dump of its own with the same level and seed, so every one meets
// the board it was listed for and not one changed by an earlier move.
TEST(PlayTest, MovesListsTheMoveSearchAndEveryMoveStands) {
    const std::string level = WriteTemp("small.json", kSmallLevel);
    const auto r = Sim({"moves", "--level-file", level, "--seed", "6", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto moves = nlohmann::json::parse(r.out)["moves"];
    ASSERT_FALSE(moves.empty());
    for (const auto& m : moves) {
        ASSERT_EQ(m["from"].size(), 2u);
        EXPECT_GT(m["potencial"], 0);
        // The swap option takes two cells as x,y:x,y, so a move from [1,1] to [1,2] becomes
        // 1,1:1,2.
        const std::string swap =
            std::to_string(int(m["from"][0])) + "," + std::to_string(int(m["from"][1])) + ":" +
            std::to_string(int(m["to"][0])) + "," + std::to_string(int(m["to"][1]));
        const auto d =
            Sim({"dump", "--level-file", level, "--seed", "6", "--swap", swap, "--json"});
        // The value is 1 when the swap stands and 0 when it plays back.
        EXPECT_EQ(nlohmann::json::parse(d.out)["swapEvent"], 1) << swap << " did not stand";
    }
}

// One move is all there is; it scores past the first star, but the jelly is under the
// only chip of the third colour, which no move can match: the level is lost.
const char* kLostAboveTheFirstStar = R"({
  "target": "Jelly", "limit": 1, "colorCount": 3, "firstStarScore": 10,
  "rows": ["aba", "bab", "kba"],
  "legend": {"a": {"chip": "SimpleChip", "color_id": 1},
             "b": {"chip": "SimpleChip", "color_id": 2},
             "k": {"chip": "SimpleChip", "color_id": 3, "jelly_level": 1}}
})";

// Two losses are tried, one on the small level made for it and one on a level of the game, so the
// rule does not hang on a single board.
TEST(PlayTest, ALostGameHasNoStarsWhateverItsScore) {
    const std::string level = WriteTemp("lost.json", kLostAboveTheFirstStar);
    const struct {
        std::vector<std::string> args;
    } cases[] = {{{"play", "--level-file", level, "--json"}},
                 {{"play", "--level", "20", "--seed", "1", "--json"}}};
    for (const auto& c : cases) {
        // The third argument is the level file or the level number, enough to tell the cases apart
        // in a failure.
        SCOPED_TRACE(c.args[2]);
        const auto r = Sim(c.args);
        ASSERT_EQ(r.status, 0) << r.err;
        // The line of the run comes first; with no output at all the access throws and the test
        // fails.
        const auto run = JsonLines(r.out).at(0);
        ASSERT_EQ(run["result"], "lost") << run;
        // The small level gives its first star at 10, so there the zero below comes from the loss
        // and not from a low score.
        EXPECT_GT(run["score"].get<int>(), 10);
        EXPECT_EQ(run["stars"], 0) << run;
    }
    // The plain text is put together apart from the JSON fields, so it is checked as well. No seed
    // is needed: the jelly cannot be cleared on any of them.
    const auto text = Sim({"play", "--level-file", level});
    EXPECT_NE(text.out.find("lost  score"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("  stars 0  "), std::string::npos) << text.out;
}

// The level takes its board down at the end; the replay shows it as it was last seen.
TEST(PlayTest, AReplayEndsOnTheLastBoardOfTheGame) {
    const std::string level = WriteTemp("lost.json", kLostAboveTheFirstStar);
    const std::string file = WriteTemp("lost.replay", "");
    ASSERT_EQ(Sim({"play", "--level-file", level, "--record", file}).status, 0);
    const auto json = Sim({"replay", file, "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const auto j = nlohmann::json::parse(json.out);
    EXPECT_EQ(j["page"], "YouLose");
    // All nine slots of the 3 by 3 board must still be there, which would fail if the board were
    // captured after it was taken down.
    EXPECT_EQ(j["slots"].size(), 9u);
    // The one jelly cell is what lost the game, so it is still counted as left.
    EXPECT_EQ(j["goal"]["left"], 1);
    const auto text = Sim({"replay", file});
    ASSERT_EQ(text.status, 0) << text.err;
    const std::string rows = simtest::Rows(text.out);
    // Each board row ends in a newline, so three of them mean three rows.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 3) << text.out;
    EXPECT_NE(rows.find("~1"), std::string::npos) << "the jelly still there: " << text.out;
    EXPECT_NE(text.out.find("goal Jelly  jelly on 1 of 1 cells left"), std::string::npos)
        << text.out;
}

}  // namespace
