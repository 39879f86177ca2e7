/*
 * Computes easing curves in two steps: a helper bends progress in 0..1, then Between maps the
 * result onto the caller's range. The power curves are defined as ease-in and mirrored for
 * ease-out, the elastic one the other way round, and InOut joins two halves of an ease-in. Get
 * finds a curve by its name.
 */
#include "engine/EasingFunctions.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace {

// Each curve as progress in [0, 1] -> eased progress (0 -> 0, 1 -> 1).
float Between(float start, float end, float eased) {
    // Not clamped, because elastic curves leave 0..1 on purpose: from 10 to 20, an eased value of
    // 1.1 gives 21.
    return start + (end - start) * eased;
}

// Plays the curve at double speed and half height, then its mirror image. With Cubic, 0.25 gives
// 0.125 / 2 = 0.0625 and 0.75 gives 1 - 0.0625 = 0.9375.
float InOut(float (*in)(float), float t) {
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float Pow(float t, int n) {
    float p = 1;
    for (int i = 0; i < n; ++i) p *= t;
    return p;
}

float Quad(float t) {
    return Pow(t, 2);
}
float Cubic(float t) {
    return Pow(t, 3);
}
float Quart(float t) {
    return Pow(t, 4);
}
float Quint(float t) {
    return Pow(t, 5);
}

// A spring that settles at 1 after 0.3 of a period, overshooting by ever less.
float OutElastic(float t) {
    // The ends are returned exactly: at t = 1 the formula below would still be about 0.0005 above
    // 1.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    constexpr float period = 0.3f;
    // The quarter-period shift starts the sine at -1, so the curve leaves from 0. At t = 0.15 the
    // sine peaks and the result is about 1.35.
    return std::pow(2.0f, -10 * t) *
               std::sin((t - period / 4) * (2 * std::numbers::pi_v<float>) / period) +
           1;
}
float InElastic(float t) {
    // Mirrored in time and value, so the swings come first and dip below 0: 0.85 gives about
    // -0.35.
    return 1 - OutElastic(1 - t);
}

}  // namespace

float EasingFunctions::linear(float s, float e, float v) {
    return Between(s, e, v);
}
float EasingFunctions::easeInQuad(float s, float e, float v) {
    return Between(s, e, Quad(v));
}
float EasingFunctions::easeOutQuad(float s, float e, float v) {
    return Between(s, e, 1 - Quad(1 - v));
}
// 2t² then (4 − 2t)·t − 1, computed in this order: callers rely on every bit.
float EasingFunctions::easeInOutQuad(float s, float e, float v) {
    // Both branches give 0.5 at v = 0.5, so the curve has no jump there.
    return Between(s, e, v < 0.5f ? 2 * v * v : (4 - 2 * v) * v - 1);
}
float EasingFunctions::easeInCubic(float s, float e, float v) {
    return Between(s, e, Cubic(v));
}
float EasingFunctions::easeOutCubic(float s, float e, float v) {
    return Between(s, e, 1 - Cubic(1 - v));
}
float EasingFunctions::easeInOutCubic(float s, float e, float v) {
    return Between(s, e, InOut(Cubic, v));
}
float EasingFunctions::easeInQuart(float s, float e, float v) {
    return Between(s, e, Quart(v));
}
float EasingFunctions::easeOutQuart(float s, float e, float v) {
    return Between(s, e, 1 - Quart(1 - v));
}
float EasingFunctions::easeInOutQuart(float s, float e, float v) {
    return Between(s, e, InOut(Quart, v));
}
float EasingFunctions::easeInQuint(float s, float e, float v) {
    return Between(s, e, Quint(v));
}
float EasingFunctions::easeOutQuint(float s, float e, float v) {
    return Between(s, e, 1 - Quint(1 - v));
}
float EasingFunctions::easeInOutQuint(float s, float e, float v) {
    return Between(s, e, InOut(Quint, v));
}
float EasingFunctions::easeInElastic(float s, float e, float v) {
    return Between(s, e, InElastic(v));
}
float EasingFunctions::easeOutElastic(float s, float e, float v) {
    return Between(s, e, OutElastic(v));
}
float EasingFunctions::easeInOutElastic(float s, float e, float v) {
    return Between(s, e, InOut(InElastic, v));
}

// The match is exact and case-sensitive. Callers must test the result before use, since calling an
// empty std::function throws std::bad_function_call.
EasingFunctions::Function EasingFunctions::Get(const std::string& name) {
    static const std::pair<const char*, float (*)(float, float, float)> kCurves[] = {
        {"linear", linear},
        {"easeInQuad", easeInQuad},
        {"easeOutQuad", easeOutQuad},
        {"easeInOutQuad", easeInOutQuad},
        {"easeInCubic", easeInCubic},
        {"easeOutCubic", easeOutCubic},
        {"easeInOutCubic", easeInOutCubic},
        {"easeInQuart", easeInQuart},
        {"easeOutQuart", easeOutQuart},
        {"easeInOutQuart", easeInOutQuart},
        {"easeInQuint", easeInQuint},
        {"easeOutQuint", easeOutQuint},
        {"easeInOutQuint", easeInOutQuint},
        {"easeInElastic", easeInElastic},
        {"easeOutElastic", easeOutElastic},
        {"easeInOutElastic", easeInOutElastic},
    };
    for (const auto& [n, f] : kCurves)
        if (name == n) return f;
    return {};
}
