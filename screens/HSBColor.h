#pragma once
// A colour as hue, saturation and brightness (each 0..1, with alpha), for authored
// effects that shift a hue or fade a brightness without touching the rest.
#include <string>

#include "engine/Math.h"

struct HSBColor {
    float h = 0, s = 0, b = 0, a = 1;

    HSBColor() = default;
    HSBColor(float h_, float s_, float b_, float a_ = 1) : h(h_), s(s_), b(b_), a(a_) {}
    explicit HSBColor(const engine::Color& c) { *this = FromColor(c); }

    static HSBColor FromColor(const engine::Color& color);
    static engine::Color ToColor(const HSBColor& hsb);
    engine::Color ToColor() const { return ToColor(*this); }

    // From `a` to `b` by t in [0, 1], the hue the short way round the circle; a grey or
    // black end takes the other end's hue, so a fade to grey does not pass through
    // other colours.
    static HSBColor Lerp(const HSBColor& a, const HSBColor& b, float t);

    // "H:0.500 S:1.000 B:0.250 A:1.000"
    std::string ToString() const;
};
