#pragma once
// The curves the special chips draw with: the eased arc of a ladybird's flight and the
// kinked polyline of a lightning bolt.
#include <cmath>
#include <vector>

#include "engine/EasingFunctions.h"
#include "engine/Math.h"

namespace Curves {

// The sideways bulge of a flight from `start` to `target`: the direction turned a
// quarter counter-clockwise, `share` of the distance long, reversed when `flip`.
inline engine::Vec3 FlightNormal(engine::Vec3 start, engine::Vec3 target, float share, bool flip) {
    const engine::Vec3 d = target - start;
    const float distance = d.Length();
    const engine::Vec3 n = d.Normalized();
    engine::Vec3 normal = engine::Vec3(-n.y, n.x, 0) * (distance * share);
    return flip ? -normal : normal;
}

// Where a flight stands at time t in [0, 1]: eased along the way from `start` to the
// target pushed out by the bulge, which swells and fades with sin(t·π).
inline engine::Vec3 FlightPosition(engine::Vec3 start, engine::Vec3 target, engine::Vec3 normal,
                                   float t) {
    const engine::Vec3 end = target + normal * std::sin(t * engine::kPi);
    return engine::Vec3::Lerp(start, end, EasingFunctions::easeInOutQuad(0, 1, t));
}

// The polyline of a bolt from `a` to `b`: `a`, one point per kink at its share of the
// way plus the kink's offset, then `b`.
inline std::vector<engine::Vec3> BoltPoints(engine::Vec3 a, engine::Vec3 b,
                                            const std::vector<engine::Vec3>& kinks) {
    std::vector<engine::Vec3> points;
    points.reserve(kinks.size() + 2);
    points.push_back(a);
    const float parts = static_cast<float>(kinks.size() + 1);
    for (size_t i = 0; i < kinks.size(); ++i)
        points.push_back(engine::Vec3::Lerp(a, b, static_cast<float>(i + 1) / parts) + kinks[i]);
    points.push_back(b);
    return points;
}

// A new kink offset for a bolt `distance` long from two uniform draws in [0, 1]:
// at most a tenth of the length either way on each axis.
inline engine::Vec3 KinkOffset(float distance, float r1, float r2) {
    return {distance * (2 * r1 - 1) * 0.1f, distance * (2 * r2 - 1) * 0.1f, 0};
}

}  // namespace Curves
