// Cost of the animation step: 200 objects each playing a looping clip of a chip
// (position, scale, rotation and alpha of a child's sprite), and 200 tweens.
#include <benchmark/benchmark.h>

#include "engine/Animation.h"
#include "engine/Graphic.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/Tween.h"

namespace {

using namespace engine;

// Each curve ends at 1.2 s, the clip's length, on the value it had at 0, so looping brings no
// jump. The paths must match the object names that BM_Sample200Animations creates: "Body" under
// the chip and "Shine" under that.
std::shared_ptr<const AnimationClip> ChipClip() {
    AnimationClip c("Idle", 1.2f, WrapMode::Loop);
    c.PositionY("Body", {{0.0f, 0.0f}, {0.6f, 0.1f}, {1.2f, 0.0f}}, Interpolation::Smooth)
        .Scale("Body", {{0.0f, 1.0f}, {0.3f, 1.08f}, {0.6f, 0.95f}, {1.2f, 1.0f}})
        .Rotation("Body", {{0.0f, -4.0f}, {0.6f, 4.0f}, {1.2f, -4.0f}}, Interpolation::Smooth)
        .Alpha("Body/Shine", {{0.0f, 0.2f}, {0.6f, 0.8f}, {1.2f, 0.2f}})
        .Event(0.6f, "Blink");
    return std::make_shared<const AnimationClip>(c);
}

void BM_Sample200Animations(benchmark::State& state) {
    Runtime runtime;
    const auto clip = ChipClip();
    for (int i = 0; i < 200; ++i) {
        GameObject* chip = runtime.CreateObject("Chip");
        GameObject* body = runtime.CreateObject("Body", chip);
        runtime.CreateObject("Shine", body)->AddComponent<Graphic>();
        body->AddComponent<Graphic>();
        auto* anim = chip->AddComponent<Animation>();
        anim->AddClip(clip);
        anim->Play("Idle");
        // Spreads the phases: object 0 starts at 0 s and object 60 at 0.6 s, so the objects don't
        // all sample the same stretch of the curves or reach the Blink event in one frame.
        anim->SetTime(i * 0.01f);
    }
    // One step outside the timed loop keeps first-frame work out of the figure.
    runtime.Step(1.0f / 60);
    for (auto _ : state) runtime.Step(1.0f / 60);
}
BENCHMARK(BM_Sample200Animations);

void BM_Advance200Tweens(benchmark::State& state) {
    Runtime runtime;
    std::vector<GameObject*> stars;
    for (int i = 0; i < 200; ++i) stars.push_back(runtime.CreateObject("Star"));
    // At 1/60 s a step, 1e9 s would take 6e10 iterations, so the count of running tweens holds at
    // 200.
    for (GameObject* s : stars)
        Tween::MoveTo(s, {3, 4}, 1e9f).SetEase(Ease::OutQuad);  // never ends while measured
    runtime.Step(1.0f / 60);
    for (auto _ : state) runtime.Step(1.0f / 60);
}
BENCHMARK(BM_Advance200Tweens);

}  // namespace
