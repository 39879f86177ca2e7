#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "board/GameData.h"
#include "board/Level.h"
#include "sim/HeadlessGame.h"
#include "tests/sim/SimFixture.h"

namespace {

using simtest::Rows;
using simtest::Sim;
using simtest::WriteTemp;

// Two rows: a chip of logical colour 1, one of colour 2 on two layers of jelly, a
// block waiting for three hits; a hole, a stone and colour 1 again.
const char* kTinyLevel = R"({
  "target": "Jelly", "limit": 5, "colorCount": 3,
  "rows": ["ajb", "_sa"],
  "legend": {
    "a": {"chip": "SimpleChip", "color_id": 1},
    "j": {"chip": "SimpleChip", "color_id": 2, "jelly_level": 2},
    "b": {"block_type": "Block", "block_level": 2},
    "s": {"chip": "Stone"},
    "_": null
  }
})";

TEST(DumpTest, TinyLevelLiteralAsText) {
    const std::string file = WriteTemp("tiny.json", kTinyLevel);
    const auto r = Sim({"dump", "--level-file", file, "--seed", "3"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string rows = Rows(r.out);
    // Colour letters come from the play's colour mask; the two colour-1 chips agree.
    const std::string one(1, rows[0]), two(1, rows[4]);
    EXPECT_NE(one, two);
    EXPECT_NE(std::string("RGBYPO").find(one), std::string::npos);
    EXPECT_EQ(rows, one + "   " + two + "~2 _#2\n.   @   " + one + "\n");
    EXPECT_NE(r.out.find("movesCount 5"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("isPlaying true"), std::string::npos);
}

TEST(DumpTest, TinyLevelLiteralAsJson) {
    const std::string file = WriteTemp("tiny.json", kTinyLevel);
    const auto r = Sim({"dump", "--level-file", file, "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["width"], 3);
    EXPECT_EQ(j["height"], 2);
    EXPECT_EQ(j["movesCount"], 5);
    EXPECT_EQ(j["isPlaying"], true);
    ASSERT_EQ(j["slots"].size(), 5u) << "the hole is not a slot";
    for (const auto& s : j["slots"]) {
        if (s["x"] == 1 && s["y"] == 1) {
            EXPECT_EQ(s["jelly"], 2);
            EXPECT_EQ(s["chip"]["kind"], "SimpleChip");
        }
        if (s["x"] == 2 && s["y"] == 1) {
            EXPECT_TRUE(s["chip"].is_null());
            EXPECT_EQ(s["block"]["type"], "Block");
            EXPECT_EQ(s["block"]["level"], 2);
        }
        if (s["x"] == 1 && s["y"] == 0) {
            EXPECT_EQ(s["chip"]["kind"], "Stone");
        }
        EXPECT_EQ(s["gravity"], "Bottom");
    }
}

TEST(DumpTest, ABadLevelFileExitsWithTwoAndTheLoadersError) {
    const std::string file = WriteTemp("bad.json", R"({"rows": ["ab"], "legend": {"a": {}}})");
    const auto r = Sim({"dump", "--level-file", file});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("bad.json"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("'b' is not in the legend"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());

    const auto missing = Sim({"dump", "--level-file", ::testing::TempDir() + "nowhere.json"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("nowhere.json"), std::string::npos);

    const auto unknown = Sim({"moves", "--level", "9999"});
    EXPECT_NE(unknown.status, 0);
}

// What a designer or a script may get wrong, or a file made to hurt: each ends the
// command with status 2 and a message saying what is wrong, before any game runs long.
TEST(DumpTest, BadFilesAndCellsExitWithTwoAndSayWhy) {
    const std::string tiny = WriteTemp("tiny.json", kTinyLevel);
    const std::string folder = WriteTemp("folder.json", "") + ".d";
    std::filesystem::create_directories(folder);
    const std::string pipe = WriteTemp("pipe.json", "") + ".fifo";
    std::filesystem::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string huge = WriteTemp("huge.json", R"({"rows": ["."], "limit": 1e400})");
    const std::string width = WriteTemp("width.json", R"({"rows": ["..."], "width": "3"})");
    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"dump", "--level-file", folder}, folder + ": is a folder, not a file"},
        {{"dump", "--level-file", "/dev/zero"}, "/dev/zero: is not a regular file"},
        {{"dump", "--level-file", pipe}, pipe + ": is not a regular file"},
        {{"dump", "--level-file", huge}, "holds a number too large to read at line 1, column"},
        {{"dump", "--level-file", width}, "width must be a whole number"},
        {{"dump", "--level-file", tiny, "--swap", "2,1:3,1"},
         "swap 2,1:3,1 names the cell 3,1, which is off the board or a hole (the board is 3 x 2)"},
        {{"dump", "--level-file", tiny, "--swap", "1,0:0,0"}, "names the cell 0,0, which is off"},
        {{"dump", "--level", "9999"}, "there is no level 9999; the levels are 1 to "},
        {{"dump", "--level", "99999"}, "--level needs a level number from 1 to 9999"},
        {{"dump", "--level", "1", "--data-dir", folder}, "is not a game data folder"},
    };
    for (const auto& c : cases) {
        const auto r = Sim(c.args);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    std::filesystem::remove_all(folder);
    std::filesystem::remove(pipe);
}

// --data-dir names the folder the levels and tables come from.
TEST(DumpTest, DataDirReadsTheLevelsOfThatFolder) {
    const std::filesystem::path dir = WriteTemp("data", "") + ".d";
    std::filesystem::remove(dir.string().substr(0, dir.string().size() - 2));
    std::filesystem::create_directories(dir / "levels");
    std::filesystem::copy(MATCH3_SOURCE_DIR "/data/tables", dir / "tables");
    std::ofstream(dir / "levels" / "001.json") << kTinyLevel;
    const auto r = Sim({"dump", "--level", "1", "--data-dir", dir.string(), "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["width"], 3);
    EXPECT_EQ(j["height"], 2);
    EXPECT_EQ(j["movesCount"], 5);
    std::filesystem::remove_all(dir);
}

TEST(DumpTest, SameSeedSameBoardOtherSeedOtherBoard) {
    const auto a = Sim({"dump", "--level", "1", "--seed", "11"});
    const auto b = Sim({"dump", "--level", "1", "--seed", "11"});
    const auto c = Sim({"dump", "--level", "1", "--seed", "12"});
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(Rows(a.out), Rows(c.out));
}

// The game keeps statics; a game must not depend on what ran before it in the process.
TEST(DumpTest, AGameDoesNotDependOnTheGamesBeforeIt) {
    const std::vector<std::string> midFall = {"dump", "--level",  "4",   "--seed",
                                              "21",   "--frames", "150", "--json"};
    const auto first = Sim(midFall);
    ASSERT_EQ(first.status, 0) << first.err;
    for (const char* level : {"2", "6", "9"}) Sim({"dump", "--level", level, "--seed", "8"});
    EXPECT_EQ(Sim(midFall).out, first.out);
}

// Every cell starts empty under a row of generators: the board is calm only once the
// chips have fallen and nothing has landed for a second.
TEST(DumpTest, CalmWaitsForTheFallsToEnd) {
    GameData::SetDirectory(MATCH3_SOURCE_DIR "/data/");
    const std::string file = WriteTemp("falls.json", R"({
      "limit": 5, "colorCount": 4,
      "rows": ["GGGG", "eeee", "eeee", "eeee", "eeee", "eeee"],
      "legend": {"G": {"generator": true}, "e": {}}
    })");
    sim::GameStartError error;
    auto game = sim::HeadlessGame::Start({0, file, 5}, &error);
    ASSERT_TRUE(game) << error.message;
    uint64_t lastLanding = 0;
    int lastMovement = -1;
    bool landed = false;
    while (!game->calm() && game->gameTime() < 60) {
        game->Step();
        const auto s = game->Signals();
        if (s.lastMovementId != lastMovement) {
            lastMovement = s.lastMovementId;
            lastLanding = game->frame();
            landed = true;
        }
    }
    ASSERT_TRUE(game->calm());
    EXPECT_TRUE(landed);
    EXPECT_GE(game->frame() - lastLanding, 60u) << "calm came less than a second after a landing";
    const sim::BoardView calm = game->Capture();
    for (const auto& c : calm.cells) EXPECT_FALSE(c.chip.empty()) << c.x << "," << c.y;
    const sim::CalmSignals atCalm = game->Signals();
    game->StepFrames(300);
    EXPECT_EQ(Rows(sim::FormatBoardText(game->Capture(), false)),
              Rows(sim::FormatBoardText(calm, false)));
    EXPECT_EQ(game->Signals(), atCalm) << "something happened on a calm board";
}

// The bottom cell sends its chip back to the top: it falls for ever.
// A chip taken from a loop through a teleport that no generator feeds leaves a gap
// that goes round for ever: the board would never settle and the level never end, so
// the level is refused before a game starts.
TEST(DumpTest, ALevelWhoseBoardCouldNeverSettleIsRefused) {
    const std::string level = WriteTemp("loop.json", R"({
      "limit": 5, "colorCount": 3, "rows": ["a", "e", "t"],
      "legend": {"a": {"chip": "SimpleChip"}, "e": {}, "t": {"teleport": [0, 2]}}
    })");
    const auto r = Sim({"dump", "--level-file", level, "--json"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("slots[2] at (0, 0).teleport closes a loop no generator feeds"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(r.out.empty());
}

TEST(DumpTest, FramesRunsExactlyThatManyFrames) {
    const auto none = Sim({"dump", "--level", "1", "--frames", "0", "--json"});
    const auto r = Sim({"dump", "--level", "1", "--frames", "7", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const int start = nlohmann::json::parse(none.out)["frame"];
    EXPECT_EQ(nlohmann::json::parse(r.out)["frame"], start + 7);
}

// Fixed colours, no generator:
//   a b a      jelly under the top middle chip and the bottom left one; a wall on the
//   b a b      left of the bottom right cell and one under the middle row's left cell.
//   a b a
// Swapping the centre up bursts the top row (and its jelly) and the middle row.
std::string WalledJelly(const std::string& limit) {
    return R"({
  "target": "Jelly", )" +
           limit + R"(, "colorCount": 3,
  "rows": ["aja", "bab", "kba"],
  "legend": {"a": {"chip": "SimpleChip", "color_id": 1},
             "b": {"chip": "SimpleChip", "color_id": 2},
             "j": {"chip": "SimpleChip", "color_id": 2, "jelly_level": 1},
             "k": {"chip": "SimpleChip", "color_id": 1, "jelly_level": 1}},
  "wall_vertical": [[2, 0]], "wall_horizontal": [[0, 1]]
})";
}

const nlohmann::json* SlotAt(const nlohmann::json& dump, int x, int y) {
    for (const auto& s : dump["slots"])
        if (s["x"] == x && s["y"] == y) return &s;
    return nullptr;
}

TEST(DumpTest, WallsAndWhatIsLeftOfTheGoalShowBeforeAndAfterASwap) {
    const std::string level = WriteTemp("walled.json", WalledJelly(R"("limit": 5)"));
    const auto start = Sim({"dump", "--level-file", level});
    ASSERT_EQ(start.status, 0) << start.err;
    EXPECT_NE(start.out.find("\ngoal Jelly  jelly on 2 of 2 cells left\n"), std::string::npos)
        << start.out;
    EXPECT_NE(start.out.find("\nwalls  left of 2,0  below 0,1\n"), std::string::npos) << start.out;

    const auto after = Sim({"dump", "--level-file", level, "--swap", "1,1:1,2", "--json"});
    ASSERT_EQ(after.status, 0) << after.err;
    const auto j = nlohmann::json::parse(after.out);
    EXPECT_EQ(j["goal"]["kind"], "Jelly");
    EXPECT_EQ(j["goal"]["left"], 1);
    EXPECT_EQ(j["goal"]["total"], 2);
    // Each wall shows on both cells it stands between.
    const struct {
        int x, y;
        std::vector<std::string> walls;
    } cells[] = {{2, 0, {"Left"}}, {1, 0, {"Right"}}, {0, 1, {"Bottom"}},
                 {0, 0, {"Top"}},  {1, 1, {}},        {2, 2, {}}};
    for (const auto& c : cells) {
        const nlohmann::json* s = SlotAt(j, c.x, c.y);
        ASSERT_NE(s, nullptr) << c.x << "," << c.y;
        EXPECT_EQ((*s)["walls"].get<std::vector<std::string>>(), c.walls) << c.x << "," << c.y;
    }
}

TEST(DumpTest, ADropLevelCountsTheDropsBroughtDown) {
    const auto r = Sim({"dump", "--level", "5", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto goal = nlohmann::json::parse(r.out)["goal"];
    EXPECT_EQ(goal["kind"], "SugarDrop");
    EXPECT_EQ(goal["dropsDown"], 0);
    EXPECT_EQ(goal["total"], 4);
    EXPECT_EQ(goal["left"], 4);
}

// A level reports only its own limit: moves or seconds.
TEST(DumpTest, OnlyTheLevelsOwnLimitIsReported) {
    const struct {
        const char* limit;
        const char* shown;
        const char* hidden;
    } cases[] = {{R"("limit": 5)", "movesCount", "timeLeft"},
                 {R"("limitation": "Time", "limit": 40)", "timeLeft", "movesCount"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        const std::string level = WriteTemp("limit.json", WalledJelly(c.limit));
        const auto text = Sim({"dump", "--level-file", level});
        ASSERT_EQ(text.status, 0) << text.err;
        EXPECT_NE(text.out.find(std::string("  ") + c.shown + " "), std::string::npos) << text.out;
        EXPECT_EQ(text.out.find(c.hidden), std::string::npos) << text.out;
        const auto j = nlohmann::json::parse(Sim({"dump", "--level-file", level, "--json"}).out);
        EXPECT_TRUE(j[c.shown].is_number()) << j[c.shown];
        EXPECT_TRUE(j.contains(c.hidden));
        EXPECT_TRUE(j[c.hidden].is_null()) << j[c.hidden];
    }
}

}  // namespace

namespace {

// soak --levels plays the level files of a folder; one that does not load stops it
// before any game starts.
TEST(SoakTest, LevelsOfAFolderAreSoakedAndABrokenOneStopsTheSoak) {
    const std::filesystem::path dir = WriteTemp("soak", "") + ".d";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "tiny.json") << kTinyLevel;
    const auto good = Sim({"soak", "--minutes", "0.02", "--levels", dir.string()});
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_NE(good.out.find("every invariant held"), std::string::npos) << good.out;

    std::ofstream(dir / "broken.json") << R"({"rows": ["..."], "limit": 0})";
    const auto broken = Sim({"soak", "--minutes", "0.02", "--levels", dir.string()});
    EXPECT_EQ(broken.status, 2);
    EXPECT_NE(broken.err.find("broken.json: limit 0 is outside 1..999"), std::string::npos)
        << broken.err;
    std::filesystem::remove_all(dir);
}

}  // namespace
