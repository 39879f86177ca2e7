#pragma once
// The easing curves authored animations ask for by name, each going from `start` to
// `end` as `value` runs over [0, 1]. Textbook curves (Penner's), so an authored name
// means what an animator expects.
#include <functional>
#include <string>

struct EasingFunctions {
    using Function = std::function<float(float start, float end, float value)>;

    static float linear(float start, float end, float value);
    static float easeInQuad(float start, float end, float value);
    static float easeOutQuad(float start, float end, float value);
    static float easeInOutQuad(float start, float end, float value);
    static float easeInCubic(float start, float end, float value);
    static float easeOutCubic(float start, float end, float value);
    static float easeInOutCubic(float start, float end, float value);
    static float easeInQuart(float start, float end, float value);
    static float easeOutQuart(float start, float end, float value);
    static float easeInOutQuart(float start, float end, float value);
    static float easeInQuint(float start, float end, float value);
    static float easeOutQuint(float start, float end, float value);
    static float easeInOutQuint(float start, float end, float value);
    static float easeInElastic(float start, float end, float value);
    static float easeOutElastic(float start, float end, float value);
    static float easeInOutElastic(float start, float end, float value);

    // The curve of that name; an empty function for a name that is no curve.
    static Function Get(const std::string& name);
};
