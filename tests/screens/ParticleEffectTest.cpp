// Where effects draw and when they go: a particle effect takes its layer and order when
// it starts, joins the board when it was made loose, and is removed once its particles
// could have faded; the drawing-order setter reaches only the renderer of its kind.
#include <gtest/gtest.h>

#include <string>

#include "board/Slot.h"
#include "engine/LineRenderer.h"
#include "engine/Object.h"
#include "engine/ParticleSystem.h"
#include "engine/Runtime.h"
#include "engine/Sprite.h"
#include "screens/ParticleEffect.h"
#include "tests/support/Frame.h"

using namespace engine;

namespace {

using game_test::kFrame;

struct EffectScene : ::testing::Test {
    Runtime runtime;
    GameObject* slots = runtime.CreateObject("Slots");

    void SetUp() override {
        // Off the origin on purpose: an effect made at (5, 4) that kept its local position on
        // joining the board would end up at (7, 5), and the test of loose effects would notice.
        slots->SetPosition({2, 1, 0});
        // The folder is static and outlives a test, so each test has to point it at the board of
        // its own runtime.
        Slot::folder = Handle<GameObject>(slots);
    }
    // An effect as the content makes one: a burst of `lifetime` seconds at most.
    GameObject* Effect(GameObject* parent, bool kill) {
        GameObject* fx = runtime.CreateObject("Sparks", parent);
        fx->SetPosition({5, 4, 0});
        auto* p = fx->AddComponent<ParticleSystem>();
        p->duration = 0.1f;
        p->lifetimeMin = 0.2f;
        p->lifetimeMax = 0.5f;
        p->Emit(10);
        // The fields below are set after the component is added. That is early enough because the
        // effect reads them when it starts, in the first step.
        auto* effect = fx->AddComponent<ParticleEffect>();
        effect->sortingLayer = "Effects";
        effect->sortingOrder = 3;
        effect->killAfterLifetime = kill;
        return fx;
    }
    // Runs whole frames until the time is reached, so it may overshoot by part of a frame; bounds
    // in the tests need more room than that.
    void Seconds(float s) {
        for (float t = 0; t < s; t += kFrame) runtime.Step(kFrame);
    }
};

TEST_F(EffectScene, ALooseEffectJoinsTheBoardWhereItIsAndDrawsInItsLayer) {
    GameObject* fx = Effect(nullptr, true);
    runtime.Step(kFrame);
    EXPECT_EQ(fx->parent(), slots);
    EXPECT_FLOAT_EQ(fx->position().x, 5) << "it stays where it was made";
    EXPECT_FLOAT_EQ(fx->position().y, 4);
    const auto* p = fx->GetComponent<ParticleSystem>();
    EXPECT_EQ(p->sortingLayer, "Effects");
    EXPECT_EQ(p->sortingOrder, 3);
}

TEST_F(EffectScene, AnEffectWithAParentKeepsIt) {
    GameObject* owner = runtime.CreateObject("Rocket");
    GameObject* fx = Effect(owner, true);
    runtime.Step(kFrame);
    EXPECT_EQ(fx->parent(), owner);
}

TEST_F(EffectScene, ItGoesOnceItsLastParticleCouldHaveFaded) {
    // Handles rather than pointers, because a handle turns false when its object is removed, where
    // a pointer would dangle.
    const Handle<GameObject> killed(Effect(nullptr, true));
    const Handle<GameObject> kept(Effect(nullptr, false));
    Seconds(0.55f);  // duration 0.1 + the longest life 0.5 = 0.6
    EXPECT_TRUE(killed);
    // Now at least 0.65 seconds have passed, beyond the 0.6 at which the last particle could have
    // faded.
    Seconds(0.1f);
    EXPECT_FALSE(killed);
    EXPECT_TRUE(kept) << "without killAfterLifetime it stays";
}

TEST_F(EffectScene, TheBoardsRemovalTakesItsEffectsAlong) {
    // Made without killAfterLifetime, so it can't vanish by its own timer and only the board's
    // removal explains its end.
    const Handle<GameObject> fx(Effect(nullptr, false));
    // This step is what moves the loose effect under the board; destroyed before it, the board
    // would have no effect to take along.
    runtime.Step(kFrame);
    slots->Destroy();
    runtime.Step(kFrame);
    EXPECT_FALSE(fx);
}

TEST(SetSortingLayer, SetsOnlyTheRendererOfItsKind) {
    Runtime runtime;
    GameObject* o = runtime.CreateObject("Fx");
    auto* sprite = o->AddComponent<SpriteRenderer>();
    auto* particles = o->AddComponent<ParticleSystem>();
    auto* line = o->AddComponent<LineRenderer>();
    const struct {
        SetSortingLayer::Type type;
        Renderer* reached;
    } cases[] = {{SetSortingLayer::Type::Mesh, sprite},
                 {SetSortingLayer::Type::Particle, particles},
                 {SetSortingLayer::Type::Trail, line}};
    // Each round uses a new name and number, so a renderer still holding "Layer1" from the first
    // round can't be mistaken for one reached in the second.
    int order = 0;
    for (const auto& c : cases) {
        auto* setter = o->AddComponent<SetSortingLayer>();
        setter->type = c.type;
        setter->sortingLayerName = "Layer" + std::to_string(++order);
        setter->sortingOrder = order;
        runtime.Step(kFrame);
        // The casts give the list one element type, which the loop needs to deduce it from three
        // different pointers.
        for (Renderer* r : {static_cast<Renderer*>(sprite), static_cast<Renderer*>(particles),
                            static_cast<Renderer*>(line)})
            if (r == c.reached)
                EXPECT_EQ(r->sortingLayer, setter->sortingLayerName) << order;
            else
                EXPECT_NE(r->sortingLayer, setter->sortingLayerName) << order;
        EXPECT_EQ(c.reached->sortingOrder, order);
    }
}

TEST(SetSortingLayer, RefreshAppliesAChangeAndAMissingRendererIsNoFault) {
    Runtime runtime;
    GameObject* o = runtime.CreateObject("Fx");
    auto* setter = o->AddComponent<SetSortingLayer>();  // Mesh, and no sprite yet
    // The setter starts here with no renderer to write to, and the step has to pass quietly.
    runtime.Step(kFrame);
    auto* sprite = o->AddComponent<SpriteRenderer>();
    EXPECT_EQ(sprite->sortingLayer, "Default");
    setter->sortingLayerName = "Foreground";
    setter->sortingOrder = 7;
    // Takes effect within the call: the checks below run without another step.
    setter->Refresh();
    EXPECT_EQ(sprite->sortingLayer, "Foreground");
    EXPECT_EQ(sprite->sortingOrder, 7);
}

}  // namespace
