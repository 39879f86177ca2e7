/*
 * Checks the result record that one simulated game reports and the statistics drawn from many. A
 * record goes out as a JSON line and is parsed back, and the summary reduces a list of records to
 * counts, rates and score percentiles.
 */
#include <gtest/gtest.h>

#include "sim/RunResult.h"

namespace {

TEST(RunResultTest, JsonLineRoundTripsBetweenProcesses) {
    sim::RunResult r;
    r.run = 3;
    r.seed = 1234567890123ull;
    r.won = true;
    r.finished = true;
    r.score = 4520;
    r.stars = 2;
    r.moves = 17;
    r.gameSeconds = 61.25;
    r.frames = 3675;
    r.shuffles = 1;
    const auto back = sim::ParseRunJson(sim::FormatRunJson(r));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->seed, r.seed);
    EXPECT_TRUE(back->won);
    EXPECT_EQ(back->score, 4520);
    EXPECT_EQ(back->frames, 3675u);
    EXPECT_DOUBLE_EQ(back->gameSeconds, 61.25);
    // The key is left out until boosters are used, so a reader must accept a line without it, as
    // the parse above does.
    EXPECT_EQ(sim::FormatRunJson(r).find("boosters"), std::string::npos)
        << "a game without boosters reports as before";
    r.boosters = 4;
    const auto withBoosters = sim::ParseRunJson(sim::FormatRunJson(r));
    ASSERT_TRUE(withBoosters);
    EXPECT_EQ(withBoosters->boosters, 4);
    EXPECT_NE(sim::FormatRunText(r).find("boosters 4"), std::string::npos);
    // A valid object with fields missing is refused too, not filled with defaults.
    EXPECT_FALSE(sim::ParseRunJson("{\"run\":1}"));
    EXPECT_FALSE(sim::ParseRunJson("not json"));
}

TEST(RunResultTest, PercentilesByNearestRank) {
    // Nearest rank picks an existing value: 50 percent of 10 values is the 5th, 50, where
    // interpolation would give 55.
    const std::vector<int> v = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    EXPECT_EQ(sim::Percentile(v, 10), 10);
    EXPECT_EQ(sim::Percentile(v, 50), 50);
    EXPECT_EQ(sim::Percentile(v, 90), 90);
    EXPECT_EQ(sim::Percentile(v, 100), 100);
    EXPECT_EQ(sim::Percentile({7}, 50), 7);
    EXPECT_EQ(sim::Percentile({}, 50), 0);
}

TEST(RunResultTest, SummaryCountsWinsAndScores) {
    std::vector<sim::RunResult> runs(4);
    for (int i = 0; i < 4; ++i) {
        runs[i].finished = true;
        runs[i].score = 100 * (i + 1);
        runs[i].won = i >= 2;
    }
    // An unfinished run still counts: the mean is (100 + 200 + 300 + 400) / 4 = 250, and the
    // median is the 2nd of 4 scores, 200. Leaving it out would give 300 for both.
    runs[0].finished = false;
    const sim::Summary s = sim::Summarize(runs);
    EXPECT_EQ(s.runs, 4);
    EXPECT_EQ(s.won, 2);
    EXPECT_EQ(s.unfinished, 1);
    EXPECT_DOUBLE_EQ(s.winRate, 0.5);
    EXPECT_EQ(s.p50, 200);
    EXPECT_EQ(s.scoreMax, 400);
    EXPECT_DOUBLE_EQ(s.scoreMean, 250);
    EXPECT_NE(sim::FormatSummaryText(s).find("win rate 50.0%"), std::string::npos);
}

}  // namespace
