/*
 * Feeds argument lists to the command line parser, and short texts to the readers of cell swaps
 * and booster uses, without playing a game. A parse gives either options or an error text, so the
 * tests assert that options is set before reading through it; a refused line must leave it empty.
 * File names are made up and checked only as text. Swaps and booster uses are also formatted back,
 * which ties each reader to its writer: a change to one text form has to be made in both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/SimOptions.h"

namespace {

using sim::Command;
using sim::ParseCommandLine;

// Seed, bot, runs, jobs and json get values other than those pinned in the Defaults test, so an
// option that is accepted but not stored fails here. Boosters have a test of their own.
TEST(SimOptionsTest, ReadsEveryOptionOfPlay) {
    const auto r = ParseCommandLine({"play", "--level", "7", "--seed", "42", "--bot", "smart",
                                     "--runs", "20", "--jobs", "4", "--json", "--record",
                                     "out.replay", "--ai-difficulty", "0.35"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->command, Command::Play);
    EXPECT_EQ(r.options->level, 7);
    EXPECT_EQ(r.options->seed, 42u);
    EXPECT_EQ(r.options->bot, sim::BotKind::Smart);
    EXPECT_EQ(r.options->runs, 20);
    EXPECT_EQ(r.options->jobs, 4);
    EXPECT_TRUE(r.options->json);
    EXPECT_EQ(r.options->record, "out.replay");
    ASSERT_TRUE(r.options->aiDifficulty);
    // 0.35 has no exact binary form, so the comparison allows the last bits to differ.
    EXPECT_FLOAT_EQ(*r.options->aiDifficulty, 0.35f);
}

TEST(SimOptionsTest, DumpTakesSeveralSwapsAfterOneOptionAndRepeatedOptions) {
    // One --swap goes on taking words until the next option, and a second --swap adds to the list
    // instead of replacing it: two swaps, then one more, make three in the order given.
    // --frames=30 shows the form with an equals sign.
    const auto r = ParseCommandLine({"dump", "--level-file", "a.json", "--swap", "3,4:3,5",
                                     "0,0:1,0", "--frames=30", "--swap", "2,2:2,3", "--legend"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->levelFile, "a.json");
    ASSERT_EQ(r.options->swaps.size(), 3u);
    EXPECT_EQ(r.options->swaps[0], (sim::CellSwap{{3, 4}, {3, 5}}));
    EXPECT_EQ(r.options->swaps[1], (sim::CellSwap{{0, 0}, {1, 0}}));
    EXPECT_EQ(r.options->swaps[2], (sim::CellSwap{{2, 2}, {2, 3}}));
    EXPECT_EQ(r.options->frames, 30);
    EXPECT_TRUE(r.options->legend);
}

TEST(SimOptionsTest, ReplayTakesItsFile) {
    const auto r = ParseCommandLine({"replay", "game.replay", "--json"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->command, Command::Replay);
    EXPECT_EQ(r.options->replayFile, "game.replay");
    EXPECT_TRUE(r.options->json);
}

// check takes a range of levels (or one); soak's --levels stays a folder.
TEST(SimOptionsTest, CheckTakesARangeOfLevels) {
    // No range gives 0 for both ends, which no typed range can give because 0-3 is refused below.
    // A single number is a range of one level: 7 becomes 7 to 7.
    const struct {
        std::vector<std::string> args;
        int first, last;
    } cases[] = {
        {{"check"}, 0, 0},
        {{"check", "--levels", "31-300"}, 31, 300},
        {{"check", "--levels", "7"}, 7, 7},
        {{"check", "--levels=5-5", "--jobs", "6"}, 5, 5},
    };
    for (const auto& c : cases) {
        const auto r = ParseCommandLine(c.args);
        ASSERT_TRUE(r.options) << r.error;
        EXPECT_EQ(r.options->command, Command::Check);
        EXPECT_EQ(r.options->firstLevel, c.first);
        EXPECT_EQ(r.options->lastLevel, c.last);
    }
    // The same option means something else to soak: the text is kept whole as a folder name, even
    // when it looks like a range.
    const auto soak = ParseCommandLine({"soak", "--levels", "1-3"});
    ASSERT_TRUE(soak.options) << soak.error;
    EXPECT_EQ(soak.options->levelsDir, "1-3");
}

TEST(SimOptionsTest, Defaults) {
    const auto r = ParseCommandLine({"play", "--level", "1"});
    ASSERT_TRUE(r.options);
    EXPECT_EQ(r.options->seed, 1u);
    EXPECT_EQ(r.options->bot, sim::BotKind::Greedy);
    EXPECT_EQ(r.options->runs, 1);
    EXPECT_EQ(r.options->jobs, 1);
    EXPECT_FALSE(r.options->json);
    EXPECT_FALSE(r.options->frames);
    // Empty instead of some default number, so code must test it before reading the value.
    EXPECT_FALSE(r.options->aiDifficulty) << "the level's own strength";
}

// Every malformed command line is refused with a message naming the fault.
TEST(SimOptionsTest, RefusesMalformedCommandLines) {
    // Each message is a fragment to be found in the error. Some rows sit just outside a limit:
    // levels 0 and 10000 around 1 to 9999, booster counts 0 and 1000 around 1 to 999. "1x" shows
    // that a number must fill the whole word. With two swaps after one option, the message has to
    // name the bad one, 3,3:3,5. "hammer=2," leaves an empty name after the comma, and
    // "hammer=2,spoon=1" counts as twice because hammer is another name for spoon.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{}, "no command"},
        {{"fly"}, "unknown command 'fly'"},
        {{"play", "--level", "1", "--speed", "3"}, "unknown option '--speed' for play"},
        {{"play", "--level", "1", "--swap", "1,1:1,2"}, "unknown option '--swap' for play"},
        {{"moves", "--level", "1", "--frames", "3"}, "unknown option '--frames' for moves"},
        {{"play"}, "needs --level N or --level-file F"},
        {{"dump", "--level", "1", "--level-file", "x"}, "not both"},
        {{"play", "--level", "0"}, "--level needs a level number"},
        {{"play", "--level", "two"}, "--level needs a level number"},
        {{"play", "--level", "1", "--seed", "-3"}, "--seed needs"},
        {{"play", "--level", "1", "--seed", "1x"}, "--seed needs"},
        {{"play", "--level", "1", "--bot", "clever"}, "--bot is random, greedy or smart"},
        {{"play", "--level", "1", "--runs", "0"}, "--runs needs"},
        {{"play", "--level", "1", "--ai-difficulty", "1.2"}, "--ai-difficulty needs a number"},
        {{"play", "--level", "1", "--ai-difficulty", "-0.1"}, "--ai-difficulty needs a number"},
        {{"play", "--level", "1", "--ai-difficulty", "hard"}, "--ai-difficulty needs a number"},
        {{"dump", "--level", "1", "--ai-difficulty", "1"}, "unknown option '--ai-difficulty'"},
        {{"play", "--level", "1", "--jobs", "999"}, "--jobs needs"},
        {{"play", "--level"}, "--level needs a value"},
        {{"dump", "--level", "1", "--swap"}, "--swap needs a value"},
        {{"dump", "--level", "1", "--swap", "1,1-1,2"}, "X1,Y1:X2,Y2"},
        {{"dump", "--level", "1", "--swap", "1,1:1"}, "X1,Y1:X2,Y2"},
        {{"dump", "--level", "1", "--swap", "0,0:5,5"}, "0,0:5,5 names cells that are not side"},
        {{"dump", "--level", "1", "--swap", "1,1:2,2"}, "not side by side"},
        {{"dump", "--level", "1", "--swap", "1,1:1,1"}, "not side by side"},
        {{"dump", "--level", "1", "--swap", "1,1:1,2", "3,3:3,5"}, "3,3:3,5 names cells"},
        {{"play", "--level", "10000"}, "--level needs a level number from 1 to 9999"},
        {{"dump", "--level", "1", "--frames", "-1"}, "--frames needs"},
        {{"dump", "--level", "1", "--json=yes"}, "--json takes no value"},
        {{"dump", "--level", "1", "stray"}, "unexpected argument 'stray'"},
        {{"replay"}, "replay needs the replay FILE"},
        {{"replay", "a", "b"}, "unexpected argument 'b'"},
        {{"soak", "--minutes", "0"}, "--minutes needs a positive number"},
        {{"play", "--level", "1", "--boosters", "wand=1"}, "'wand' is no booster"},
        {{"play", "--level", "1", "--boosters", "hammer"}, "as NAME=COUNT, not 'hammer'"},
        {{"play", "--level", "1", "--boosters", "hammer=0"}, "a count from 1 to 999"},
        {{"play", "--level", "1", "--boosters", "hammer=1000"}, "a count from 1 to 999"},
        {{"play", "--level", "1", "--boosters", "hammer=2,"}, "'' is no booster"},
        {{"play", "--level", "1", "--boosters", "hammer=2,spoon=1"}, "'spoon' is given twice"},
        {{"dump", "--level", "1", "--boosters", "hammer=1"}, "unknown option '--boosters'"},
        {{"check", "--levels", "9-3"}, "--levels needs A-B"},
        {{"check", "--levels", "0-3"}, "--levels needs A-B"},
        {{"check", "--levels", "3-"}, "--levels needs A-B"},
        {{"check", "--levels", "a-b"}, "--levels needs A-B"},
        {{"check", "--levels", "1-3", "--level", "2"}, "one of --levels, --level"},
        {{"check", "--bot", "smart"}, "unknown option '--bot' for check"},
    };
    for (const auto& c : cases) {
        const auto r = ParseCommandLine(c.args);
        std::string joined;
        // The rows share one loop, so a failure prints the command line to tell which row it was.
        for (const auto& a : c.args) joined += a + " ";
        EXPECT_FALSE(r.options) << joined;
        EXPECT_NE(r.error.find(c.message), std::string::npos)
            << joined << "-> " << r.error << " (expected: " << c.message << ")";
    }
}

// The boosters go by item key or by the name a player knows, in the order given.
TEST(SimOptionsTest, BoostersTakeItemKeysAndNames) {
    const auto r = ParseCommandLine(
        {"play", "--level", "3", "--boosters", "hammer=3,xbomb=1,switch=2,shake=1,bombs=1"});
    ASSERT_TRUE(r.options) << r.error;
    // hammer, switch and shake become the item keys spoon, hand and shaker; xbomb and bombs are
    // keys already.
    const sim::BoosterStock want = {
        {"spoon", 3}, {"xbomb", 1}, {"hand", 2}, {"shaker", 1}, {"bombs", 1}};
    EXPECT_EQ(r.options->boosters, want);
    // Writing uses item keys only, so a stock typed with "hammer=3" comes back as "spoon=3".
    EXPECT_EQ(sim::FormatBoosterStock(want), "spoon=3,xbomb=1,hand=2,shaker=1,bombs=1");
    EXPECT_TRUE(sim::IsShelfBooster("spoon"));
    EXPECT_FALSE(sim::IsShelfBooster("hammer")) << "the item key is the booster";
    // bombs can be stocked with --boosters but is not on the shelf, so the next test expects its
    // use during a game to be refused.
    EXPECT_FALSE(sim::IsShelfBooster("bombs")) << "a start-up booster";
}

// A booster used names as many cells as it takes: one, two side by side, or none.
TEST(SimOptionsTest, BoosterUseTextRoundTripsAndTakesItsCells) {
    for (const char* text : {"spoon 3,4", "xrocket 0,8", "hand 3,4:3,5", "shaker"}) {
        std::string why;
        const auto use = sim::ParseBoosterUse(text, &why);
        ASSERT_TRUE(use) << text << ": " << why;
        EXPECT_EQ(sim::FormatBoosterUse(*use), text);
    }
    // "hand 3,4:5,5" has its two cells, but they lie two columns and one row apart; 3,4:3,5 above
    // differ by one row and pass. Unlike --boosters, a booster use takes item keys only, so
    // "hammer" is refused here.
    const struct {
        const char* text;
        const char* message;
    } refused[] = {
        {"spoon", "takes one cell"},         {"spoon 3,4:3,5", "takes one cell"},
        {"hand 3,4", "two neighbouring"},    {"hand 3,4:5,5", "two neighbouring"},
        {"shaker 1,1", "takes no cell"},     {"bombs", "no booster of the shelf"},
        {"hammer 1,1", "no booster of the"},
    };
    for (const auto& c : refused) {
        std::string why;
        EXPECT_FALSE(sim::ParseBoosterUse(c.text, &why)) << c.text;
        EXPECT_NE(why.find(c.message), std::string::npos) << c.text << " -> " << why;
    }
}

TEST(SimOptionsTest, CellSwapTextRoundTrips) {
    const auto s = sim::ParseCellSwap("10,0:11,0");
    ASSERT_TRUE(s);
    EXPECT_EQ(sim::FormatCellSwap(*s), "10,0:11,0");
    EXPECT_FALSE(sim::ParseCellSwap(""));
    // All the separators are in place but no numbers, so punctuation alone must not pass as a
    // swap.
    EXPECT_FALSE(sim::ParseCellSwap(",:,"));
}

}  // namespace
