#pragma once
// The frame clocks of the running game (game time follows the time scale, real time
// does not) and the seeded random source. Both read the current Runtime.
#include <cstdint>

namespace engine {

struct Time {
    static float deltaTime();          // scaled seconds of this frame
    static float unscaledDeltaTime();  // real seconds of this frame
    static double time();              // scaled seconds since start
    static double unscaledTime();      // real seconds since start
    static float timeScale();
    static void SetTimeScale(float scale);
    static float maximumDeltaTime();  // a long real frame counts as at most this much game time
    static void SetMaximumDeltaTime(float seconds);
    static uint64_t frameCount();
};

// A small, fast, reproducible generator (xoshiro128**): the same seed gives the same
// game on every machine.
class RandomSource {
  public:
    explicit RandomSource(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    // Integer in [minInclusive, maxExclusive); returns min when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Float in [min, max], both ends included.
    float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1], both ends included.
    float Value();

  private:
    uint32_t s_[4];
};

struct Random {
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value();
    static void InitState(uint64_t seed);
    static RandomSource& Source();
};

}  // namespace engine
