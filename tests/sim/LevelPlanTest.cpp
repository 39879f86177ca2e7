// The plan of the level set: every level file comes from its row (or is marked as made
// by hand), and the designed curve keeps the shape the set is paced by.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "tests/sim/SimFixture.h"

namespace {

using nlohmann::json;

const std::string kLevels = MATCH3_SOURCE_DIR "/data/levels/";

using simtest::ReadAll;

json Plan() {
    return json::parse(ReadAll(kLevels + "plan.json"));
}

bool IsChallenge(int n) {
    return n >= 301 && n <= 321;
}

// A generated file edited by hand, or a plan changed without building again, would make
// the set no longer reproducible from the plan.
TEST(LevelPlan, EveryGeneratedFileIsWhatItsRowBuilds) {
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("plan-verify-" + std::to_string(getpid()));
    const std::string command = "/usr/bin/python3 " MATCH3_SOURCE_DIR
                                "/tools/generate-levels verify > " +
                                out.string() + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string said = ReadAll(out.string());
    std::filesystem::remove(out);
    EXPECT_EQ(status, 0) << said;
}

TEST(LevelPlan, TheCurveFallsSlowlyWithAHardLevelEveryTenAndNeverBelowTenPercent) {
    const json plan = Plan();
    std::map<int, double> target;
    for (const json& row : plan.at("levels"))
        if (row.contains("target")) target[row.at("level").get<int>()] = row.at("target");
    for (int n = 1; n <= 321; ++n) {
        if (n == 78) continue;  // the endless level has no win rate to aim at
        ASSERT_TRUE(target.count(n)) << "level " << n << " has no target";
        if (!IsChallenge(n)) {
            EXPECT_GE(target[n], 0.10) << "story level " << n;
        }
    }
    // Falling slowly: the mean of each fifty below that of the fifty before.
    auto mean = [&](int from, int to) {
        double sum = 0;
        int count = 0;
        for (int n = from; n <= to; ++n)
            if (target.count(n)) {
                sum += target[n];
                ++count;
            }
        return sum / count;
    };
    for (int from = 51; from + 49 <= 300; from += 50)
        EXPECT_LT(mean(from, from + 49), mean(from - 50, from - 1)) << "levels " << from;
    // The saw-tooth: a hard level every ten, and the next one easier again.
    for (int n = 40; n <= 290; n += 10) {
        EXPECT_LT(target[n], target[n - 1]) << "level " << n;
        EXPECT_GT(target[n + 1], target[n]) << "level " << n + 1;
    }
    // The challenges are harder than the story around them.
    for (int n = 301; n <= 321; ++n) EXPECT_LT(target[n], mean(291, 300)) << "challenge " << n;
}

TEST(LevelPlan, EveryGoalComesOftenOnVariedBoardsAndTheClockStaysAMinority) {
    std::map<std::string, int> goals;
    std::set<std::string> shapes;
    int generated = 0, timed = 0, notNineByNine = 0;
    const json plan = Plan();
    for (const json& row : plan.at("levels")) {
        if (row.value("hand", false)) continue;
        ++generated;
        ++goals[row.at("goal").get<std::string>()];
        shapes.insert(row.at("shape").get<std::string>());
        if (row.at("limitKind") == "Time") ++timed;
        const auto size = row.at("size");
        EXPECT_LE(size[0].get<int>(), 12) << row.dump();
        EXPECT_LE(size[1].get<int>(), 12) << row.dump();
        if (size[0] != 9 || size[1] != 9) ++notNineByNine;
    }
    for (const char* goal :
         {"None", "Jelly", "Block", "Color", "SugarDrop", "Jam", "Duel", "HoneyDrop", "LuckyDrop"})
        EXPECT_GE(goals[goal], 10) << goal;
    EXPECT_GE(shapes.size(), 6u);
    EXPECT_GT(timed, 0);
    EXPECT_LT(timed * 4, generated) << "timed levels are a minority";
    EXPECT_GT(notNineByNine * 2, generated);
}

}  // namespace
