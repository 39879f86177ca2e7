/*
 * Drives a particle system through small headless games and checks what it emits, how particles
 * move and age, and what is drawn. Most cases pin the random ranges by setting minimum and maximum
 * equal, so positions and counts follow from the number of frames stepped. The burst case leaves
 * speed random and relies on the game's seed instead.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/DrawList.h"
#include "engine/Object.h"
#include "engine/ParticleSystem.h"
#include "engine/Runtime.h"
#include "tests/support/Frame.h"

using namespace engine;

namespace {

using game_test::kFrame;

// Positions are copied out because the game, and the particles with it, ends when this returns.
std::vector<Vec2> RunBurst(uint64_t seed) {
    Runtime runtime(nullptr, seed);
    auto* p = runtime.CreateObject("Fx")->AddComponent<ParticleSystem>();
    p->speedMin = 1;
    p->speedMax = 4;
    p->Emit(20);
    for (int i = 0; i < 10; ++i) runtime.Step(kFrame);
    std::vector<Vec2> out;
    for (auto& q : p->particles()) out.push_back(q.position);
    return out;
}

TEST(ParticleSystem, TheSameSeedGivesTheSameBurst) {
    EXPECT_EQ(RunBurst(7), RunBurst(7));
    EXPECT_NE(RunBurst(7), RunBurst(8));
}

TEST(ParticleSystem, ParticlesFallFadeAndTheObjectGoesWhenDone) {
    Runtime runtime;
    GameObject* fx = runtime.CreateObject("Fx");
    fx->localPosition = {3, 3};
    auto* p = fx->AddComponent<ParticleSystem>();
    p->lifetimeMin = p->lifetimeMax = 0.5f;
    p->speedMin = p->speedMax = 0;
    p->gravity = {0, -10};
    p->destroyWhenDone = true;
    p->Emit(5);
    EXPECT_EQ(p->particleCount(), 5);
    for (int i = 0; i < 15; ++i) runtime.Step(kFrame);
    ASSERT_EQ(p->particleCount(), 5);
    const auto& q = p->particles().front();
    EXPECT_EQ(q.position.x, 3);
    // A quarter second of falling: about 0.5 x 10 x 0.25^2 below the start.
    EXPECT_NEAR(q.position.y, 3 - 0.3125f, 0.03f);
    Handle<GameObject> handle(fx);
    // With the 15 frames before, 35 frames make about 0.58 s, past the 0.5 s lifetime.
    for (int i = 0; i < 20; ++i) runtime.Step(kFrame);
    EXPECT_FALSE(handle) << "removed once the last particle faded";
}

TEST(ParticleSystem, BurstsRateAndLoopEmitOnTime) {
    Runtime runtime;
    auto* p = runtime.CreateObject("Fx")->AddComponent<ParticleSystem>();
    // Ten seconds outlasts the test, so no particle dies and the counts are pure emission.
    p->lifetimeMin = p->lifetimeMax = 10;
    p->bursts = {{0, 3}, {0.5f, 4}};
    p->rate = 6;  // one every ten frames
    p->duration = 1;
    p->Play();
    EXPECT_EQ(p->particleCount(), 3) << "a burst at time 0 fires on Play";
    for (int i = 0; i < 30; ++i) runtime.Step(kFrame);
    // Half a second at 6 per second adds 3 to the two bursts.
    EXPECT_EQ(p->particleCount(), 3 + 4 + 3);
    for (int i = 0; i < 31; ++i) runtime.Step(kFrame);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->particleCount(), 3 + 4 + 6);
    // 13 particles are alive, so the cap leaves room for one of the hundred.
    p->maxParticles = 14;
    p->Emit(100);
    EXPECT_EQ(p->particleCount(), 14);
}

TEST(ParticleSystem, DrawsOneSpritePerVisibleParticle) {
    Runtime runtime(std::make_unique<HeadlessBackend>(Vec2{200, 200}));
    runtime.CreateObject("Camera")->AddComponent<Camera>()->orthographicSize = 1;
    auto* p = runtime.CreateObject("Fx")->AddComponent<ParticleSystem>();
    p->speedMin = p->speedMax = 0;
    p->startSize = p->endSize = 0.5f;
    p->Emit(4);
    DrawList list;
    BuildDrawList(runtime, {200, 200}, list);
    ASSERT_EQ(list.items.size(), 4u);
    EXPECT_EQ(list.items[0].center, (Vec2{100, 100}));
    // A half height of 1 maps 2 units to 200 pixels, so 0.5 units is 50.
    EXPECT_NEAR(list.items[0].size.x, 50, 1e-3f);
}

}  // namespace
