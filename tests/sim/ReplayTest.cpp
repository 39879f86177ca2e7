/*
 * Checks that a recorded game survives being written as text and read back, that malformed text is
 * refused with a message pointing at the fault, and that board digests differ when boards do. One
 * well-filled sample replay feeds the round trip, while a table of short broken files drives the
 * parser's refusals. The format starts with a header line, followed by one entry per line.
 */
#include <gtest/gtest.h>

#include "sim/Replay.h"

namespace {

// Obeys the rules the parser enforces below, or the round trip could not succeed: swaps and
// booster uses each run in rising frame order, swapped cells are side by side, and 2210 frames lie
// past the last use at frame 400.
sim::Replay Sample() {
    sim::Replay r;
    r.level = 12;
    // The largest 64-bit unsigned value, which a signed or floating-point parse would not bring
    // back exactly.
    r.seed = 18446744073709551615ull;
    r.bot = "greedy";
    r.aiDifficulty = 0.35f;
    r.swaps = {{130, {{3, 4}, {3, 5}}}, {290, {{0, 0}, {1, 0}}}};
    r.boosters = {{"spoon", 2}, {"hand", 1}, {"shaker", 1}};
    r.uses = {
        {100, {"spoon", {2, 6}, {}}}, {200, {"hand", {1, 1}, {1, 2}}}, {400, {"shaker", {}, {}}}};
    r.frames = 2210;
    r.digest = sim::Digest("board");
    return r;
}

TEST(ReplayTest, TextRoundTrips) {
    const sim::Replay r = Sample();
    std::string error;
    const auto back = sim::ParseReplay(sim::FormatReplay(r), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, r);

    // A replay names its level by number or by file, and a second level entry is refused, so the
    // number is cleared before the file is set. The space in the path shows that the value runs to
    // the end of its line.
    sim::Replay file = r;
    file.level = 0;
    file.levelFile = "/tmp/a level.json";
    const auto back2 = sim::ParseReplay(sim::FormatReplay(file), &error);
    ASSERT_TRUE(back2) << error;
    EXPECT_EQ(back2->levelFile, "/tmp/a level.json");
}

TEST(ReplayTest, RefusesBrokenFilesWithTheLine) {
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "empty file"},
        {"hello\n", "line 1: not a match3 replay"},
        {"match3-replay 1\nseed 1\nframes 3\n", "no level"},
        {"match3-replay 1\nlevel 1\nseed 1\n", "no frames"},
        {"match3-replay 1\nlevel x\n", "line 2: bad level number"},
        {"match3-replay 1\nlevel 1\nseed -1\n", "line 3: bad seed"},
        {"match3-replay 1\nlevel 1\nswap 5\n", "line 3: swap needs a frame"},
        {"match3-replay 1\nlevel 1\nswap 5 1,1:2\n", "swap cells"},
        {"match3-replay 1\nlevel 1\nswap 9 1,1:2,1\nswap 5 1,1:2,1\n", "frame order"},
        {"match3-replay 1\nlevel 1\nswap 9 1,1:2,1\nframes 8\n", "after the last frame"},
        {"match3-replay 1\nlevel 1\nspeed 9\n", "line 3: unknown entry 'speed'"},
        {"match3-replay 1\nlevel 1\nai-difficulty 1.5\n",
         "line 3: ai-difficulty must be a number from 0 to 1"},
        {"match3-replay 1\nlevel 1\nai-difficulty hard\n", "ai-difficulty must be a number"},
        {"match3-replay 1\nlevel 1\nboosters wand=1\n", "line 3: boosters: 'wand' is no booster"},
        {"match3-replay 1\nlevel 1\nbooster 5\n", "line 3: booster needs a frame"},
        {"match3-replay 1\nlevel 1\nbooster 5 spoon\n", "booster: spoon takes one cell"},
        {"match3-replay 1\nlevel 1\nbooster 9 shaker\nbooster 5 shaker\n",
         "line 4: boosters must be in frame order"},
        {"match3-replay 1\nlevel 1\nbooster 9 shaker\nframes 8\n", "a booster comes after"},
        {"match3-replay 1\nlevel 1\nseed 99999999999999999999\n", "bad seed"},
        // a game without end, cells apart, numbers past what a game has
        {"match3-replay 1\nlevel 1\nframes 18446744073709551615\n",
         "line 3: frames 18446744073709551615 is past the longest game (624600 frames)"},
        {"match3-replay 1\nlevel 1\nswap 624601 1,1:2,1\n", "swap frame 624601 is past"},
        {"match3-replay 1\nlevel 1\nswap 5 1,1:3,1\n",
         "line 3: swap 1,1:3,1 names cells that are not side by side"},
        {"match3-replay 1\nlevel 1\nswap 5 1,1:2,2\n", "not side by side"},
        {"match3-replay 1\nlevel 10000\n", "line 2: bad level number (levels are 1 to 9999)"},
        {"match3-replay 1\nlevel 1\ndigest zz\n", "the digest must be 16 hex digits"},
        {"match3-replay 1\nlevel 1\nlevel-file a.json\n", "line 3: a second level entry"},
        {"match3-replay 1\nlevel-file a.json\nlevel 2\n", "line 3: a second level entry"},
        {"match3-replay 1\nlevel 1\nseed 1\nseed 2\n", "line 4: a second 'seed' entry"},
        {"match3-replay 1\nlevel-file a.json\r\r\n", "line 2: holds a control character"},
        {"match3-replay 1\nlevel 1\nbot gr\teedy\n", "line 3: holds a control character"},
        {"match3-replay 1\nlevel 1\n" + std::string(100000, 'k') + "\n",
         "unknown entry 'kkkkkkkkkk"},
        {"match3-replay 1\n" + std::string(sim::kMaxReplayBytes, '#'), "larger than any replay"},
    };
    // Some texts are huge, 100000 letters in one case, so failures print just the first 80
    // characters.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(sim::ParseReplay(c.text, &error)) << c.text.substr(0, 80);
        EXPECT_NE(error.find(c.message), std::string::npos)
            << c.text.substr(0, 80) << " -> " << error.substr(0, 200);
        EXPECT_LT(error.size(), 200u) << "a long entry is not echoed in full";
    }
    // The longest game a bot records still plays back.
    std::string error;
    // Both limits are inclusive: 624600 is accepted here where 624601 is refused above, and a swap
    // may fall on the very last frame.
    EXPECT_TRUE(
        sim::ParseReplay("match3-replay 1\nlevel 1\nswap 624600 1,1:1,2\nframes 624600\n", &error))
        << error;
}

TEST(ReplayTest, DigestTellsBoardsApart) {
    EXPECT_EQ(sim::Digest("R G B\n"), sim::Digest("R G B\n"));
    // The same letters in another order must differ, so the digest depends on position and not
    // just on which letters occur.
    EXPECT_NE(sim::Digest("R G B\n"), sim::Digest("R B G\n"));
    // Even empty text gives the 16 characters that a replay's digest entry must have.
    EXPECT_EQ(sim::Digest("").size(), 16u);
}

}  // namespace
