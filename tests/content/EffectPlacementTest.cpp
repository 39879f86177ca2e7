// Effects made where something went off: the content registry makes an effect, then
// moves it there; its sparks must leave from there, not from where it was made.
#include <gtest/gtest.h>

#include <string>

#include "content/BoardTemplates.h"
#include "content/SpecialTemplates.h"
#include "engine/Object.h"
#include "engine/ParticleSystem.h"
#include "engine/Runtime.h"

using namespace engine;

namespace {

TEST(EffectPlacement, BurstsLeaveFromWhereTheEffectWasPut) {
    content::RegisterBoardTemplates();
    content::RegisterSpecialTemplates();
    for (const char* name : {"BlockCrush", "StoneCrush", "BranchCrush", "WeedCrush", "JellyCrush",
                             "SimpleMixEffect", "CrossMixEffect"}) {
        Runtime runtime;
        GameObject* fx = runtime.Instantiate(name);
        ASSERT_NE(fx, nullptr) << name;
        const Vec3 there{3, -2, 0};
        fx->SetPosition(there);  // as the content registry does after making it
        runtime.Step(1.0f / 60);
        int sparks = 0;
        for (const ParticleSystem* p : fx->GetComponentsInChildren<ParticleSystem>()) {
            for (const auto& particle : p->particles()) {
                const Vec3 world = p->useWorldSpace
                                       ? Vec3(particle.position)
                                       : p->gameObject().TransformPoint(Vec3(particle.position));
                EXPECT_LT((world - there).Length(), 0.6f) << name;
                ++sparks;
            }
        }
        EXPECT_GT(sparks, 0) << name;
    }
}

}  // namespace
