#include <gtest/gtest.h>

#include "sim/Replay.h"

namespace {

sim::Replay Sample() {
    sim::Replay r;
    r.level = 12;
    r.seed = 18446744073709551615ull;
    r.bot = "greedy";
    r.swaps = {{130, {{3, 4}, {3, 5}}}, {290, {{0, 0}, {1, 0}}}};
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
        {"match3-replay 1\nlevel 1\nseed 99999999999999999999\n", "bad seed"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(sim::ParseReplay(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(ReplayTest, DigestTellsBoardsApart) {
    EXPECT_EQ(sim::Digest("R G B\n"), sim::Digest("R G B\n"));
    EXPECT_NE(sim::Digest("R G B\n"), sim::Digest("R B G\n"));
    EXPECT_EQ(sim::Digest("").size(), 16u);
}

}  // namespace
