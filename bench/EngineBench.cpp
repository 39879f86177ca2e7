// Cost of one frame of a scene: the loop every other figure stands on.
#include <benchmark/benchmark.h>

#include "engine/Object.h"
#include "engine/Runtime.h"

namespace {

using namespace engine;

class Spinner : public Component {
  public:
    float angle = 0;
    void Update() override { angle += Time::deltaTime() * 90.0f; }
    Routine Pulse() {
        for (;;) co_await Seconds(0.5f);
    }
    void Start() override { StartRoutine(Pulse()); }
};

void BM_FrameOf200Objects(benchmark::State& state) {
    Runtime runtime;
    for (int i = 0; i < 200; ++i) runtime.CreateObject("Spinner")->AddComponent<Spinner>();
    runtime.Step(1.0f / 60);
    for (auto _ : state) runtime.Step(1.0f / 60);
}
BENCHMARK(BM_FrameOf200Objects);

}  // namespace
