/*
 * Forwards time and random calls to the current Runtime and implements the random generator behind
 * them. The clock values and the shared generator are reached through the Runtime, so what is set
 * here changes them for its other users too.
 */
#include "engine/Time.h"

#include "engine/Runtime.h"

namespace engine {

float Time::deltaTime() {
    return Runtime::Current().deltaTime();
}
float Time::unscaledDeltaTime() {
    return Runtime::Current().unscaledDeltaTime();
}
double Time::time() {
    return Runtime::Current().time();
}
double Time::unscaledTime() {
    return Runtime::Current().unscaledTime();
}
float Time::timeScale() {
    return Runtime::Current().timeScale();
}
void Time::SetTimeScale(float scale) {
    Runtime::Current().SetTimeScale(scale);
}
float Time::maximumDeltaTime() {
    return Runtime::Current().maximumDeltaTime();
}
void Time::SetMaximumDeltaTime(float s) {
    Runtime::Current().SetMaximumDeltaTime(s);
}
uint64_t Time::frameCount() {
    return Runtime::Current().frameCount();
}

namespace {
uint64_t SplitMix64(uint64_t& x) {
    // Moves x on by reference, so calls in a row give different words.
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
}  // namespace

void RandomSource::Seed(uint64_t seed) {
    uint64_t x = seed;
    const uint64_t a = SplitMix64(x), b = SplitMix64(x);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
    // The generator cannot leave an all-zero state: it would return 0 forever.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t RandomSource::NextU32() {
    // The result comes from the state before it moves on (xoshiro128**).
    const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int RandomSource::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the distance between two ints can overflow an int. For a span of
    // 6, limit is 4294967292 and the top four values are drawn again.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    const uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
    uint64_t r;
    do r = NextU32();
    while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float RandomSource::Value() {
    // Divides by the largest 32-bit value, so both 0 and 1 can come up.
    return static_cast<float>(NextU32() / 4294967295.0);
}

float RandomSource::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

int Random::Range(int a, int b) {
    return Source().Range(a, b);
}
float Random::Range(float a, float b) {
    return Source().Range(a, b);
}
float Random::value() {
    return Source().Value();
}
void Random::InitState(uint64_t seed) {
    Source().Seed(seed);
}
// The static calls share this one generator, so a draw made anywhere through them shifts the
// sequence for the rest.
RandomSource& Random::Source() {
    return Runtime::Current().random();
}

}  // namespace engine
