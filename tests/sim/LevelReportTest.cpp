// The measured difficulty of levels: the intervals and percentiles a report keeps, the
// report read back, and the report in the repository covering every level file as it
// stands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "sim/LevelReport.h"
#include "tests/sim/SimFixture.h"

namespace {

using simtest::Sim;
using simtest::WriteTemp;

using simtest::ReadAll;

TEST(LevelReport, WilsonIntervalsHoldTheRateAndStayInsideZeroAndOne) {
    const struct {
        int won, runs;
        double low, high;
    } cases[] = {
        {0, 10, 0.0, 0.278},      {10, 10, 0.722, 1.0},    {5, 10, 0.237, 0.763},
        {100, 200, 0.431, 0.569}, {20, 200, 0.066, 0.150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.won) + " of " + std::to_string(c.runs));
        const auto [low, high] = sim::WilsonInterval(c.won, c.runs);
        // The table gives three decimals, so the tolerance covers its rounding.
        EXPECT_NEAR(low, c.low, 0.001);
        EXPECT_NEAR(high, c.high, 0.001);
    }
}

// The second argument is the level's limit and the third says whether that limit is time: it
// decides if what is left is taken from the moves or from the game seconds.
TEST(LevelReport, MeasureCountsWhatTheWinnersHadLeft) {
    auto run = [](bool won, int score, int moves, double seconds) {
        sim::RunResult r;
        r.won = won;
        r.finished = true;
        r.score = score;
        r.moves = moves;
        r.gameSeconds = seconds;
        return r;
    };
    // The one loss has the lowest score, so it moves the percentile of all runs but must not touch
    // those of the winners.
    const std::vector<sim::RunResult> runs = {run(true, 3000, 12, 50), run(false, 900, 20, 90),
                                              run(true, 2000, 16, 70), run(true, 2500, 19, 80)};
    const sim::BotMeasure moves = sim::Measure(runs, 20, false);
    EXPECT_EQ(moves.runs, 4);
    EXPECT_EQ(moves.won, 3);
    EXPECT_DOUBLE_EQ(moves.rate, 0.75);
    EXPECT_DOUBLE_EQ(moves.medianLeft, 4) << "moves left 8, 4 and 1; the loss does not count";
    // The winners' scores in order are 2000, 2500 and 3000. Both percentiles must be scores that
    // were really reached; blending neighbours would give 2100 and 2850 instead.
    EXPECT_EQ(moves.winP10, 2000);
    EXPECT_EQ(moves.winP85, 3000);
    EXPECT_EQ(moves.p10, 900) << "every run's scores, the loss too";
    const sim::BotMeasure timed = sim::Measure(runs, 100, true);
    EXPECT_DOUBLE_EQ(timed.medianLeft, 30) << "seconds left 50, 30 and 20";
    // With no runs there is nothing to divide by, and the interval stays open up to 1.
    const sim::BotMeasure none = sim::Measure({}, 20, false);
    EXPECT_EQ(none.won, 0);
    EXPECT_DOUBLE_EQ(none.high, 1.0);
}

TEST(LevelReport, AReportReadsBackAsItWasWritten) {
    sim::LevelMeasure l;
    l.level = 7;
    l.hash = "0123456789abcdef";
    l.goal = "Jelly";
    l.limitKind = "Time";
    l.limit = 90;
    l.width = 8;
    l.height = 11;
    l.target = 0.55;
    // The values go in by position: runs, won, rate, the interval, the median left, then the
    // scores. Reordering the fields of the measure would shift them without a compile error as
    // long as the types still fit.
    l.smart = {200, 111, 0.555, 0.486, 0.622, 14.5, 800, 1500, 2600, 1200, 2400};
    l.greedy = {200, 40, 0.2, 0.15, 0.262, 3, 700, 1100, 2000, 1000, 1900};
    std::map<int, sim::LevelMeasure> rows{{7, l}, {9, l}};
    // The copied row needs its own level number, because the map key and the field have to agree.
    rows[9].level = 9;
    // A row may have no target; it must come back as absent and not as zero.
    rows[9].target.reset();
    std::string why;
    const auto back = sim::ParseReport(sim::FormatReport(rows, 200, 12.5), &why);
    ASSERT_TRUE(back) << why;
    ASSERT_EQ(back->size(), 2u);
    const sim::LevelMeasure& b = back->at(7);
    EXPECT_EQ(b.hash, l.hash);
    EXPECT_EQ(b.goal, "Jelly");
    EXPECT_EQ(b.limitKind, "Time");
    EXPECT_EQ(b.width, 8);
    EXPECT_EQ(b.height, 11);
    ASSERT_TRUE(b.target);
    EXPECT_DOUBLE_EQ(*b.target, 0.55);
    EXPECT_EQ(b.smart.won, 111);
    EXPECT_DOUBLE_EQ(b.smart.medianLeft, 14.5);
    EXPECT_EQ(b.greedy.winP85, 1900);
    EXPECT_FALSE(back->at(9).target);
    // A row with nothing but its level is refused, and the reason has to be filled in.
    EXPECT_FALSE(sim::ParseReport("{\"levels\": [{\"level\": 1}]}", &why));
    EXPECT_NE(why, "");
}

TEST(LevelReport, TheCommandMeasuresTheLevelsAskedForAndKeepsTheOtherRows) {
    const std::string report = WriteTemp("report.json", "");
    const std::string picture = WriteTemp("curve.png", "");
    // Only the path is wanted: the first run has to start with no report there.
    std::filesystem::remove(report);
    const auto first = Sim({"report", "--levels", "1-2", "--runs", "2", "--jobs", "2", "--out",
                            report, "--picture", picture});
    ASSERT_EQ(first.status, 0) << first.err;
    // A row from before the plan had a target for its level.
    auto before = nlohmann::json::parse(ReadAll(report));
    // Level 1 loses its target because the second run does not measure it, so a target found there
    // later can only have been filled in while its row was kept.
    before["levels"][0].erase("target");
    // The unnamed stream closes at the end of this statement, so the edited report is on disk
    // before the command reads it.
    std::ofstream(report) << before.dump();
    const auto again =
        Sim({"report", "--levels", "2", "--runs", "3", "--out", report, "--picture", picture});
    ASSERT_EQ(again.status, 0) << again.err;
    const auto doc = nlohmann::json::parse(ReadAll(report));
    ASSERT_EQ(doc["levels"].size(), 2u) << doc.dump();
    EXPECT_EQ(doc["levels"][0]["level"], 1);
    EXPECT_EQ(doc["levels"][0]["smart"]["runs"], 2) << "level 1 kept from the first report";
    EXPECT_EQ(doc["levels"][1]["smart"]["runs"], 3) << "level 2 measured again";
    EXPECT_EQ(doc["levels"][1]["greedy"]["runs"], 3);
    // The first row of the plan is compared with the first row of the report, so the plan has to
    // begin with level 1.
    const auto plan = nlohmann::json::parse(ReadAll(MATCH3_SOURCE_DIR "/data/levels/plan.json"));
    EXPECT_EQ(doc["levels"][0]["target"], plan["levels"][0]["target"])
        << "a kept row takes the plan's target";
    EXPECT_EQ(doc["levels"][0]["goal"], "None");
    EXPECT_EQ(doc["levels"][1]["goal"], "Jelly");
    EXPECT_EQ(doc["levels"][0]["hash"],
              sim::LevelFileHash(ReadAll(MATCH3_SOURCE_DIR "/data/levels/001.json")));
    // A PNG file begins with one non-text byte followed by these three letters, hence the offset
    // of 1.
    EXPECT_EQ(ReadAll(picture).substr(1, 3), "PNG");
}

// A level file changed without being measured again has no row with its hash: the
// report has to be made again for it (match3-sim report --levels N).
TEST(LevelReport, EveryLevelFileAsItStandsHasARowInTheReport) {
    const std::string dir = MATCH3_SOURCE_DIR "/data/levels/";
    std::string why;
    const auto rows = sim::ParseReport(ReadAll(dir + "report.json"), &why);
    ASSERT_TRUE(rows) << "data/levels/report.json: " << why;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string stem = entry.path().stem().string();
        // Only names made wholly of digits are levels; this passes over plan.json and report.json,
        // which lie in the same directory.
        if (entry.path().extension() != ".json" ||
            stem.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // The leading zeros fall away here, so 001.json looks for row 1.
        const int level = std::stoi(stem);
        const auto row = rows->find(level);
        ASSERT_NE(row, rows->end()) << "level " << level << " has no row in the report";
        EXPECT_EQ(row->second.hash, sim::LevelFileHash(ReadAll(entry.path().string())))
            << "level " << level << " changed since it was measured: match3-sim report --levels "
            << level;
    }
}

}  // namespace
