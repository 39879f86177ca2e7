#include <gtest/gtest.h>

#include "engine/Object.h"
#include "engine/Runtime.h"
#include "screens/CPanel.h"
#include "screens/PanelAnimation.h"

using namespace engine;

// A panel's hide clip, played by the engine's clip player, ends with the panel hidden
// and the page counter back at 0, even while the game is paused.
TEST(PanelAnimation, ServesThePanelsClipRoutine) {
    Runtime runtime;
    GameObject* panel = runtime.CreateObject("Panel");
    panel->SetActive(false);
    auto* anim = panel->AddComponent<PanelAnimation>();
    anim->AddClip(std::make_shared<const AnimationClip>(
        AnimationClip("Hide").Scale("", {{0.0f, 1.0f}, {0.25f, 0.0f}})));
    auto* cpanel = panel->AddComponent<CPanel>();
    cpanel->hide = "Hide";
    panel->SetActive(true);
    ASSERT_EQ(cpanel->anim, static_cast<PanelClipPlayer*>(anim));
    EXPECT_FLOAT_EQ(cpanel->anim->ClipLength("Hide"), 0.25f);

    runtime.SetTimeScale(0);
    cpanel->SetVisible(false);
    EXPECT_EQ(CPanel::uiAnimation, 1);
    for (int i = 0; i < 30; ++i) runtime.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(panel->localScale.x, 0);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(CPanel::uiAnimation, 0);
}
