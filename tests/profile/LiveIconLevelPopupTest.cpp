/*
 * Checks that the heart on the level popup appears only while lives are in use. An event in the
 * popup's clip prompts LiveIconLevelPopup, which activates the heart if the static flag
 * Common::isUseHeart is set. The heart's own looping clip then plays.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "profile/Common.h"
#include "profile/LiveIconLevelPopup.h"

using namespace engine;

namespace {

// The level popup plays its "Show" clip, whose event asks for the heart.
struct PopupFixture : ::testing::Test {
    std::unique_ptr<Runtime> runtime =
        std::make_unique<Runtime>(std::make_unique<HeadlessBackend>());
    GameObject* popup = runtime->CreateObject("LevelSelectedPopup");
    GameObject* heart = runtime->CreateObject("LiveIcon", popup);
    Animation* popupClips = popup->AddComponent<Animation>();
    Animation* heartClips = heart->AddComponent<Animation>();

    PopupFixture() {
        AnimationClip show("Show", 0.5f);
        show.Scale("", {{0.0f, 0.0f}, {0.5f, 1.0f}}).Event(0.25f, "ShowLiveIcon");
        popupClips->AddClip(std::make_shared<const AnimationClip>(show));
        AnimationClip beat("Beat", 1.0f, WrapMode::Loop);
        beat.Scale("", {{0.0f, 1.0f}, {0.5f, 1.2f}, {1.0f, 1.0f}});
        heartClips->AddClip(std::make_shared<const AnimationClip>(beat));
        // No test plays this clip by name, so the beat has to start from the heart being shown.
        heartClips->clip = "Beat";
        heart->SetActive(false);
        popup->AddComponent<LiveIconLevelPopup>()->liveIcon = heart->handle();
    }
    // The flag is static and would carry over into later tests.
    ~PopupFixture() override { Common::isUseHeart = false; }

    void PlayPopup() {
        popupClips->Play("Show");
        // Forty frames are about 0.67 seconds, past the event at 0.25 and the clip's end at 0.5.
        for (int i = 0; i < 40; ++i) runtime->Step(1.0f / 60);
    }
};

TEST_F(PopupFixture, TheHeartStaysHiddenWhileLivesAreNotSpent) {
    PlayPopup();
    EXPECT_FALSE(heart->activeSelf());
    EXPECT_FALSE(heartClips->isPlaying());
}

TEST_F(PopupFixture, TheHeartAppearsAndBeatsWhenLivesAreSpent) {
    Common::isUseHeart = true;
    PlayPopup();
    EXPECT_TRUE(heart->activeSelf());
    EXPECT_TRUE(heartClips->IsPlaying("Beat"));
}

}  // namespace
