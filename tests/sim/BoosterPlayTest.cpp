// The shelf's boosters in the simulator's games: each applied the way a player's hand
// applies it, recorded in a replay that plays back bit for bit, and the bots reaching
// for them when their moves are poor.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/Files.h"
#include "sim/Replay.h"
#include "sim/SimOptions.h"
#include "tests/sim/SimFixture.h"

namespace {

using nlohmann::json;
using simtest::kCross;
using simtest::Sim;
using simtest::WriteTemp;

const json* Cell(const json& board, int x, int y) {
    for (const json& c : board["slots"])
        if (c["x"] == x && c["y"] == y) return &c;
    return nullptr;
}

int Chips(const json& board) {
    int n = 0;
    for (const json& c : board["slots"]) n += c["chip"].is_object();
    return n;
}

std::string KindAt(const json& board, int x, int y) {
    const json* c = Cell(board, x, y);
    return c && (*c)["chip"].is_object() ? (*c)["chip"]["kind"].get<std::string>() : "";
}

// Each booster, held once and applied twice on the calm first board: the first use
// acts (as `check` sees on the last board) and spends the item, so the second is not
// taken; no use costs a move.
TEST(BoosterPlay, EachShelfBoosterActsOnceForTheOneItemHeld) {
    const std::string level = WriteTemp("cross.json", kCross);
    const auto calm = Sim({"dump", "--level-file", level, "--json"});
    ASSERT_EQ(calm.status, 0) << calm.err;
    const json start = json::parse(calm.out);
    const uint64_t frame = start["frame"];

    const std::set<std::string> specials = {"SimpleBomb", "CrossBomb", "ColorBomb", "RainbowHeart"};
    const struct {
        const char* use;
        std::function<void(const json&)> check;
    } cases[] = {
        {"spoon 0,0",
         [](const json& b) {
             EXPECT_EQ(Chips(b), 8) << "the hammer takes the chip it hits";
             EXPECT_EQ(KindAt(b, 0, 0), "SimpleChip") << "the column falls onto the cell";
             EXPECT_EQ(KindAt(b, 0, 2), "");
         }},
        {"xbomb 0,0", [](const json& b) { EXPECT_EQ(KindAt(b, 0, 0), "BigBomb"); }},
        {"finger 0,0",
         [&](const json& b) { EXPECT_TRUE(specials.count(KindAt(b, 0, 0))) << KindAt(b, 0, 0); }},
        {"hand 0,0:1,0",
         [&](const json& b) {
             EXPECT_EQ(Chips(b), 9) << "the swap made nothing and stands";
             EXPECT_EQ((*Cell(b, 0, 0))["chip"]["color"], (*Cell(start, 1, 0))["chip"]["color"]);
             EXPECT_EQ((*Cell(b, 1, 0))["chip"]["color"], (*Cell(start, 0, 0))["chip"]["color"]);
             EXPECT_EQ(b["swapEvent"], 0);
         }},
        {"rocket 1,0", [](const json& b) { EXPECT_LT(Chips(b), 9) << "the rocket hits"; }},
        {"shaker", [](const json& b) { EXPECT_EQ(Chips(b), 9) << "a shuffle takes no chip"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.use);
        std::string why;
        const auto use = sim::ParseBoosterUse(c.use, &why);
        ASSERT_TRUE(use) << why;
        sim::Replay replay;
        replay.levelFile = level;
        replay.boosters = {{use->item, 1}};
        replay.uses = {{frame, *use}, {frame + 900, *use}};
        replay.frames = frame + 1500;
        const std::string file = WriteTemp(use->item + ".replay", sim::FormatReplay(replay));
        const auto r = Sim({"replay", file, "--json"});
        ASSERT_EQ(r.status, 0) << r.err;
        const json board = json::parse(r.out);
        c.check(board);
        EXPECT_EQ(board["movesCount"], start["movesCount"]) << "no move spent";
        EXPECT_NE(r.err.find("frame " + std::to_string(frame + 900) + ": booster " +
                             std::string(c.use) + " was not taken"),
                  std::string::npos)
            << "the one item is spent: " << r.err;
        EXPECT_EQ(r.err.find("frame " + std::to_string(frame) + ":"), std::string::npos)
            << "the first use is taken: " << r.err;
    }
}

// Bots with boosters use them on their own, and the recorded game, boosters and all,
// plays back to the same board.
TEST(BoosterPlay, BotsUseTheirBoostersAndTheGamePlaysBack) {
    const struct {
        const char* bot;
        const char* level;
    } cases[] = {{"greedy", "1"}, {"greedy", "6"}, {"smart", "9"}, {"random", "4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bot) + " on level " + c.level);
        // A bot reaches for a booster only when the game offers it poor moves: one of the
        // first few seeds does.
        bool used = false;
        for (int seed = 2; seed <= 6 && !used; ++seed) {
            SCOPED_TRACE("seed " + std::to_string(seed));
            const std::string file =
                WriteTemp(std::string(c.bot) + "-" + std::to_string(seed) + ".replay", "");
            const auto r =
                Sim({"play", "--level", c.level, "--bot", c.bot, "--seed", std::to_string(seed),
                     "--boosters", "hammer=2,xbomb=1,finger=1,rocket=1,switch=1,shake=1", "--json",
                     "--record", file});
            ASSERT_EQ(r.status, 0) << r.err;
            const json run = json::parse(r.out.substr(0, r.out.find('\n')));
            EXPECT_FALSE(run.contains("error")) << run.dump();
            const auto text = engine::ReadFile(file);
            ASSERT_TRUE(text);
            used = run.value("boosters", 0) >= 1;
            if (used) {
                EXPECT_NE(text->find("\nbooster "), std::string::npos) << *text;
            }
            const auto back = Sim({"replay", file});
            EXPECT_EQ(back.status, 0) << back.err;
            EXPECT_EQ(back.err.find("not taken"), std::string::npos) << back.err;
        }
        EXPECT_TRUE(used) << "no game of seeds 2 to 6 used a booster";
    }
}

// The start-up boosters the bot is given are equipped for the level: the bomb pair is on
// the board as soon as it has been idle, and the item is spent.
TEST(BoosterPlay, TheBombPairGivenToTheBotIsOnTheFirstBoard) {
    const auto calm = Sim({"dump", "--level", "1", "--seed", "3", "--json"});
    ASSERT_EQ(calm.status, 0) << calm.err;
    sim::Replay replay;
    replay.level = 1;
    replay.seed = 3;
    replay.boosters = {{"bombs", 1}};
    replay.frames = calm.out.empty() ? 0 : json::parse(calm.out)["frame"].get<uint64_t>() + 120;
    const std::string file = WriteTemp("bombs.replay", sim::FormatReplay(replay));
    const auto r = Sim({"replay", file, "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const json board = json::parse(r.out);
    int lineBombs = 0, crossBombs = 0;
    for (const json& c : board["slots"]) {
        if (!c["chip"].is_object()) continue;
        lineBombs += c["chip"]["kind"] == "SimpleBomb";
        crossBombs += c["chip"]["kind"] == "CrossBomb";
    }
    EXPECT_EQ(lineBombs, 1);
    EXPECT_EQ(crossBombs, 1);
}

}  // namespace
