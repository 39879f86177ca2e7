// The end bonus: what is left of the limit after a win turns into special chips, placed
// in batches of fifteen, each batch set off before the next.
#include <string>
#include <vector>

#include "tests/scenarios/ScenarioFixture.h"

using scenario::Scenario;

namespace {

// An 8x8 board of random chips under a row of generators; any match reaches the goal.
std::string BonusLevel(const std::string& limit) {
    std::string rows = R"(["gggggggg")";
    for (int i = 0; i < 7; ++i) rows += R"(, "xxxxxxxx")";
    rows += "]";
    return R"({"rows": )" + rows + ", " + limit +
           R"(, "firstStarScore": 1, "secondStarScore": 1, "thirdStarScore": 1,
               "legend": {"x": {"chip": "SimpleChip"},
                          "g": {"chip": "SimpleChip", "generator": true}}})";
}

bool Win(Scenario& s) {
    if (!s.WaitCalm()) return false;
    const std::vector<SessionAssistant::Move> moves = s.session().FindMoves();
    if (moves.empty()) return false;
    s.session().SwapByPlayer(moves.front());
    return s.StepUntil([&] { return s.page() == "TargetIsReached"; }, 10);
}

// One sample per change of the watched value: the value, how long it held and how many
// special chips were on the board when it changed.
struct Sample {
    float value;
    int frames;
    int specials;
};

template <class Read>
std::vector<Sample> RecordBonus(Scenario& s, Read read) {
    std::vector<Sample> out;
    for (int i = 0; i < 60 * 120 && s.page() != "YouWin" && s.page() != "YouWinBestScore"; ++i) {
        const float v = read();
        if (out.empty() || out.back().value != v)
            out.push_back({v, 0, static_cast<int>(s.session().FindPowerups().size())});
        ++out.back().frames;
        s.Step();
    }
    return out;
}

TEST(EndBonus, SevenMovesLeftBecomeSevenSpecialChipsInOneBatch) {
    Scenario s(BonusLevel(R"("limit": 8)"));
    ASSERT_TRUE(Win(s)) << s.page();
    ASSERT_EQ(s.session().movesCount, 7);
    EXPECT_TRUE(s.session().FindPowerups().empty());
    const std::vector<Sample> samples =
        RecordBonus(s, [&] { return static_cast<float>(s.session().movesCount); });
    ASSERT_TRUE(s.page() == "YouWin" || s.page() == "YouWinBestScore") << s.page();
    std::vector<float> values;
    for (const Sample& x : samples) values.push_back(x.value);
    EXPECT_EQ(values, (std::vector<float>{7, 6, 5, 4, 3, 2, 1, 0}));
    // Each chip takes a tenth of a second, and all seven stand before any goes off.
    for (size_t i = 1; i + 1 < samples.size(); ++i) EXPECT_NEAR(samples[i].frames, 6, 1) << i;
    EXPECT_EQ(samples.back().specials, 7);
    EXPECT_TRUE(s.session().IsBurnLastMovesToPowerups());
}

TEST(EndBonus, SixtyMovesLeftPlaceFortyFiveChipsInThreeBatchesOfFifteen) {
    Scenario s(BonusLevel(R"("limit": 61)"));
    ASSERT_TRUE(Win(s)) << s.page();
    ASSERT_EQ(s.session().movesCount, 60);
    const std::vector<Sample> samples =
        RecordBonus(s, [&] { return static_cast<float>(s.session().movesCount); });
    ASSERT_TRUE(s.page() == "YouWin" || s.page() == "YouWinBestScore") << s.page();
    // 60 down to 15 one by one, then 0 at the end.
    ASSERT_EQ(samples.size(), 47u);
    for (int i = 0; i <= 45; ++i) EXPECT_EQ(samples[i].value, 60 - i);
    EXPECT_EQ(samples.back().value, 0);
    // After 15, 30 and 45 chips everything is set off before the next batch.
    for (int batchEnd : {15, 30, 45}) {
        SCOPED_TRACE(batchEnd);
        EXPECT_GT(samples[batchEnd].frames, 20) << "a set-off phase";
        // The batch's fifteen stand; a match among the new chips may add one of its own.
        EXPECT_GE(samples[batchEnd].specials, 15);
        EXPECT_LE(samples[batchEnd].specials, 17);
    }
    for (int i = 1; i < 45; ++i)
        if (i % 15) {
            EXPECT_NEAR(samples[i].frames, 6, 1) << i;
        }
}

TEST(EndBonus, TenSecondsLeftOnATimedLevelBecomeFourChips) {
    Scenario s(BonusLevel(R"("limit": 60, "limitation": "Time")"));
    ASSERT_TRUE(Win(s)) << s.page();
    s.session().timeLeft = 10;
    const std::vector<Sample> samples = RecordBonus(s, [&] { return s.session().timeLeft; });
    ASSERT_TRUE(s.page() == "YouWin" || s.page() == "YouWinBestScore") << s.page();
    std::vector<float> values;
    for (const Sample& x : samples) values.push_back(x.value);
    EXPECT_EQ(values, (std::vector<float>{10, 7, 4, 1, 0}));
    EXPECT_EQ(samples.back().specials, 4);
}

TEST(EndBonus, NothingLeftPlacesNothingButSetsOffTheSpecialChipsOnTheBoard) {
    Scenario s(R"({"rows": ["RGBYRG", "BYRGBY", "GBsYRR", "YRGRGB"], "limit": 1,
                   "firstStarScore": 1, "secondStarScore": 1, "thirdStarScore": 1,
                   "legend": {"s": {"chip": "SimpleBomb", "color_id": 3}}})");
    ASSERT_TRUE(s.WaitCalm());
    engine::Handle<Chip> bomb(s.ChipAt({2, 1}));
    ASSERT_EQ(bomb->chipType, ChipKind::SimpleBomb);
    s.Swap({3, 1}, {3, 0});  // R R R on the second row from the bottom
    ASSERT_TRUE(s.StepUntil([&] { return s.page() == "TargetIsReached"; }, 10)) << s.Dump();
    EXPECT_EQ(s.session().movesCount, 0);
    ASSERT_TRUE(
        s.StepUntil([&] { return s.page() == "YouWin" || s.page() == "YouWinBestScore"; }, 30));
    EXPECT_FALSE(bomb);
}

}  // namespace
