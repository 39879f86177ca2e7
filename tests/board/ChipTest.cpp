/*
 * Checks how a chip falls, lands, sleeps, takes pushes, matches, scores and is destroyed, by
 * stepping a headless game at 60 frames a second and reading the chip's state. A case builds a
 * small level, whose last row is y 0, with play off where falling would disturb what is tested.
 * Moving chips sit on the shared busyList, which loops watch to learn when the board is at rest.
 * Removal takes frames, so cases that outlast a chip hold an engine::Handle, which turns false
 * once its object is gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "BoardFixture.h"
#include "board/Jelly.h"
#include "board/ScoreBubble.h"
#include "board/SlotGravity.h"
#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "services/AudioAssistant.h"

using boardtest::BoardFixture;
using boardtest::kFrame;

namespace {

// Counts the sounds the board asks for from its start.
struct SoundCounter {
    // Make the counter before Build, so that sounds from the first frames of the level are counted
    // too.
    SoundCounter() { AudioAssistant::TakeShots(); }
    int Count(const std::string& name) const {
        const auto& shots = AudioAssistant::shots();
        return static_cast<int>(std::count(shots.begin(), shots.end(), name));
    }
};

TEST_F(BoardFixture, BusyAndGravityListsHoldEachChipOnce) {
    Build(R"({"rows": ["a."], "legend": {"a": {"chip": "SimpleChip"}}})", false);
    Chip* c = ChipAt(0, 0);
    c->SetBusy(true);
    // The second call must change nothing: busy is a flag, not a count, so a single SetBusy(false)
    // is enough to leave the list.
    c->SetBusy(true);
    EXPECT_EQ(Chip::busyList->size(), 1u);
    c->SetBusy(false);
    EXPECT_TRUE(Chip::busyList->empty());
    c->SetGravity(false);
    c->SetGravity(false);
    EXPECT_EQ(Chip::gravityBlockers->size(), 1u);
    // Puts the chip on the busy list again, so it is on both lists when its object is destroyed.
    c->SetBusy(true);
    c->gameObject().Destroy();
    Step();
    EXPECT_TRUE(Chip::busyList->empty()) << "a removed chip leaves both lists";
    EXPECT_TRUE(Chip::gravityBlockers->empty());
}

// A landed chip sleeps, but slows down as if it had looked every frame, so its next
// fall starts at the same speed either way.
TEST_F(BoardFixture, ARestingChipSleepsAndSlowsDownAsIfItLookedEveryFrame) {
    // The chip "a" starts at y 2 with one empty cell between it and "b", so it falls one cell and
    // lands on "b".
    Build(R"({"rows": ["a", ".", "b"],
              "legend": {"a": {"chip": "SimpleChip"}, "b": {"chip": "SimpleChip"}}})");
    engine::Handle<Chip> faller(ChipAt(0, 2));
    // The frame it lands in is the last it looks at.
    for (int i = 0; i < 120 && (i < 3 || !Chip::busyList->empty()); ++i) Step();
    ASSERT_TRUE(faller);
    ASSERT_TRUE(faller->PhysicsAsleep());
    // The speed left over from the fall is kept at landing, and it is what the sleeping chip must
    // appear to lose.
    float expected = faller->velocity;
    ASSERT_GT(expected, 0);
    Step(90);
    EXPECT_TRUE(faller->PhysicsAsleep()) << "nothing on the board changed";
    // Waking makes the chip catch up on the frames it slept through; the stored velocity is
    // compared only after the next step.
    Chip::WakeBoard();
    Step();
    // A resting chip loses 3 x 1/60, or 5 percent, of its speed per frame. The 91 rounds are the
    // 90 slept frames plus the one after waking.
    for (int i = 0; i < 91; ++i) expected -= expected * std::min(1.0f, 3 * kFrame);
    // Compared exactly, so the loss has to be applied frame by frame, as above; a single power of
    // 0.95 could round differently.
    EXPECT_EQ(faller->velocity, expected);
    // A push wakes it.
    AnimationAssistant::Explode(faller->gameObject().position() + engine::Vec3(0.3f, 0, 0), 2, 5);
    // The blast is set off 0.3 beside the chip, so the push has a direction, and a frame must pass
    // before it shows.
    Step();
    EXPECT_FALSE(faller->PhysicsAsleep());
    EXPECT_TRUE(faller->busy());
}

TEST_F(BoardFixture, AFallingChipAcceleratesAndLandsOnceWithTheNewestMovementId) {
    SoundCounter sounds;
    Build(R"({"rows": ["a", ".", ".", "b"],
              "legend": {"a": {"chip": "SimpleChip"}, "b": {"chip": "SimpleChip"}}})");
    // The chip at the bottom rests; the one on top falls three cells.
    Chip* faller = ChipAt(0, 3);
    engine::Handle<Chip> handle(faller);
    std::vector<float> heights;
    // The first three frames run regardless, since the busy list may still be empty before the
    // fall begins; 120 frames cap a chip that never rests.
    for (int i = 0; i < 120 && (i < 3 || !Chip::busyList->empty()); ++i) {
        Step();
        // One height per frame, the last from the frame in which the board came to rest.
        heights.push_back(handle->gameObject().position().y);
    }
    ASSERT_TRUE(handle);
    // "b" fills the bottom cell, so the faller's resting place is the one above it.
    EXPECT_EQ(ChipAt(0, 1), handle.get());
    EXPECT_EQ(handle->gameObject().localPosition, engine::Vec3::zero()) << "exactly on the centre";
    EXPECT_EQ(sounds.Count("ChipHit"), 1) << "it lands once, not in every cell it passes";
    EXPECT_EQ(handle->movementID, session().lastMovementId);
    EXPECT_GT(handle->movementID, 0);
    // Speed grows: later steps are longer than the first ones.
    ASSERT_GT(heights.size(), 6u);
    const float early = heights[1] - heights[2];
    // The very last height is left out: the chip is set exactly on the centre in that frame, which
    // can make its step shorter than the fall's speed.
    const float late = heights[heights.size() - 3] - heights[heights.size() - 2];
    EXPECT_GT(late, early);
}

TEST_F(BoardFixture, MatchabilityWaitsForChipsThatMayStillFall) {
    // The cell above "a" is an empty generator cell and the one above "b" holds a stone. Play is
    // off, so that gap stays open during the checks.
    Build(R"({"rows": ["Gx", "ab"], "legend": {"G": {"generator": true}, "x": {"chip": "Stone"},
              "a": {"chip": "SimpleChip"}, "b": {"chip": "SimpleChip"}}})",
          false);
    Chip* a = ChipAt(0, 0);
    Chip* b = ChipAt(1, 0);
    EXPECT_TRUE(a->IsMatcheble()) << "nothing moves: the empty fed cell above does not matter";
    // Marking the stone busy stands for movement anywhere on the board; no chip really moves.
    ChipAt(1, 1)->SetBusy(true);
    EXPECT_FALSE(a->IsMatcheble()) << "something moves and a chip may still fall next to it";
    EXPECT_TRUE(b->IsMatcheble());
    // Lifts the chip off its slot's centre by hand, as if it were still falling into place.
    b->gameObject().localPosition = {0, 0.2f, 0};
    EXPECT_FALSE(b->IsMatcheble()) << "not yet at its slot";
    EXPECT_FALSE(ChipAt(1, 1)->IsMatcheble()) << "stones never match";
}

TEST_F(BoardFixture, ImpulseIsClampedToFour) {
    Build(R"({"rows": ["a"], "legend": {"a": {"chip": "SimpleChip"}}})");
    Chip* c = ChipAt(0, 0);
    const float x0 = c->gameObject().position().x;
    c->impulse = {10, 0, 0};
    Chip::WakeBoard();  // as every push does: the resting chip's physics sleeps
    Step();
    // 4 x dt out, then pulled back by the new offset x dt; an unclamped push goes 10 x dt.
    EXPECT_NEAR(c->gameObject().position().x - x0, 4 * kFrame * (1 - kFrame), 1e-5f);
    EXPECT_TRUE(c->busy());
    Step(180);
    // The impulse must reach exactly zero, while the position only has to come within a thousandth
    // of the centre after three seconds.
    EXPECT_EQ(c->impulse, engine::Vec3::zero());
    EXPECT_LT(c->gameObject().localPosition.Length(), 1e-3f) << "pushed chips come back";
}

TEST_F(BoardFixture, DestroyingAChipUnderABlockHitsTheBlockAndColourCountsDrop) {
    Build(R"({"target": "Color", "rows": ["ab"],
              "legend": {"a": {"chip": "SimpleChip", "block_type": "Branch"},
                         "b": {"chip": "SimpleChip"}}})");
    session().eventCount = 5;
    Chip* held = ChipAt(0, 0);
    ASSERT_TRUE(held);
    // The branch uses up this call, so the same chip is still in the slot afterwards.
    held->DestroyChip();
    Step();
    EXPECT_FALSE(Slot::GetSlot(0, 0)->block) << "the branch takes the hit";
    EXPECT_EQ(ChipAt(0, 0), held) << "and the chip stays";

    Chip* free = ChipAt(1, 0);
    // Copied now, because the chip no longer exists when the count is read at the end.
    const int id = free->id;
    session().countOfEachTargetCount[id] = 3;
    engine::Handle<Chip> handle(free);
    free->DestroyChip();
    // A repeated call on a chip already being destroyed must not count again: 3 becomes 2, not 1.
    free->DestroyChip();
    Step(60);
    EXPECT_FALSE(handle);
    EXPECT_EQ(session().countOfEachTargetCount[id], 2) << "exactly one less";
}

TEST_F(BoardFixture, PotencialFollowsTheGoal) {
    // The %s takes the goal's name, so one board can be scored under several goals.
    const char* board = R"({"target": "%s", "rows": ["abB"],
        "legend": {"a": {"chip": "SimpleChip"}, "b": {"chip": "SimpleChip"},
                   "B": {"block_type": "Block"}}})";
    struct Case {
        const char* target;
        int potencial;
    };
    // The chip at (1, 0) has one blocked neighbour; on jelly levels (0, 0) has jelly.
    const Case cases[] = {
        {"None", 1 + 1 + 10}, {"Block", 1 + 10}, {"Jam", 1}, {"Duel", 1}, {"Jelly", 1 + 5}};
    for (const Case& c : cases) {
        // The buffer must hold the whole level text: snprintf cuts what does not fit, and a cut
        // literal would no longer parse.
        char text[512];
        std::snprintf(text, sizeof text, board, c.target);
        SCOPED_TRACE(c.target);
        Build(text, false);
        EXPECT_EQ(ChipAt(1, 0)->GetPotencial(), c.potencial) << c.target;
    }
    Build(
        R"({"target": "Jelly", "rows": ["a"], "legend": {"a": {"chip": "SimpleChip", "jelly_level": 1}}})",
        false);
    // Jelly under the chip itself adds 100 to the base of 1.
    EXPECT_EQ(ChipAt(0, 0)->GetPotencial(), 101);

    Build(R"({"target": "Color", "rows": ["a"], "legend": {"a": {"chip": "SimpleChip"}}})", false);
    EXPECT_EQ(ChipAt(0, 0)->GetPotencial(), 1);
    // With chips of this colour still to collect, the value rises from 1 to 11; before the count
    // was set it stayed at the base.
    session().countOfEachTargetCount[ChipAt(0, 0)->id] = 4;
    EXPECT_EQ(ChipAt(0, 0)->GetPotencial(), 11);
}

TEST_F(BoardFixture, DropsAreWorthMovingTowardsAnExit) {
    Build(R"({"target": "SugarDrop", "rows": ["s", "a", "e"],
              "legend": {"s": {"chip": "Sugar"}, "a": {"chip": "SimpleChip"},
                         "e": {"chip": "SimpleChip", "tags": ["SugarDrop"]}}})",
          false);
    EXPECT_EQ(ChipAt(0, 1)->GetPotencial(), 1 + 10 + 100) << "one drop above, an exit below";
    EXPECT_EQ(ChipAt(0, 2)->GetPotencial(), 1) << "the drop itself is worth nothing";
    // A drop has to leave through an exit, so ordinary destruction must not apply to it.
    EXPECT_FALSE(ChipAt(0, 2)->destroyable);
    EXPECT_EQ(SugarChip::live_count, 1);
}

TEST_F(BoardFixture, ScoreAddsTenTimesTheFactorWithABubbleAboveThree) {
    Build(R"({"rows": ["a"], "legend": {"a": {"chip": "SimpleChip"}}})");
    Chip* c = ChipAt(0, 0);
    c->SetScore(0.25f);  // 2.5 rounds to 2: no bubble
    EXPECT_EQ(session().score, 2);
    EXPECT_EQ(runtime->FindObjectsOfType<ScoreBubble>().size(), 0u);
    // 3.5 rounds to 4 where 2.5 gave 2: halves go to the even number. The total is then 2 + 4 = 6.
    c->SetScore(0.35f);
    EXPECT_EQ(session().score, 6);
    auto bubbles = runtime->FindObjectsOfType<ScoreBubble>();
    ASSERT_EQ(bubbles.size(), 1u);
    EXPECT_EQ(bubbles[0]->score, 4);
    EXPECT_EQ(bubbles[0]->colorID, c->id);
    // A slot scores by the same rule: factor 1 adds 10, making 16.
    Slot::GetSlot(0, 0)->SetScore(1);
    EXPECT_EQ(session().score, 16);
    // The bubble is under the slots' folder once a frame has passed, so the parent is checked
    // after a step.
    Step();
    EXPECT_EQ(runtime->FindObjectsOfType<ScoreBubble>()[0]->gameObject().parent(),
              Slot::folder.get());
    Step(120);
    EXPECT_TRUE(runtime->FindObjectsOfType<ScoreBubble>().empty()) << "bubbles remove themselves";
}

TEST_F(BoardFixture, AnimationEventsCrossFadeTheObjectsOwnAnimation) {
    engine::GameObject* o = runtime->CreateObject("Effect");
    auto* anim = o->AddComponent<engine::Animation>();
    anim->AddClip(std::make_shared<const engine::AnimationClip>("Pop", 0.5f), "Pop");
    auto* events = o->AddComponent<ChipAnimationEvent>();
    Step();
    events->PlayAnimation("Pop");
    EXPECT_TRUE(anim->IsPlaying("Pop")) << "an object without a chip plays too";
    // An unknown clip name must be ignored without stopping what plays. No frame is stepped in
    // between, so the half-second clip cannot have ended by itself.
    events->PlayAnimation("Missing");
    EXPECT_TRUE(anim->IsPlaying("Pop"));
}

}  // namespace
