/*
 * Converts colours between red, green, blue and hue, saturation, brightness, and blends two of
 * them in the second form. Hue is a circle of length 1, so the conversions and the blend wrap it
 * back into range. Black and grey have no hue, and each step treats them apart.
 */
#include "screens/HSBColor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

HSBColor HSBColor::FromColor(const engine::Color& color) {
    HSBColor out(0, 0, 0, color.a);
    const float r = color.r, g = color.g, b = color.b;
    const float max = std::max({r, g, b});
    // Black returns here with hue and saturation 0, which also keeps the division by `max` below
    // from meeting zero.
    if (max <= 0) return out;
    const float min = std::min({r, g, b});
    const float delta = max - min;
    out.b = max;
    out.s = delta / max;
    if (delta <= 0) return out;
    float h;
    // The strongest channel picks the third of the circle and the other two the offset in it. Red
    // 1, green 0, blue 0.5 gives -0.5, then -0.083 after the division by 6, wrapped to 0.917.
    if (r >= max)
        h = (g - b) / delta;
    else if (g >= max)
        h = 2 + (b - r) / delta;
    else
        h = 4 + (r - g) / delta;
    h /= 6;
    if (h < 0) h += 1;
    out.h = h;
    return out;
}

engine::Color HSBColor::ToColor(const HSBColor& hsb) {
    const float v = hsb.b;
    engine::Color out(v, v, v, hsb.a);
    if (hsb.s <= 0) return out;
    // Only the fraction of the hue counts, so 1.25 acts as 0.25: times 6 that is 1.5, sector 1
    // with f = 0.5. At full saturation and brightness the result is (0.5, 1, 0).
    const float h = (hsb.h - std::floor(hsb.h)) * 6;
    const int sector = static_cast<int>(h) % 6;
    const float f = h - std::floor(h);
    const float p = v * (1 - hsb.s), q = v * (1 - hsb.s * f), t = v * (1 - hsb.s * (1 - f));
    switch (sector) {
        case 0:
            return {v, t, p, hsb.a};
        case 1:
            return {q, v, p, hsb.a};
        case 2:
            return {p, v, t, hsb.a};
        case 3:
            return {p, q, v, hsb.a};
        case 4:
            return {t, p, v, hsb.a};
        default:
            return {v, p, q, hsb.a};
    }
}

HSBColor HSBColor::Lerp(const HSBColor& a, const HSBColor& b, float t) {
    float h1 = a.h, h2 = b.h, s1 = a.s, s2 = b.s;
    // A colour with no hue of its own takes the other's.
    if (a.b <= 0 || a.s <= 0) {
        h1 = h2;
        if (a.b <= 0) s1 = s2;
    }
    if (b.b <= 0 || b.s <= 0) {
        h2 = h1;
        if (b.b <= 0) s2 = s1;
    }
    // From 0.9 to 0.1 the gap is 0.8, so the end becomes 1.1; halfway is 1.0, which the floor
    // below turns into 0.
    if (std::fabs(h2 - h1) > 0.5f) {
        if (h1 > h2)
            h2 += 1;
        else
            h1 += 1;
    }
    float h = h1 + (h2 - h1) * t;
    h -= std::floor(h);
    return {h, s1 + (s2 - s1) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

std::string HSBColor::ToString() const {
    char text[64];
    std::snprintf(text, sizeof text, "H:%.3f S:%.3f B:%.3f A:%.3f", h, s, b, a);
    return text;
}
