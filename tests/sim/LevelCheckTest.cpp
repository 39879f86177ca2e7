// The soundness check of levels: what it refuses and what it lets through, on small
// levels made to show one fault each, and on the game's own levels.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "board/GameData.h"
#include "engine/Log.h"
#include "engine/Sanitizers.h"
#include "sim/Jobs.h"
#include "sim/LevelCheck.h"
#include "tests/sim/SimFixture.h"

namespace {

using simtest::ReadAll;
using simtest::Sim;
using simtest::WriteTemp;

// Columns 0 and 1 end on a wall; the cell under column 0 starts empty. No chip can
// fall in (the wall) or slide in (the same wall closes both sides of its corners).
const char* kCellUnderAWall = R"({
  "limit": 8, "colorCount": 4,
  "rows": ["GGGGG", ".....", ".....", "e....", "....."],
  "legend": {"G": {"generator": true, "chip": "SimpleChip"}, ".": {"chip": "SimpleChip"},
             "e": {}},
  "wall_horizontal": [[0, 2], [1, 2]]
})";

// The same empty cell with the wall over column 0 alone: chips slide in past its end.
const char* kCellBesideAShortWall = R"({
  "limit": 8, "colorCount": 4,
  "rows": ["GGGGG", ".....", ".....", "e....", "....."],
  "legend": {"G": {"generator": true, "chip": "SimpleChip"}, ".": {"chip": "SimpleChip"},
             "e": {}},
  "wall_horizontal": [[0, 2]]
})";

// An empty cell shut in by blocks fills once a block breaks: it waits, it is not lost.
const char* kCellInsideBlocks = R"({
  "target": "Block", "limit": 8, "colorCount": 4,
  "rows": ["GGGGG", ".....", ".bbb.", ".beb.", ".bbb.", "....."],
  "legend": {"G": {"generator": true, "chip": "SimpleChip"}, ".": {"chip": "SimpleChip"},
             "b": {"block_type": "Block", "block_level": 0}, "e": {}}
})";

// Sugar from both halves of a board split by a wall, with the only exit on the right.
const char* kExitOnTheOtherSide = R"({
  "target": "SugarDrop", "targetSugarDropsCount": 2, "limit": 8, "colorCount": 4,
  "rows": ["GGGGGG", "......", "......", "......", "...xxx"],
  "legend": {"G": {"generator": true, "chip": "SimpleChip"}, ".": {"chip": "SimpleChip"},
             "x": {"chip": "SimpleChip", "tags": ["SugarDrop"]}},
  "wall_vertical": [[3, 0], [3, 1], [3, 2], [3, 3], [3, 4]]
})";

// The same board with an exit under each half.
const char* kExitUnderEachHalf = R"({
  "target": "SugarDrop", "targetSugarDropsCount": 2, "limit": 8, "colorCount": 4,
  "rows": ["GGGGGG", "......", "......", "......", "xxxxxx"],
  "legend": {"G": {"generator": true, "chip": "SimpleChip"}, ".": {"chip": "SimpleChip"},
             "x": {"chip": "SimpleChip", "tags": ["SugarDrop"]}},
  "wall_vertical": [[3, 0], [3, 1], [3, 2], [3, 3], [3, 4]]
})";

// Fixed colours, generators included, with no swap that matches.
const char* kNoMoveAtTheStart = R"({
  "limit": 8, "colorCount": 3,
  "rows": ["ABC", "bca", "cab", "abc"],
  "legend": {"A": {"generator": true, "chip": "SimpleChip", "color_id": 1},
             "B": {"generator": true, "chip": "SimpleChip", "color_id": 2},
             "C": {"generator": true, "chip": "SimpleChip", "color_id": 3},
             "a": {"chip": "SimpleChip", "color_id": 1}, "b": {"chip": "SimpleChip", "color_id": 2},
             "c": {"chip": "SimpleChip", "color_id": 3}}
})";

std::string Hostile(const char* name) {
    return std::string(MATCH3_SOURCE_DIR "/tests/hostile-levels/") + name;
}

std::string Joined(const std::vector<std::string>& faults) {
    std::string text;
    for (const auto& f : faults) text += f + "\n";
    return text;
}

TEST(LevelCheck, NamesTheFaultOfEachUnsoundLevelAndPassesItsMendedTwin) {
    struct Case {
        const char* what;
        const char* level;  // a literal, or a file of tests/hostile-levels when `file`
        bool file;
        const char* fault;  // "" when the level is sound
    };
    const Case cases[] = {
        {"a cell under a wall", kCellUnderAWall, false,
         "the cell 0,1 can hold a chip but stays empty"},
        {"a cell beside a short wall", kCellBesideAShortWall, false, ""},
        {"a cell inside blocks", kCellInsideBlocks, false, ""},
        {"an exit on the other side", kExitOnTheOtherSide, false,
         "a drop made by the generator at 0,4 can reach no exit"},
        {"an exit under each half", kExitUnderEachHalf, false, ""},
        {"drops without an exit", "drops-without-an-exit.json", true,
         "without an exit that can hold a drop"},
        {"no move at the start", kNoMoveAtTheStart, false, "the board as built has no move"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::GameSetup setup;
        setup.levelFile = c.file ? Hostile(c.level) : WriteTemp("level.json", c.level);
        const std::string faults = Joined(sim::CheckLevel(setup));
        if (*c.fault)
            EXPECT_NE(faults.find(c.fault), std::string::npos) << faults;
        else
            EXPECT_EQ(faults, "");
    }
}

TEST(LevelCheck, TheCommandNamesTheLevelAndFailsOnAFault) {
    const std::string bad = WriteTemp("bad.json", kCellUnderAWall);
    const auto r = Sim({"check", "--level-file", bad});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find(bad + ": the cell 0,1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("0 of 1 levels sound"), std::string::npos) << r.out;

    const auto ok = Sim({"check", "--level-file", WriteTemp("ok.json", kCellBesideAShortWall)});
    EXPECT_EQ(ok.status, 0) << ok.out << ok.err;
}

#ifdef MATCH3_ASAN
// The levels the sanitizer build checks, where a game runs some twenty times slower and
// what the sanitizers add is found in the code a level reaches: the levels made by hand,
// every eighth generated one, and the first generated level of any goal, limit kind,
// shape or feature those miss.
std::vector<int> SanitizerSample() {
    const auto plan = nlohmann::json::parse(ReadAll(MATCH3_SOURCE_DIR "/data/levels/plan.json"));
    auto traits = [](const nlohmann::json& row) {
        std::set<std::string> t = {"goal " + row.value("goal", std::string()),
                                   "limit " + row.value("limitKind", std::string()),
                                   "shape " + row.value("shape", std::string())};
        for (const auto& f : row.value("features", nlohmann::json::array()))
            t.insert("feature " + f.get<std::string>());
        return t;
    };
    std::vector<int> levels;
    std::set<std::string> covered;
    for (const auto& row : plan.at("levels")) {
        const int n = row.at("level").get<int>();
        if (row.value("hand", false)) {
            levels.push_back(n);
        } else if (n % 8 == 0) {
            levels.push_back(n);
            for (const auto& t : traits(row)) covered.insert(t);
        }
    }
    for (const auto& row : plan.at("levels")) {
        if (row.value("hand", false)) continue;
        bool adds = false;
        for (const auto& t : traits(row)) adds = covered.insert(t).second || adds;
        if (adds) levels.push_back(row.at("level").get<int>());
    }
    return levels;
}
#endif

// Every level the game ships is sound, and a greedy bot's game of each ends in a win
// or a loss within its limit (under the sanitizers, the sample above).
TEST(LevelCheck, EveryLevelOfTheGameIsSound) {
#ifdef MATCH3_ASAN
    GameData::SetDirectory(MATCH3_SOURCE_DIR "/data/");
    const std::vector<int> levels = SanitizerSample();
    ASSERT_FALSE(levels.empty());
    const sim::JobsResult jobs = sim::RunTasks(static_cast<int>(levels.size()), 4, [&](int i) {
        engine::Log::SetStderrLevel(engine::LogLevel::Error);
        return Joined(sim::CheckLevel(sim::GameSetup{levels[static_cast<size_t>(i)], "", 1}));
    });
    ASSERT_TRUE(jobs.ok()) << jobs.error;
    for (size_t i = 0; i < levels.size(); ++i)
        EXPECT_EQ(jobs.outputs[i], "") << "level " << levels[i];
#else
    const auto r = Sim({"check", "--jobs", "4"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
#endif
}

}  // namespace
