// Swaps as a player makes them, and replays that give the same board bit for bit.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "sim/Replay.h"
#include "tests/sim/SimFixture.h"

namespace {

using simtest::kCross;
using simtest::Rows;
using simtest::Sim;
using simtest::WriteTemp;

// The swap completes two lines at once but costs one move: the count goes from 9, as the swap that
// plays back leaves it, to 8.
TEST(ReplayGameTest, ASwapThatMatchesStandsAndCostsAMove) {
    const std::string level = WriteTemp("cross.json", kCross);
    const auto r = Sim({"dump", "--level-file", level, "--swap", "1,1:1,2", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["movesCount"], 8);
    EXPECT_EQ(j["swapEvent"], 1);
    EXPECT_GT(j["score"], 0);
    int empty = 0;
    for (const auto& s : j["slots"]) {
        // The top row must keep its chips, so the empty slots counted below all lie under it.
        if (s["y"] == 0) {
            EXPECT_FALSE(s["chip"].is_null());
        }
        if (s["chip"].is_null()) ++empty;
    }
    EXPECT_EQ(empty, 6) << "both lines burst and nothing refills them";
}

// A dump without a swap gives the board to compare with. Only the rows are compared, and the
// counter of moves is checked apart from them.
TEST(ReplayGameTest, ASwapThatMatchesNothingPlaysBack) {
    const std::string level = WriteTemp("cross.json", kCross);
    const auto before = Sim({"dump", "--level-file", level});
    const auto r = Sim({"dump", "--level-file", level, "--swap", "0,0:1,0"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Rows(r.out), Rows(before.out));
    EXPECT_NE(r.out.find("movesCount 9"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("swapEvent 0"), std::string::npos);
}

TEST(ReplayGameTest, AReplayGivesTheSameBoardEveryTimeAndChecksItsDigest) {
    const std::string level = WriteTemp("cross.json", kCross);
    const auto calm = Sim({"dump", "--level-file", level, "--seed", "4", "--json"});
    ASSERT_EQ(calm.status, 0) << calm.err;
    // The dump stops on a calm board, so its frame is one at which the same level and seed can
    // take a swap.
    const uint64_t frame = nlohmann::json::parse(calm.out)["frame"];

    sim::Replay replay;
    replay.levelFile = level;
    replay.seed = 4;
    replay.swaps = {{frame, {{1, 1}, {1, 2}}}};
    // The 300 frames after the swap leave time for the lines to burst and the board to come to
    // rest; a replay cut short would show a board still moving.
    replay.frames = frame + 300;
    // No digest is set here, and the replay still has to end with status 0: a file without one is
    // played but proves nothing about its last board.
    const std::string file = WriteTemp("cross.replay", sim::FormatReplay(replay));
    const auto a = Sim({"replay", file});
    const auto b = Sim({"replay", file});
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    // The same swap asked for by dump, once the board is calm, ends on the same board.
    const auto dump = Sim({"dump", "--level-file", level, "--seed", "4", "--swap", "1,1:1,2"});
    EXPECT_EQ(Rows(a.out), Rows(dump.out));

    // A recorded game proves its last board; another digest is refused.
    const std::string recorded = WriteTemp("recorded.replay", "");
    ASSERT_EQ(Sim({"play", "--level-file", level, "--seed", "4", "--record", recorded}).status, 0);
    const auto text = engine::ReadFile(recorded);
    ASSERT_TRUE(text);
    const auto parsed = sim::ParseReplay(*text, nullptr);
    ASSERT_TRUE(parsed);
    // An empty digest would let the recorded game pass without any comparison.
    ASSERT_FALSE(parsed->digest.empty());
    EXPECT_EQ(Sim({"replay", recorded}).status, 0);
    // Only the digest changes, so the swaps play as before and the refusal can come from nothing
    // but the comparison at the end.
    sim::Replay tampered = *parsed;
    tampered.digest = sim::Digest("another board");
    const auto bad = Sim({"replay", WriteTemp("bad.replay", sim::FormatReplay(tampered))});
    // Status 1 means the game was played and ended on another board; a file that cannot be read or
    // played gives 2.
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("another board than the recorded one"), std::string::npos) << bad.err;
}

TEST(ReplayGameTest, ABrokenReplayFileExitsWithTwo) {
    const auto r = Sim({"replay", WriteTemp("broken.replay", "match3-replay 1\nlevel x\n")});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
    EXPECT_EQ(Sim({"replay", ::testing::TempDir() + "none.replay"}).status, 2);
    // A pipe is not read (it would wait for a writer for ever), nor a device.
    const std::string pipe = WriteTemp("pipe.replay", "") + ".fifo";
    // A pipe left by an earlier run would make mkfifo fail, as it does not replace an existing
    // file.
    std::filesystem::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The device would give bytes without end, so both paths have to be refused before any
    // reading.
    for (const std::string& file : {pipe, std::string("/dev/zero")}) {
        const auto p = Sim({"replay", file});
        EXPECT_EQ(p.status, 2);
        EXPECT_NE(p.err.find(file + ": is not a regular file"), std::string::npos) << p.err;
    }
    std::filesystem::remove(pipe);
}

// The file itself is well formed, so the swap is refused only during playback, when the size of
// the board is known. The 300 frames reach past frame 200; a shorter replay would end before the
// swap.
TEST(ReplayGameTest, ASwapOffTheBoardEndsThePlaybackWithTwo) {
    sim::Replay replay;
    replay.levelFile = WriteTemp("cross.json", kCross);
    replay.swaps = {{200, {{2, 2}, {3, 2}}}};
    replay.frames = 300;
    const auto r = Sim({"replay", WriteTemp("off.replay", sim::FormatReplay(replay))});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("frame 200: swap 2,2:3,2 names the cell 3,2, which is off the board"),
              std::string::npos)
        << r.err;
}

}  // namespace
