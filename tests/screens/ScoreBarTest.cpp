/*
 * Checks how the score reaches the screen: the rolling bar and the stars it raises, the notches
 * along it, the result stars, the level list's star count and the rolling counter. Tests set the
 * session's score or the stored best score, step frames, and read what the components show. The
 * bar lags behind the score, so most expectations depend on how many frames have run, while the
 * session's own stars follow the score at once. Star thresholds come from the fixture's level,
 * 1000, 2000 and 3000 unless a test changes them.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "board/Level.h"
#include "engine/Animation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILabel.h"
#include "screens/LevelButton.h"
#include "screens/MainMenuManager.h"
#include "screens/ScoreBar.h"
#include "tests/screens/HudFixture.h"

using namespace engine;
using hudtest::HudFixture;
using hudtest::kFrame;

namespace {

// Adds an active ScoreBar to the HUD fixture and records each star it raises together with the
// time, which advances only through Seconds.
struct ScoreBarFixture : hudtest::HudFixture {
    ScoreBar* bar = nullptr;
    UIImage* fill = nullptr;
    std::vector<std::pair<StarType, float>> raised;  // star, real seconds since the jump
    int subscription = 0;
    float clock = 0;

    void SetUp() override {
        HudFixture::SetUp();
        GameObject* obj = Make("Bar");
        fill = runtime->CreateObject("Fill", obj)->AddComponent<UIImage>();
        bar = obj->AddComponent<ScoreBar>();
        // Assigned before the object is activated, so the bar has its image from its first active
        // moment.
        bar->slider = fill;
        obj->SetActive(true);
        subscription =
            ScoreBar::onStarGet->Add([this](StarType s) { raised.emplace_back(s, clock); });
    }
    void TearDown() override {
        // onStarGet is static and outlives the fixture, while the callback captures this. Left
        // subscribed, it would write into a destroyed test.
        ScoreBar::onStarGet->Remove(subscription);
        HudFixture::TearDown();
    }
    void Seconds(float s) {
        // Rounds to the nearest frame, so a product a hair under a whole number does not lose one:
        // Seconds(1.0f / 60) must still run one frame.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) {
            runtime->Step(kFrame);
            // Advances after the step, so a star raised during a step carries the time at which
            // that step began, up to a frame early.
            clock += kFrame;
        }
    }
};

struct BarCase {
    int score;
    std::vector<StarType> raised;
    float fill;  // when the bar has come to rest
};

class ScoreBarRise : public ScoreBarFixture, public ::testing::WithParamInterface<BarCase> {};

TEST_P(ScoreBarRise, RaisesEachStarItPassesAndStopsAtTheScore) {
    const BarCase& c = GetParam();
    session->score = c.score;
    runtime->SetTimeScale(0);  // real time: the bar rolls on a paused page too
    // Enough for the longest roll: 3000 points at 900 a second take about 3.3 seconds.
    Seconds(5);
    std::vector<StarType> stars;
    for (const auto& [star, at] : raised) stars.push_back(star);
    EXPECT_EQ(stars, c.raised);
    // The fill is a share of the third star score and stops at 1, so 3001 fills no more than 3000
    // does.
    EXPECT_NEAR(fill->fillAmount, c.fill, 1e-4f);
    runtime->SetTimeScale(1);
}

// Thresholds 1000/2000/3000: equalled counts, one below does not; the bar ends at the
// third star score.
INSTANTIATE_TEST_SUITE_P(
    Scores, ScoreBarRise,
    ::testing::Values(BarCase{2500, {StarType::First, StarType::Second}, 2500.0f / 3000},
                      BarCase{999, {}, 999.0f / 3000},
                      BarCase{1000, {StarType::First}, 1000.0f / 3000},
                      BarCase{1001, {StarType::First}, 1001.0f / 3000},
                      BarCase{3000, {StarType::First, StarType::Second, StarType::Third}, 1},
                      BarCase{3001, {StarType::First, StarType::Second, StarType::Third}, 1}));

TEST_F(ScoreBarFixture, RisesAtNineHundredPointsASecondForAThreeThousandBar) {
    session->score = 2500;
    // One second brings the bar to 900, short of the first star. At 1.2 seconds it has reached
    // 1080, and at 2.4 seconds 2160, so each later stretch takes in exactly one more threshold.
    Seconds(1);
    EXPECT_NEAR(bar->current, 900, 1);
    ASSERT_EQ(raised.size(), 0u);
    Seconds(0.2f);
    ASSERT_EQ(raised.size(), 1u);
    // The tolerance of 0.02 is just over one frame of 1/60 second, the finest step at which a star
    // can be raised.
    EXPECT_NEAR(raised[0].second, 1000.0f / 900, 0.02f) << "First when the bar reaches 1000";
    Seconds(1.2f);
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_NEAR(raised[1].second, 2000.0f / 900, 0.02f) << "Second at 2000";
    Seconds(3);
    EXPECT_EQ(bar->current, 2500);
    EXPECT_EQ(raised.size(), 2u) << "Third is never raised";
}

TEST_F(ScoreBarFixture, ComingBackItJumpsToTheScoreWithoutRaisingStarsAgain) {
    session->score = 2100;
    // 2100 points take about 2.3 seconds, so the bar is at rest with two stars raised before it is
    // hidden.
    Seconds(3);
    ASSERT_EQ(raised.size(), 2u);
    bar->gameObject().SetActive(false);
    session->score = 2400;
    bar->gameObject().SetActive(true);
    // Read before any frame runs: the jump happens on activation, not through the roll.
    EXPECT_EQ(bar->current, 2400);
    Seconds(1);
    EXPECT_EQ(raised.size(), 2u);
}

// The session counts its own stars from the score, the moment it is reached, so the
// simulator (with no bar on screen) and the window agree on every game.
TEST_F(ScoreBarFixture, TheSessionsStarsFollowTheScoreNotTheBar) {
    session->isPlaying = true;
    session->score = 2000;
    // A single frame moves the bar by about 15 points, while the session already counts both
    // stars.
    Seconds(1.0f / 60);
    EXPECT_EQ(session->stars, 2);
    EXPECT_LT(bar->current, 1000) << "while the bar is still on its way";
    session->isPlaying = false;
}

TEST_F(ScoreBarFixture, ABarStarLightsWhenTheBarPassesItsScore) {
    GameObject* star = Make("Star2");
    auto* image = star->AddComponent<UIImage>();
    auto* anim = star->AddComponent<Animation>();
    AnimationClip pop("Pop", 0.3f);
    pop.Scale("", {{0.0f, 0.5f}, {0.3f, 1.0f}});
    pop.Finish();
    anim->AddClip(std::make_shared<const AnimationClip>(std::move(pop)));
    // Has to match the name given to the clip above.
    anim->clip = "Pop";
    auto* lit = star->AddComponent<ScoreBarStar>();
    lit->starType = StarType::Second;
    star->SetActive(true);
    EXPECT_FALSE(image->enabled()) << "not yet earned";
    session->score = 1500;
    Seconds(3);
    EXPECT_FALSE(image->enabled()) << "the first star is not its own";
    // The bar rests at 1500, so the remaining 500 points take under 0.6 seconds.
    session->score = 2000;
    Seconds(1);
    EXPECT_TRUE(image->enabled());
    EXPECT_TRUE(lit->filled);
}

// The notches stand at their star scores along the bar, but never closer than a notch
// apart: star scores a few points from each other still show three stars.
TEST_F(HudFixture, TheBarsNotchesStandAtTheirScoresAndApartFromEachOther) {
    // A notch's right edge stands at its score: 1000 of 3000 on 300 is 100, less 40 gives 60. When
    // that is too close to the next notch, it moves left to 40 before it. In the second row the
    // second star would stand at about 251 and is moved to 220, and the first goes from about 228
    // to 180.
    const struct {
        int first, second, third;
        float x[3];  // each notch's left edge on a 300-wide bar, notches 40 wide
    } cases[] = {
        {1000, 2000, 3000, {60, 160, 260}},
        {1585, 1726, 1777, {180, 220, 260}},
        {1000, 2950, 3000, {60, 220, 260}},
    };
    for (const auto& c : cases) {
        Level().firstStarScore = c.first;
        Level().secondStarScore = c.second;
        Level().thirdStarScore = c.third;
        GameObject* track = Make("Track");
        track->AddComponent<RectTransform>()->SetSize({300, 20});
        track->SetActive(true);
        for (int i = 0; i < 3; ++i) {
            GameObject* spot = Make("Notch", track);
            auto* rect = spot->AddComponent<RectTransform>();
            rect->SetSize({40, 40});
            spot->AddComponent<ScoreBarNotch>()->star = static_cast<StarType>(i);
            spot->SetActive(true);
            EXPECT_NEAR(rect->anchoredPosition().x, c.x[i], 0.01f)
                << c.first << "/" << c.second << "/" << c.third << " star " << i + 1;
        }
        // Each case gets a fresh track, and the old one is gone before the next is built.
        track->Destroy();
        Frames(1);
    }
}

struct StarCase {
    StarType star;
    bool fromCurrentScore;
    int score;  // the session's, or the best score
    bool filled;
};

// Covers both sources a result star can read: the running session's score, or the best score
// stored for level 1.
class ResultStar : public HudFixture, public ::testing::WithParamInterface<StarCase> {};

TEST_P(ResultStar, FillsOnceItsScoreIsReached) {
    const StarCase& c = GetParam();
    GameObject* obj = Make("Star");
    auto* image = obj->AddComponent<UIImage>();
    auto* star = obj->AddComponent<ScoreStar>();
    star->starType = c.star;
    star->fromCurrentScore = c.fromCurrentScore;
    star->fullStar = "full";
    star->emptyStar = "empty";
    if (c.fromCurrentScore)
        session->score = c.score;
    else
        profile->local_profile->SetScore(1, c.score);
    obj->SetActive(true);
    // Still empty although the score is already set: activation alone does not fill it, the
    // periodic look does.
    EXPECT_EQ(image->sprite, "empty");
    Frames(40);  // it looks every half second
    EXPECT_EQ(star->filled, c.filled);
    EXPECT_EQ(image->sprite, c.filled ? "full" : "empty");
}

INSTANTIATE_TEST_SUITE_P(Thresholds, ResultStar,
                         ::testing::Values(StarCase{StarType::First, true, 1000, true},
                                           StarCase{StarType::First, true, 999, false},
                                           StarCase{StarType::Second, true, 2001, true},
                                           StarCase{StarType::Third, true, 2999, false},
                                           StarCase{StarType::First, false, 1000, true},
                                           StarCase{StarType::Third, false, 3000, true}));

// The level list counts the stars the result card showed: a threshold equalled counts.
TEST_F(HudFixture, TheMenusStarCountIsTheResultsStars) {
    // HowManyStars looks the level up by number, so the fixture's level is registered as level 1.
    // The table is static, hence the erase at the end.
    Level::all[1] = LevelProfile::main;
    const std::pair<int, int> cases[] = {{999, 0},  {1000, 1}, {1001, 1},
                                         {2999, 2}, {3000, 3}, {3001, 3}};
    for (const auto& [best, stars] : cases) {
        // Cleared so that each case starts without the best score of the one before.
        profile->local_profile->score = {};
        profile->local_profile->SetScore(1, best);
        EXPECT_EQ(ScoreStarFromMemory::HowManyStars(1), stars) << best;
    }
    Level::all->erase(1);
}

TEST_F(HudFixture, TheScoreCounterRollsAtTheBarsSpeedAndShowsWholePoints) {
    GameObject* obj = Make("Score");
    auto* text = obj->AddComponent<UILabel>();
    auto* counter = obj->AddComponent<ScoreCounter>();
    session->score = 120;
    obj->SetActive(true);
    EXPECT_EQ(text->text, "120") << "it starts at the score";
    session->score = 3000;
    Frames(30);
    // 30 frames are half a second, so 450 points are added to the starting 120, giving 570. The
    // remaining 2430 take 2.7 seconds, well within the 300 frames that follow.
    EXPECT_EQ(text->text, std::to_string(120 + 450)) << "900 points a second";
    Frames(300);
    EXPECT_EQ(text->text, "3000");
    EXPECT_EQ(counter->current, 3000);
}

}  // namespace
