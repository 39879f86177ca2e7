/*
 * Poses and plays clips on one object, then checks where the object stands and which events
 * arrived. Each test starts from an empty clip library and a fresh runtime, and hands clips built
 * in code to the player. From there it either samples a chosen time directly or steps whole
 * frames. Clip events travel as messages to a recorder on the same object, which keeps them in
 * order of arrival. The shared sliding clip moves x by ten units in a second, so thirty frames put
 * it at 5.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Graphic.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "tests/support/Frame.h"

using namespace engine;

namespace {

using game_test::kFrame;

// Writes down every clip event it receives, with the frame.
class EventLog : public Component {
  public:
    std::vector<std::string> calls;
    std::string replaceWith;  // an event "Swap" plays this clip
    EventLog() {
        // The cast needs the event's argument to arrive as a std::string; any other type would
        // throw std::bad_any_cast.
        ExposeMessage(
            "Mark", [this](const std::any& a) { calls.push_back(std::any_cast<std::string>(a)); });
        // Starts another clip from inside an event of the present one. It needs an Animation on
        // the same object and `replaceWith` set beforehand.
        ExposeMessage("Swap", [this](const std::any&) {
            calls.push_back("swap");
            gameObject().GetComponent<Animation>()->CrossFade(replaceWith, 0.2f);
        });
    }
};

// The clip library is shared by the whole process, so it is emptied both before and after a test.
// Otherwise a clip registered by one test could be found by the next.
class AnimationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AnimationLibrary::Clear();
        runtime = std::make_unique<Runtime>();
        object = runtime->CreateObject("Chip");
        anim = object->AddComponent<Animation>();
        events = object->AddComponent<EventLog>();
    }
    void TearDown() override {
        runtime.reset();
        AnimationLibrary::Clear();
    }
    // Sixty frames make one second, so a count of frames divided by 60 gives the clip time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime->Step(kFrame);
    }
    int Count(const std::string& call) const {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& c : events->calls) n += c == call;
        return n;
    }
    // x goes 0 -> 10 over one second.
    static AnimationClip Slide(WrapMode wrap) {
        // An empty path in a track means the object that carries the player.
        AnimationClip c("Slide", 1, wrap);
        c.Position("", {{0.0f, Vec3{0, 0}}, {1.0f, Vec3{10, 0}}});
        return c;
    }

    // Owns the object and its components. The raw pointers below are valid only until the runtime
    // is reset.
    std::unique_ptr<Runtime> runtime;
    GameObject* object = nullptr;
    Animation* anim = nullptr;
    EventLog* events = nullptr;
};

TEST_F(AnimationTest, SamplingFollowsTheWrapModeAtEndsAndBeyond) {
    struct Case {
        WrapMode wrap;
        float time;
        float x;
    };
    // Times before the start and past the end are included on purpose. Ping-pong at 1.25 has
    // turned at 1 and is back at 0.75, hence 7.5, and at 3 it has reached the far end again. A
    // loop at exactly 2 is at its start, not its end.
    const Case cases[] = {
        {WrapMode::Once, -1, 0},
        {WrapMode::Once, 0, 0},
        {WrapMode::Once, 0.5f, 5},
        {WrapMode::Once, 1, 10},
        {WrapMode::Once, 7, 10},
        {WrapMode::ClampForever, 3, 10},
        {WrapMode::Loop, 0.25f, 2.5f},
        {WrapMode::Loop, 1.25f, 2.5f},
        {WrapMode::Loop, 2, 0},
        {WrapMode::PingPong, 0.75f, 7.5f},
        {WrapMode::PingPong, 1.25f, 7.5f},
        {WrapMode::PingPong, 1.5f, 5},
        {WrapMode::PingPong, 2, 0},
        {WrapMode::PingPong, 3, 10},
    };
    for (const Case& c : cases) {
        // The clip has the same name in each round, so adding it must replace the one before;
        // otherwise the first wrap mode would answer for the others.
        anim->AddClip(std::make_shared<const AnimationClip>(Slide(c.wrap)));
        ASSERT_TRUE(anim->Sample("Slide", c.time));
        EXPECT_NEAR(object->localPosition.x, c.x, 1e-4f)
            << "wrap " << static_cast<int>(c.wrap) << " at " << c.time;
    }
}

TEST_F(AnimationTest, InterpolationModesPassThroughTheirKeys) {
    AnimationClip clip("Bounce", 2);
    clip.AddTrack("", AnimatedProperty::LocalPosition, Interpolation::Smooth, 0x1).keys = {
        {0, KeyValue(0)}, {1, KeyValue(4)}, {2, KeyValue(1)}};
    clip.AddTrack("", AnimatedProperty::LocalRotation, Interpolation::Constant, 0x1).keys = {
        {0, KeyValue(10)}, {1, KeyValue(20)}};
    // The keys were written into the tracks directly, so the clip is finished by hand before it is
    // used. Clips built with calls such as Position are used without this step.
    clip.Finish();
    // Taken after the last track was added, so that no later addition can move the track it refers
    // to.
    const AnimationTrack& smooth = clip.tracks[0];
    anim->AddClip(std::make_shared<const AnimationClip>(clip));

    for (float t : {0.0f, 1.0f, 2.0f}) {
        anim->Sample("Bounce", t);
        // The keys lie at 0, 1 and 2 seconds, so the time itself serves as the index of its key.
        EXPECT_NEAR(object->localPosition.x, smooth.keys[static_cast<int>(t)].value.x, 1e-5f);
    }
    // No overshoot past the peak, and the value rises into it.
    for (float t = 0; t <= 2.0f; t += 0.05f) {
        anim->Sample("Bounce", t);
        EXPECT_LE(object->localPosition.x, 4.0f + 1e-5f) << t;
        EXPECT_GE(object->localPosition.x, -1e-5f) << t;
    }
    anim->Sample("Bounce", 0.5f);
    EXPECT_GT(object->localPosition.x, 0.5f);
    EXPECT_LT(object->localPosition.x, 4.0f);
    // A constant track holds 10 right up to the next key and jumps to 20 exactly on it, with no
    // blend between.
    anim->Sample("Bounce", 0.99f);
    EXPECT_FLOAT_EQ(object->localRotation, 10);
    anim->Sample("Bounce", 1.0f);
    EXPECT_FLOAT_EQ(object->localRotation, 20);
}

TEST_F(AnimationTest, TracksReachChildrenTheirGraphicsAndActiveFlags) {
    GameObject* icon = runtime->CreateObject("Icon", runtime->CreateObject("Body", object));
    // Two graphics on one object, to show that a colour track reaches both and not just the first.
    auto* g1 = icon->AddComponent<Graphic>();
    auto* g2 = icon->AddComponent<Graphic>();
    GameObject* glow = runtime->CreateObject("Glow", object);
    AnimationClip clip("Show", 1);
    // The last track names a child that does not exist. Sampling must pass over it and still pose
    // the others.
    clip.Alpha("Body/Icon", {{0.0f, 0.0f}, {1.0f, 1.0f}})
        .Tint("Body/Icon", {{0.0f, Color(1, 0, 0, 1)}, {1.0f, Color(0, 0, 1, 1)}})
        .Scale("Body", {{0.0f, 0.5f}, {1.0f, 1.5f}})
        .Active("Glow", {{0.0f, false}, {0.5f, true}})
        .Position("Missing/Child", {{0.0f, Vec3{1, 1}}});
    // Registered under "Panel.Show" but sampled as "Show", the clip's own name.
    anim->AddClip(AnimationLibrary::Register("Panel.Show", clip));

    anim->Sample("Show", 0.25f);
    EXPECT_FALSE(glow->activeSelf());
    // A quarter of the way from 0.5 to 1.5 is 0.75. The depth scale stays at 1 because a plain
    // number leaves z alone.
    EXPECT_FLOAT_EQ(object->FindChild("Body")->localScale.x, 0.75f);
    EXPECT_FLOAT_EQ(object->FindChild("Body")->localScale.z, 1.0f);
    anim->Sample("Show", 0.75f);
    EXPECT_TRUE(glow->activeSelf());
    for (Graphic* g : {g1, g2}) {
        EXPECT_NEAR(g->color.b, 0.75f, 1e-5f);
        EXPECT_NEAR(g->color.r, 0.25f, 1e-5f);
    }
    // The tint track is listed after the alpha track, so it wins the alpha.
    EXPECT_FLOAT_EQ(g1->color.a, 1.0f);
}

TEST_F(AnimationTest, PlayPosesAtOnceMovesFromTheNextFrameAndStopsAtTheEnd) {
    anim->AddClip(std::make_shared<const AnimationClip>(Slide(WrapMode::Once)));
    // A value the clip never takes, so reading 0 right after Play proves that the first pose is
    // set without waiting for a frame.
    object->localPosition.x = 99;
    ASSERT_TRUE(anim->Play("Slide"));
    EXPECT_FLOAT_EQ(object->localPosition.x, 0);
    EXPECT_TRUE(anim->IsPlaying("Slide"));
    Frames(30);
    EXPECT_NEAR(object->localPosition.x, 5, 1e-3f);
    // Sixty frames in total bring a clip that plays once to its end: it stays on its last pose and
    // no longer counts as playing.
    Frames(30);
    EXPECT_FLOAT_EQ(object->localPosition.x, 10);
    EXPECT_FALSE(anim->IsPlaying("Slide"));
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FALSE(anim->Play("Nothing"));
    EXPECT_EQ(anim->playingClip(), "");
}

// A clip that moves only what is drawn plays unposed where nobody sees the game: its
// timing and events are those of the posed clip, seen it poses as ever.
TEST_F(AnimationTest, ClipsOfDrawnPartsPoseOnlyWhereTheGameIsSeen) {
    for (const bool unseen : {true, false}) {
        SCOPED_TRACE(unseen ? "unseen" : "seen");
        // The fixture is set up and torn down by hand so that both rounds start fresh. The
        // framework's own TearDown afterwards finds an empty pointer, which reset accepts.
        SetUp();
        runtime->SetUnseen(unseen);
        AnimationClip slide = Slide(WrapMode::Once);
        slide.Event(0.5f, "Mark", "mid");
        anim->AddClip(std::make_shared<const AnimationClip>(std::move(slide)));
        anim->posesOnlyDrawn = true;
        // Stays at 99 if the clip never poses the object, which is how the unseen round is told
        // from the seen one.
        object->localPosition.x = 99;
        ASSERT_TRUE(anim->Play("Slide"));
        // One frame past the middle: 31/60 of a second has passed the event at 0.5 and puts a
        // posed object at about 5.17.
        Frames(31);
        EXPECT_EQ(Count("mid"), 1);
        EXPECT_NEAR(object->localPosition.x, unseen ? 99 : 5.17f, 0.01f);
        Frames(30);
        EXPECT_FALSE(anim->isPlaying());
        EXPECT_FLOAT_EQ(object->localPosition.x, unseen ? 99 : 10);
        TearDown();
    }
}

TEST_F(AnimationTest, UnscaledClipsRunWhileTheGameIsPaused) {
    anim->AddClip(std::make_shared<const AnimationClip>(Slide(WrapMode::Once)));
    GameObject* other = runtime->CreateObject("Other");
    auto* scaled = other->AddComponent<Animation>();
    scaled->AddClip(std::make_shared<const AnimationClip>(Slide(WrapMode::Once)));
    // Only the first player ignores the time scale. The second, on another object, plays the same
    // clip and must stay at 0 while the scale is zero.
    anim->useUnscaledTime = true;
    runtime->SetTimeScale(0);
    anim->Play("Slide");
    scaled->Play("Slide");
    Frames(30);
    EXPECT_NEAR(object->localPosition.x, 5, 1e-3f);
    EXPECT_FLOAT_EQ(other->localPosition.x, 0);
    // A long hitch counts as at most the engine's maximum frame time.
    runtime->Step(5.0f);
    // The step asks for five seconds, but the clip advances only by the maximum frame time, at ten
    // units a second from 5.
    EXPECT_NEAR(object->localPosition.x, 5 + 10 * runtime->maximumDeltaTime(), 1e-3f);
}

TEST_F(AnimationTest, EventsFireOncePerPassOfThePlayhead) {
    AnimationClip once("Pop", 1);
    once.Event(0, "Mark", "begin").Event(0.5f, "Mark", "mid").Event(1, "Mark", "end");
    anim->AddClip(std::make_shared<const AnimationClip>(once));
    anim->Play("Pop");
    EXPECT_TRUE(events->calls.empty());  // events fire in the animation step
    // Twice the length of the clip, so an event that fired again after the end would show up in
    // the list.
    Frames(120);
    EXPECT_EQ(events->calls, (std::vector<std::string>{"begin", "mid", "end"}));

    struct Case {
        WrapMode wrap;
        float seconds;
        int mids;
        int ends;
    };
    // Loop: 2.4 laps pass "mid" and "end" twice; ping-pong turns at "end" once and
    // passes "mid" going back.
    const Case cases[] = {{WrapMode::Loop, 2.4f, 2, 2},
                          {WrapMode::PingPong, 2.4f, 2, 1},
                          {WrapMode::ClampForever, 4, 1, 1}};
    for (const Case& c : cases) {
        // Cleared for each wrap mode, as the counts below are for one run only.
        events->calls.clear();
        AnimationClip clip("Spin", 1, c.wrap);
        clip.Event(0.5f, "Mark", "mid").Event(1, "Mark", "end");
        anim->AddClip(std::make_shared<const AnimationClip>(clip));
        anim->Play("Spin");
        // Adding a half rounds to the nearest frame. Without it a product just below 144 would be
        // cut to 143.
        Frames(static_cast<int>(c.seconds * 60 + 0.5f));
        EXPECT_EQ(Count("mid"), c.mids) << static_cast<int>(c.wrap);
        EXPECT_EQ(Count("end"), c.ends) << static_cast<int>(c.wrap);
    }
}

TEST_F(AnimationTest, AnEventCanReplaceTheClipAndTheOldClipsLaterEventsDoNotFire) {
    AnimationClip hit("Hit", 1);
    // Two events share the time 0.2 and the swap is listed first. Once it has replaced the clip,
    // even the other event of that same moment must not fire.
    hit.Event(0.2f, "Swap").Event(0.2f, "Mark", "same-time").Event(0.6f, "Mark", "late");
    AnimationClip idle = Slide(WrapMode::Once);
    // Renamed because the helper calls its clip "Slide", while the swap asks for "Idle".
    idle.name = "Idle";
    anim->AddClip(std::make_shared<const AnimationClip>(hit));
    anim->AddClip(std::make_shared<const AnimationClip>(idle));
    events->replaceWith = "Idle";
    object->localPosition.x = 4;
    anim->Play("Hit");
    // A full second, well past 0.6, so the late event would have fired had the old clip gone on.
    Frames(60);
    EXPECT_EQ(events->calls, std::vector<std::string>{"swap"});
    EXPECT_FALSE(anim->IsPlaying("Hit"));
}

TEST_F(AnimationTest, CrossFadeBlendsFromThePresentPose) {
    anim->AddClip(std::make_shared<const AnimationClip>(Slide(WrapMode::ClampForever)));
    object->localPosition.x = 20;
    anim->CrossFade("Slide", 0.5f);
    EXPECT_FLOAT_EQ(object->localPosition.x, 20);  // weight 0 at the start
    Frames(15);                                    // clip at 2.5, weight 0.5
    // Halfway through the fade the pose lies midway between the old 20 and the clip's 2.5, which
    // is 11.25.
    EXPECT_NEAR(object->localPosition.x, 20 + (2.5f - 20) * 0.5f, 1e-2f);
    // After one second the fade is long over and the clip holds its end, so nothing of the
    // starting 20 remains.
    Frames(45);
    EXPECT_NEAR(object->localPosition.x, 10, 1e-3f);
}

TEST_F(AnimationTest, QueuedClipsPlayInTurn) {
    AnimationClip a("A", 0.5f);
    a.Event(0.5f, "Mark", "a");
    AnimationClip b("B", 0.5f);
    b.Event(0.5f, "Mark", "b");
    anim->AddClip(std::make_shared<const AnimationClip>(a));
    anim->AddClip(std::make_shared<const AnimationClip>(b));
    EXPECT_TRUE(anim->PlayQueued("A"));  // nothing plays: starts at once
    EXPECT_TRUE(anim->PlayQueued("B"));
    EXPECT_FALSE(anim->PlayQueued("C"));
    EXPECT_TRUE(anim->IsPlaying("A"));
    // Thirty frames end a clip of half a second, and one more makes sure that the next in the
    // queue has taken over.
    Frames(31);
    EXPECT_TRUE(anim->IsPlaying("B"));
    Frames(31);
    EXPECT_EQ(events->calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationTest, LibraryClipsArePlayableByNameAndLengthsAreKnown) {
    // No length is given, so it comes from the last key, at 0.4 seconds.
    AnimationLibrary::Register("SimpleChip.Destroying",
                               AnimationClip("Destroying").Scale("", {{0.0f, 1.0f}, {0.4f, 0.0f}}));
    EXPECT_TRUE(anim->AddClip("SimpleChip.Destroying"));
    EXPECT_FALSE(anim->AddClip("Nobody.Knows"));
    EXPECT_TRUE(anim->HasClip("Destroying"));
    EXPECT_FLOAT_EQ(anim->ClipLength("Destroying"), 0.4f);
    EXPECT_FLOAT_EQ(anim->ClipLength("Unknown"), 0.0f);
    // The player knows the clip as "Destroying" after adding it, yet the full library key is
    // accepted as well.
    EXPECT_TRUE(anim->Play("SimpleChip.Destroying"));  // the library under its key
}

TEST_F(AnimationTest, AChildRemovedWhileItsClipPlaysIsSkipped) {
    GameObject* child = runtime->CreateObject("Spark", object);
    AnimationClip clip("Burst", 1);
    // The child's track comes first, so skipping it after the child is gone must not stop the
    // root's track behind it.
    clip.Position("Spark", {{0.0f, Vec3{0, 0}}, {1.0f, Vec3{0, 5}}})
        .Position("", {{0.0f, Vec3{0, 0}}, {1.0f, Vec3{3, 0}}});
    anim->AddClip(std::make_shared<const AnimationClip>(clip));
    anim->Play("Burst");
    Frames(10);
    child->Destroy();
    // Seventy frames in all carry the clip past its end, where the surviving track leaves x at 3.
    Frames(60);
    EXPECT_FLOAT_EQ(object->localPosition.x, 3);
}

TEST_F(AnimationTest, AnInactivePlayerHoldsItsPlaceAndGoesOnWhenActiveAgain) {
    anim->AddClip(std::make_shared<const AnimationClip>(Slide(WrapMode::Once)));
    anim->Play("Slide");
    Frames(15);
    // The thirty frames spent inactive do not count. The clip waits at 0.25 seconds, and fifteen
    // more frames after waking bring it to 0.5 and x to 5.
    object->SetActive(false);
    Frames(30);
    object->SetActive(true);
    EXPECT_NEAR(anim->time(), 0.25f, 1e-4f);
    Frames(15);
    EXPECT_NEAR(object->localPosition.x, 5, 1e-3f);
}

}  // namespace
