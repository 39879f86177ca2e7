/*
 * Checks easing curves, single tweens and sequences by stepping a real runtime a fixed number of
 * frames and reading back what was written to the objects. Each fixture test gets a new runtime
 * with one object, starts tweens, then advances time through Frames(). The expected numbers work
 * out at 60 frames a second, so 15 frames are 0.25 s. Callbacks and an awaiting routine record
 * when a tween ended, not just where it left its object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Graphic.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/Tween.h"
#include "tests/support/Frame.h"

using namespace engine;

namespace {

using game_test::kFrame;

class Waiter : public Component {
  public:
    uint64_t resumedAt = 0;
    bool targetGone = false;
    // Both parameters are taken by value, so the coroutine keeps its own copies across the
    // suspension. A handle is used for the target because it can be tested after the object is
    // removed, which a plain pointer cannot.
    Routine Await(Tween t, Handle<GameObject> target) {
        co_await t;
        resumedAt = Time::frameCount();
        targetGone = !target;
    }
};

class TweenTest : public ::testing::Test {
  protected:
    // The runtime owns the star, so the plain pointer is good only until the object is removed or
    // the runtime goes.
    void SetUp() override {
        runtime = std::make_unique<Runtime>();
        star = runtime->CreateObject("Star");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime->Step(kFrame);
    }
    std::unique_ptr<Runtime> runtime;
    GameObject* star = nullptr;
};

TEST(Easing, EveryEaseStartsAtZeroEndsAtOneAndHasItsShape) {
    struct Case {
        Ease ease;
        float half;  // value at t = 0.5, or NAN when only the ends are fixed
        bool overshoots;
    };
    // The middle values follow from the curves: InQuad gives 0.5 * 0.5 = 0.25, OutQuad mirrors it
    // as 1 - 0.25 = 0.75, and the symmetric InOut curves pass through 0.5.
    const Case cases[] = {
        {Ease::Linear, 0.5f, false},
        {Ease::InQuad, 0.25f, false},
        {Ease::OutQuad, 0.75f, false},
        {Ease::InOutQuad, 0.5f, false},
        {Ease::InCubic, 0.125f, false},
        {Ease::OutCubic, 0.875f, false},
        {Ease::InOutCubic, 0.5f, false},
        {Ease::InSine, 1 - std::cos(kPi / 4), false},
        {Ease::OutSine, std::sin(kPi / 4), false},
        {Ease::InOutSine, 0.5f, false},
        {Ease::InBack, NAN, true},
        {Ease::OutBack, NAN, true},
        {Ease::InOutBack, 0.5f, true},
        {Ease::OutElastic, NAN, true},
        {Ease::OutBounce, NAN, false},
    };
    for (const Case& c : cases) {
        const int id = static_cast<int>(c.ease);
        EXPECT_FLOAT_EQ(Evaluate(c.ease, 0), 0) << id;
        EXPECT_FLOAT_EQ(Evaluate(c.ease, 1), 1) << id;
        EXPECT_FLOAT_EQ(Evaluate(c.ease, 1.5f), 1) << id;  // clamped past the end
        // NAN never equals itself, so isnan is needed to skip the curves without a middle value.
        if (!std::isnan(c.half)) {
            EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-5f) << id;
        }
        // Samples the inside of the curve in steps of 0.01. The margin of 1e-4 keeps rounding near
        // the ends from counting as overshoot, and the comparison below also fails when a curve
        // marked as overshooting stays within 0 and 1.
        bool outside = false;
        for (float t = 0.01f; t < 1; t += 0.01f) {
            const float v = Evaluate(c.ease, t);
            outside |= v < -1e-4f || v > 1 + 1e-4f;
        }
        EXPECT_EQ(outside, c.overshoots) << id;
    }
}

TEST_F(TweenTest, MoveReachesItsTargetAfterItsDurationAndCompletesOnce) {
    star->SetPosition({1, 1});
    int completed = 0;
    Tween t = Tween::MoveTo(star, {5, 9}, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        ++completed;
        EXPECT_EQ(star->position(), Vec3(5, 9));  // end value written first
    });
    // 15 of the 30 frames is halfway, so x is 1 + (5 - 1) / 2 = 3.
    Frames(15);
    EXPECT_NEAR(star->position().x, 3, 1e-3f);
    EXPECT_TRUE(t.IsActive());
    Frames(15);
    EXPECT_EQ(star->position(), Vec3(5, 9));
    EXPECT_FALSE(t.IsActive());
    Frames(30);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, EachKindWritesItsEndValue) {
    GameObject* child = runtime->CreateObject("Child", star);
    star->localPosition = {10, 0};
    auto* g = child->AddComponent<Graphic>();
    auto* g2 = star->AddComponent<Graphic>();
    float value = 0;
    Tween::MoveLocalTo(child, {1, 2}, 0.2f).SetEase(Ease::OutBack);
    Tween::ScaleTo(star, 2.0f, 0.2f).SetEase(Ease::OutElastic);
    Tween::RotateTo(child, 90, 0.2f).SetEase(Ease::InOutSine);
    Tween::ColorTo(g, Color(0, 1, 0, 0.5f), 0.2f);
    // Runs 0.3 s against the colour tween's 0.2 s and reaches the child's graphic as well as the
    // star's own. The two overlap on g's alpha, and the one still writing last decides it: 0.25,
    // not 0.5.
    Tween::FadeTo(star, 0.25f, 0.3f);
    Tween::Value(3, 7, 0.2f, [&](float v) { value = v; }).SetEase(Ease::InCubic);
    Frames(20);
    EXPECT_EQ(child->localPosition, Vec3(1, 2));
    // The parent sits at x = 10 with scale 2, so local (1, 2) lands at (12, 4). The child's own
    // rotation does not move it.
    EXPECT_EQ(child->position(), Vec3(10 + 1 * 2, 2 * 2));
    EXPECT_EQ(star->localScale, Vec3(2, 2, 1));
    EXPECT_FLOAT_EQ(child->localRotation, 90);
    EXPECT_EQ(g->color.g, 1);
    EXPECT_FLOAT_EQ(g->color.a, 0.25f);  // the object fade ran last
    EXPECT_FLOAT_EQ(g2->color.a, 0.25f);
    EXPECT_FLOAT_EQ(value, 7);
}

TEST_F(TweenTest, DelayAndStartValueAreTakenWhenTheTweenStarts) {
    star->localPosition = {0, 0};
    Tween::MoveLocalTo(star, {10, 0}, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
    Frames(20);
    star->localPosition = {6, 0};  // moved by something else before the tween starts
    // These frames bring the total to 30, exactly the 0.5 s delay, so x must still be 6. Half the
    // duration later it is 6 + (10 - 6) / 2 = 8; a start value taken at creation would give 5.
    Frames(10);
    EXPECT_FLOAT_EQ(star->localPosition.x, 6);
    Frames(15);
    EXPECT_NEAR(star->localPosition.x, 8, 1e-3f);
}

TEST_F(TweenTest, ATweenOfARemovedObjectEndsWithoutCompletingAndFreesItsAwaiter) {
    GameObject* host = runtime->CreateObject("Host");
    // The waiter lives on another object, so removing the star does not take the routine with it.
    auto* waiter = host->AddComponent<Waiter>();
    int completed = 0;
    Tween t = Tween::ScaleTo(star, 3.0f, 1.0f).OnComplete([&] { ++completed; });
    waiter->StartRoutine(waiter->Await(t, star->handle()));
    Frames(10);
    // From the next step on star must not be used; the test goes on with the tween and the handle.
    star->Destroy();
    Frames(1);  // removed at the end of this frame
    Frames(1);  // the tween sees it gone
    EXPECT_FALSE(t.IsActive());
    Frames(2);
    EXPECT_NE(waiter->resumedAt, 0u);
    EXPECT_TRUE(waiter->targetGone);
    // Runs past the full 1 s duration, so a late completion would still be counted.
    Frames(60);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, ARoutineAwaitingATweenGoesOnTheFrameAfterItEnds) {
    GameObject* host = runtime->CreateObject("Host");
    auto* waiter = host->AddComponent<Waiter>();
    uint64_t completedAt = 0;
    Tween t =
        Tween::MoveTo(star, {1, 0}, 0.25f).OnComplete([&] { completedAt = Time::frameCount(); });
    waiter->StartRoutine(waiter->Await(t, star->handle()));
    Frames(40);
    ASSERT_NE(completedAt, 0u);
    EXPECT_EQ(completedAt, 15u);  // made before frame 1, moved in frames 1..15
    EXPECT_EQ(waiter->resumedAt, completedAt + 1);
    EXPECT_FALSE(waiter->targetGone);
}

TEST_F(TweenTest, UnscaledTweensRunUnderAPausedGame) {
    GameObject* other = runtime->CreateObject("Other");
    runtime->SetTimeScale(0);
    Tween::MoveLocalTo(star, {1, 0}, 0.5f).SetUnscaled();
    Tween::MoveLocalTo(other, {1, 0}, 0.5f);
    // One frame more than the 30 that 0.5 s needs, which leaves room for rounding in the summed
    // time.
    Frames(31);
    EXPECT_FLOAT_EQ(star->localPosition.x, 1);
    EXPECT_FLOAT_EQ(other->localPosition.x, 0);
    runtime->SetTimeScale(1);
    Frames(31);
    EXPECT_FLOAT_EQ(other->localPosition.x, 1);
}

TEST_F(TweenTest, KillEndsWhereItIsAndCompleteJumpsToTheEnd) {
    int completed = 0;
    Tween a = Tween::MoveLocalTo(star, {10, 0}, 1).SetEase(Ease::Linear);
    a.OnComplete([&] { ++completed; });
    GameObject* other = runtime->CreateObject("Other");
    Tween b = Tween::MoveLocalTo(other, {10, 0}, 1).OnComplete([&] { ++completed; });
    Frames(30);
    a.Kill();
    b.Complete();
    // A second Complete on an ended tween must do nothing, so the shared counter stays at 1: one
    // from b, none from the killed a.
    b.Complete();
    EXPECT_NEAR(star->localPosition.x, 5, 1e-3f);
    EXPECT_FLOAT_EQ(other->localPosition.x, 10);
    EXPECT_EQ(completed, 1);
    Frames(60);
    EXPECT_NEAR(star->localPosition.x, 5, 1e-3f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, KillTweensOfEndsOnlyThatObjectsTweens) {
    GameObject* other = runtime->CreateObject("Other");
    auto* g = star->AddComponent<Graphic>();
    Tween::MoveLocalTo(star, {1, 0}, 1);
    Tween::FadeTo(g, 0, 1);
    Tween kept = Tween::MoveLocalTo(other, {1, 0}, 1);
    // The count of 2 includes the fade, whose target is a component of the star and not the star
    // itself.
    EXPECT_EQ(Tween::KillTweensOf(star), 2);
    EXPECT_TRUE(kept.IsActive());
    EXPECT_EQ(Tween::ActiveCount(), 1);
}

TEST_F(TweenTest, YoyoLoopsComeBackAndCallbacksMayStartNewTweens) {
    star->localScale = {1, 1, 1};
    int laps = 0;
    Tween::ScaleTo(star, 2.0f, 0.25f)
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] {
            ++laps;
            Tween::MoveLocalTo(star, {0, 4}, 0.1f);
        });
    // Two laps of 0.25 s: frame 15 is the turning point at scale 2, and by frame 31 the scale is
    // back at 1. OnComplete runs once for the whole tween, not once a lap, and starts a new tween
    // from inside that callback.
    Frames(15);
    EXPECT_NEAR(star->localScale.x, 2, 1e-3f);
    Frames(16);
    EXPECT_FLOAT_EQ(star->localScale.x, 1);
    EXPECT_EQ(laps, 1);
    Frames(10);
    EXPECT_FLOAT_EQ(star->localPosition.y, 4);
}

TEST_F(TweenTest, ASequencePlaysItsStepsInOrder) {
    GameObject* other = runtime->CreateObject("Other");
    std::vector<std::string> log;
    Sequence seq;
    // Join starts the scale together with the move, so that step lasts the longer of the two, 0.5
    // s. With the 0.25 s interval and the last 0.25 s move the total is 1.0 s.
    seq.Append(Tween::MoveLocalTo(star, {1, 0}, 0.25f).OnComplete([&] { log.push_back("move"); }))
        .Join(Tween::ScaleTo(other, 2.0f, 0.5f).OnComplete([&] { log.push_back("scale"); }))
        .AppendCallback([&] { log.push_back("call"); })
        .AppendInterval(0.25f)
        .Append(Tween::MoveLocalTo(star, {1, 3}, 0.25f));
    seq.tween().OnComplete([&] { log.push_back("done"); });
    EXPECT_FLOAT_EQ(seq.tween().Duration(), 1.0f);
    Frames(20);
    EXPECT_FLOAT_EQ(star->localPosition.x, 1);
    EXPECT_EQ(log, std::vector<std::string>{"move"});
    // Frame 36 is 0.6 s: the scale ended at 0.5 s and the callback followed, while the last move
    // waits until 0.75 s, so y is still 0.
    Frames(16);
    EXPECT_EQ(log, (std::vector<std::string>{"move", "scale", "call"}));
    EXPECT_FLOAT_EQ(star->localPosition.y, 0);
    Frames(30);
    EXPECT_FLOAT_EQ(star->localPosition.y, 3);
    EXPECT_EQ(log.back(), "done");
}

}  // namespace
