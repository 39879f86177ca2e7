// The simulator program as a designer starts it from a shell.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/apps/RunProgram.h"

namespace fs = std::filesystem;
using apptest::RunProgram;
using apptest::TempFolder;

namespace {

// Path of the simulator built with these tests, handed in as a compile-time macro, so the cases
// run that binary and not one found on the PATH.
const std::string kSim = MATCH3_SIM;

TEST(Match3SimProgram, AnswersVersionAsTheGameDoes) {
    const auto sim = RunProgram(kSim, {"--version"});
    const auto game = RunProgram(MATCH3_GAME, {"--version"});
    EXPECT_EQ(sim.status, 0) << sim.err;
    EXPECT_EQ(game.status, 0) << game.err;
    // This has to be an ASSERT: substr(7) below throws on output shorter than seven characters,
    // and the prefix check rules that out first.
    ASSERT_EQ(game.out.rfind("match3 ", 0), 0u) << game.out;
    // "match3 " is seven characters, so "match3 X" must become "match3-sim X", with the line
    // ending compared too.
    EXPECT_EQ(sim.out, "match3-sim " + game.out.substr(7));
}

// --data-dir names the folder the levels and tables are read from.
TEST(Match3SimProgram, ReadsTheGameDataFromDataDir) {
    TempFolder folder("sim-data");
    const fs::path data = folder.path() / "data";
    fs::copy(MATCH3_SOURCE_DIR "/data", data, fs::copy_options::recursive);
    // With level 2 deleted from the copy alone, its dump can fail only if the copy is what gets
    // read.
    fs::remove(data / "levels" / "002.json");
    const auto ok = RunProgram(kSim, {"dump", "--level", "1", "--data-dir", data.string()});
    EXPECT_EQ(ok.status, 0) << ok.err;
    const auto gone = RunProgram(kSim, {"dump", "--level", "2", "--data-dir", data.string()});
    EXPECT_EQ(gone.status, 2) << gone.err;

    fs::remove(data / "tables" / "chipInfos.json");
    const auto broken = RunProgram(kSim, {"dump", "--level", "1", "--data-dir", data.string()});
    EXPECT_EQ(broken.status, 2);
    EXPECT_NE(broken.err.find((data / "tables/chipInfos.json").string() + ": cannot be read"),
              std::string::npos)
        << broken.err;
}

}  // namespace
