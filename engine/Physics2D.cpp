/*
 * Keeps a list of the current game's colliders and answers point, area and ray queries by walking
 * it. A collider enters the list on construction and leaves on destruction; queries pass over
 * inactive ones and masked-out layers before asking the shape itself. Boxes are tested in the
 * object's local space, circles in world space. Nothing is cached, so results follow the
 * transforms as they are at the call.
 */
#include "engine/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/Object.h"
#include "engine/PerGame.h"

namespace engine {
namespace {

PerGame<std::vector<Collider2D*>> gColliders;

std::vector<Collider2D*>& Registry() {
    return *gColliders;
}

bool InMask(const Collider2D& c, int mask) {
    const int layer = c.gameObject().layer;
    // A layer outside 0..31 has no bit in the mask and matches every mask; testing it first also
    // keeps the shift in range.
    return layer < 0 || layer >= 32 || ((mask >> layer) & 1);
}

}  // namespace

Collider2D::Collider2D() {
    // The list belongs to the current game, so the same game must be current here and in the
    // destructor.
    Registry().push_back(this);
}
Collider2D::~Collider2D() {
    // Erasing keeps the order of the rest, which the newest-first point queries rely on.
    std::erase(Registry(), this);
}
const std::vector<Collider2D*>& Collider2D::All() {
    return Registry();
}

bool Collider2D::isActive() const {
    // A collider stays listed until its destructor runs, so queries need this test to pass over
    // disabled ones and those being removed.
    return isActiveAndEnabled() && !IsDestroying() && !gameObject().IsDestroying();
}

// --- box

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
    const Vec2 p = gameObject().InverseTransformPoint(world).xy() - offset;
    return std::fabs(p.x) <= size.x / 2 + 1e-5f && std::fabs(p.y) <= size.y / 2 + 1e-5f;
}

float BoxCollider2D::IntersectRay(Vec2 origin, Vec2 dir, Vec2& normal) const {
    const GameObject& o = gameObject();
    const Vec2 lo = o.InverseTransformPoint(origin).xy() - offset;
    // Left unnormalised on purpose, so t below stays a world distance. At scale 2, a ray from x =
    // -5 along +x has lo.x = -2.5 and ld.x = 0.5; a box of size 1 is entered at (-0.5 + 2.5) / 0.5
    // = 4, where its world edge x = -1 lies.
    const Vec2 ld =
        o.InverseTransformPoint(origin + dir).xy() - offset - lo;  // local step per world unit
    const Vec2 half = size / 2;
    // Starting at 0 rather than minus infinity makes an origin inside return 0 with axis still -1,
    // and a box behind the ray fail as tmin > tmax.
    float tmin = 0, tmax = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 0;
    const float los[2] = {lo.x, lo.y}, lds[2] = {ld.x, ld.y}, hs[2] = {half.x, half.y};
    for (int i = 0; i < 2; ++i) {
        if (std::fabs(lds[i]) < 1e-9f) {
            // Parallel to this pair of sides: the ray misses unless it already runs between them,
            // and dividing by the tiny step is avoided.
            if (los[i] < -hs[i] || los[i] > hs[i]) return -1;
            continue;
        }
        float t0 = (-hs[i] - los[i]) / lds[i], t1 = (hs[i] - los[i]) / lds[i];
        float s = -1;
        // A ray running towards negative values enters through the high side, so the normal's sign
        // flips with the swap.
        if (t0 > t1) std::swap(t0, t1), s = 1;
        if (t0 > tmin) tmin = t0, axis = i, sign = s;
        tmax = std::min(tmax, t1);
        if (tmin > tmax) return -1;
    }
    Vec2 ln = axis == 0 ? Vec2{sign, 0} : (axis == 1 ? Vec2{0, sign} : Vec2{-dir.x, -dir.y});
    if (axis >= 0) {
        // Transforming two points and subtracting cancels the object's position and leaves only
        // the turned, scaled direction.
        const Vec3 a = o.TransformPoint(Vec3(lo + offset)),
                   b = o.TransformPoint(Vec3(lo + offset + ln));
        ln = (b - a).xy().Normalized();
    }
    normal = ln;
    return tmin;
}

Rect BoxCollider2D::bounds() const {
    const GameObject& o = gameObject();
    const Vec2 h = size / 2;
    const Vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    // All four corners count because the object may be rotated: a 1 by 1 box turned 45 degrees
    // gets bounds about 1.41 wide.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vec2& c : corners) {
        const Vec3 w = o.TransformPoint(Vec3(c + offset));
        x0 = std::min(x0, w.x), x1 = std::max(x1, w.x), y0 = std::min(y0, w.y),
        y1 = std::max(y1, w.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// --- circle

namespace {
float WorldRadius(const CircleCollider2D& c) {
    const Vec3 s = c.gameObject().lossyScale();
    // Absolute values keep the radius positive under mirroring: radius 0.5 at scale (2, -3) gives
    // 1.5.
    return c.radius * std::max(std::fabs(s.x), std::fabs(s.y));
}
Vec2 WorldCenter(const CircleCollider2D& c) {
    return c.gameObject().TransformPoint(Vec3(c.offset)).xy();
}
}  // namespace

bool CircleCollider2D::OverlapPoint(Vec2 world) const {
    const float r = WorldRadius(*this);
    return (world - WorldCenter(*this)).SqrLength() <= r * r + 1e-6f;
}

float CircleCollider2D::IntersectRay(Vec2 origin, Vec2 dir, Vec2& normal) const {
    const Vec2 c = WorldCenter(*this);
    const float r = WorldRadius(*this);
    const Vec2 m = origin - c;
    const float cc = m.SqrLength() - r * r;
    if (cc <= 0) {
        normal = (-dir).Normalized();
        return 0;
    }
    const float b = Vec2::Dot(m, dir);
    // The origin is outside here, so a ray heading away from the centre can't meet the circle.
    if (b > 0) return -1;
    const float disc = b * b - cc;
    if (disc < 0) return -1;
    // The smaller root is the entry point; the formula needs dir to have unit length. From (-5, 0)
    // along +x to a unit circle at the origin: b = -5, cc = 24, disc = 1, t = 4.
    const float t = -b - std::sqrt(disc);
    normal = (origin + dir * t - c).Normalized();
    return t;
}

Rect CircleCollider2D::bounds() const {
    const Vec2 c = WorldCenter(*this);
    const float r = WorldRadius(*this);
    return {c.x - r, c.y - r, 2 * r, 2 * r};
}

// --- queries

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, int layerMask) {
    std::vector<Collider2D*> out;
    const auto& all = Registry();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->isActive() && InMask(**it, layerMask) && (*it)->OverlapPoint(point))
            out.push_back(*it);
    return out;
}

std::vector<Collider2D*> Physics2D::OverlapAreaAll(Rect area, int layerMask) {
    std::vector<Collider2D*> out;
    for (Collider2D* c : Registry()) {
        if (!c->isActive() || !InMask(*c, layerMask)) continue;
        const Rect b = c->bounds();
        // Compares bounds only, so a circle or rotated box can be reported when just the corner of
        // its bounds meets the area.
        if (b.x <= area.xMax() && area.x <= b.xMax() && b.y <= area.yMax() && area.y <= b.yMax())
            out.push_back(c);
    }
    return out;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask) {
    const auto& all = Registry();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->isActive() && InMask(**it, layerMask) && (*it)->OverlapPoint(point)) return *it;
    return nullptr;
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                int layerMask) {
    std::vector<RaycastHit2D> hits;
    const Vec2 dir = direction.Normalized();
    if (dir == Vec2{}) return hits;
    for (Collider2D* c : Registry()) {
        if (!c->isActive() || !InMask(*c, layerMask)) continue;
        Vec2 normal;
        const float t = c->IntersectRay(origin, dir, normal);
        if (t < 0 || t > distance) continue;
        hits.push_back({c, origin + dir * t, normal, t});
    }
    // Stable, so equal distances keep creation order: of two colliders containing the origin,
    // Raycast returns the older.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        return a.distance < b.distance;
    });
    return hits;
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    auto hits = RaycastAll(origin, direction, distance, layerMask);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

}  // namespace engine
