/*
 * Turns a list of points into triangles for the draw list. The points are projected to the screen,
 * measured for the colour gradient, widened into left and right edge points, and joined segment by
 * segment into quads. Lengths after the projection are screen lengths, and neighbouring quads
 * share their edge points, which keeps bends closed.
 */
#include "engine/LineRenderer.h"

#include <cmath>

#include "engine/Object.h"

namespace engine {

void LineRenderer::BuildDraw(const WorldView& view, DrawList& out) const {
    if (points.size() < 2 || width <= 0) return;
    const GameObject& o = gameObject();
    std::vector<Vec2> p;
    p.reserve(points.size() + 1);
    for (const Vec3& q : points)
        p.push_back(view.ToScreen(useWorldSpace ? q : o.TransformPoint(q)));
    // Repeating the first point makes the closing segment an ordinary one: three points give n = 4
    // and three segments.
    if (loop) p.push_back(p.front());
    const size_t n = p.size();
    // Length along the line, for the colour gradient.
    std::vector<float> along(n, 0);
    for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + Vec2::Distance(p[i - 1], p[i]);
    // If the points coincide the length is 0; using 1 keeps the divisions by total defined.
    const float total = along.back() > 0 ? along.back() : 1;
    const float half = width * view.pixelsPerUnit / 2;

    // Each point gets a left and a right vertex on the bisector of its segments
    // (a mitre, limited so sharp bends do not spike).
    auto normalOf = [&](size_t a, size_t b) {
        const Vec2 d = (p[b] - p[a]).Normalized();
        return Vec2{-d.y, d.x};
    };
    std::vector<Vec2> left(n), right(n);
    for (size_t i = 0; i < n; ++i) {
        Vec2 nrm;
        float scale = 1;
        const bool closed = loop && (i == 0 || i == n - 1);
        if (i == 0 && !closed) {
            nrm = normalOf(0, 1);
        } else if (i == n - 1 && !closed) {
            nrm = normalOf(n - 2, n - 1);
        } else {
            // On a closed line p[0] and p[n - 1] are the same point, so the neighbours are taken
            // from across the seam and both ends get the same edge points.
            const size_t prev = i == 0 ? n - 2 : i - 1;
            const size_t next = i == n - 1 ? 1 : i + 1;
            const Vec2 n1 = normalOf(prev, i == 0 ? n - 1 : i), n2 = normalOf(i, next);
            nrm = (n1 + n2).Normalized();
            // The two normals cancel where the line turns straight back; the incoming one is used
            // then.
            if (nrm == Vec2{}) nrm = n1;
            const float cosHalf = Vec2::Dot(nrm, n1);
            // A right-angle bend has cosHalf 0.707 and scale 1.414, which keeps the full stroke
            // width; a 120 degree turn reaches the limit of 2.
            scale = cosHalf > 0.5f ? 1 / cosHalf : 2;
        }
        left[i] = p[i] + nrm * (half * scale);
        right[i] = p[i] - nrm * (half * scale);
    }
    DrawItem item;
    item.kind = DrawItem::Kind::Triangles;
    item.vertices.reserve((n - 1) * 6);
    for (size_t i = 0; i + 1 < n; ++i) {
        const Color c0 = endColor ? Color::Lerp(color, *endColor, along[i] / total) : color;
        const Color c1 = endColor ? Color::Lerp(color, *endColor, along[i + 1] / total) : color;
        if (Vec2::Distance(p[i], p[i + 1]) < 1e-4f) continue;
        item.vertices.push_back({left[i], c0, {0, 0}});
        item.vertices.push_back({right[i], c0, {0, 1}});
        item.vertices.push_back({right[i + 1], c1, {1, 1}});
        item.vertices.push_back({left[i], c0, {0, 0}});
        item.vertices.push_back({right[i + 1], c1, {1, 1}});
        item.vertices.push_back({left[i + 1], c1, {1, 0}});
    }
    if (!item.vertices.empty()) out.items.push_back(std::move(item));
}

}  // namespace engine
