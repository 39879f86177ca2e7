/*
 * Works out which parts of the screen must be redrawn to go from one draw list to the next. Items
 * are paired by hash and then by equality, and each unpaired item, old or new, adds its pixel
 * bounds to a small set of merged rectangles. Those rectangles grow around resampled items they
 * would cut, then are clipped to the screen. A background change, or too much covered area, turns
 * the result into a full redraw.
 */
#include "engine/DrawDiff.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace engine {
namespace {

// FNV-1a over the fields that tell items apart; equal items hash alike, and the
// comparison proper is operator==.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void Float(float f) { Bytes(&f, sizeof f); }
    void Int(int i) { Bytes(&i, sizeof i); }
    void Text(const std::string& s) {
        // The length goes in first, so the pairs "ab", "c" and "a", "bc" feed different bytes.
        Int(static_cast<int>(s.size()));
        Bytes(s.data(), s.size());
    }
};

}  // namespace

// Covers only some fields, and of the vertices only the count and the two ends. Items that differ
// elsewhere may share a hash, so a caller must still compare them with operator==.
uint64_t DrawItemHash(const DrawItem& item) {
    Hasher h;
    h.Int(static_cast<int>(item.kind));
    h.Float(item.center.x);
    h.Float(item.center.y);
    h.Float(item.size.x);
    h.Float(item.size.y);
    h.Float(item.angle);
    h.Float(item.color.r);
    h.Float(item.color.g);
    h.Float(item.color.b);
    h.Float(item.color.a);
    h.Text(item.sprite);
    h.Text(item.text);
    h.Int(static_cast<int>(item.vertices.size()));
    if (!item.vertices.empty()) {
        h.Float(item.vertices.front().position.x);
        h.Float(item.vertices.front().position.y);
        h.Float(item.vertices.back().position.x);
        h.Float(item.vertices.back().position.y);
    }
    return h.h;
}

namespace {

float Area(const Rect& r) {
    return r.width * r.height;
}

Rect Union(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
}

bool Overlap(const Rect& a, const Rect& b) {
    // Strict comparisons: rectangles that only share an edge, such as 0..10 and 10..20, do not
    // overlap.
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// Collects dirty rectangles, merging those that overlap and, past `max`, the pair
// whose union adds the least area.
class Areas {
  public:
    explicit Areas(int max) : max_(std::max(1, max)) {}

    // On return no two stored rectangles overlap and there are at most `max_` of them. Empty
    // rectangles are ignored.
    void Add(Rect r) {
        if (r.width <= 0 || r.height <= 0) return;
        // Absorbing a rectangle makes `r` larger, so it may now reach one it missed before; the
        // search starts again until nothing overlaps.
        for (;;) {
            auto it = std::find_if(rects_.begin(), rects_.end(),
                                   [&](const Rect& o) { return Overlap(o, r); });
            if (it == rects_.end()) break;
            r = Union(r, *it);
            rects_.erase(it);
        }
        rects_.push_back(r);
        if (static_cast<int>(rects_.size()) <= max_) return;
        size_t bestA = 0, bestB = 1;
        float bestCost = -1;
        for (size_t a = 0; a < rects_.size(); ++a)
            for (size_t b = a + 1; b < rects_.size(); ++b) {
                // The extra area a merge would redraw: two 10x10 squares with a 10 pixel gap side
                // by side have a 30x10 union, so the cost is 300 - 200 = 100.
                const float cost =
                    Area(Union(rects_[a], rects_[b])) - Area(rects_[a]) - Area(rects_[b]);
                if (bestCost < 0 || cost < bestCost) bestCost = cost, bestA = a, bestB = b;
            }
        const Rect merged = Union(rects_[bestA], rects_[bestB]);
        // `bestB` is the larger index, so erasing it first leaves `bestA` valid.
        rects_.erase(rects_.begin() + static_cast<long>(bestB));
        rects_.erase(rects_.begin() + static_cast<long>(bestA));
        // The union may overlap other rectangles, so it goes through Add again. Each round removes
        // two and adds one, so the recursion ends.
        Add(merged);
    }
    std::vector<Rect>& rects() { return rects_; }
    // One rectangle must contain `r` by itself; being covered by two together does not count.
    bool Covered(const Rect& r) const {
        return std::any_of(rects_.begin(), rects_.end(), [&](const Rect& a) {
            return a.x <= r.x && a.y <= r.y && a.xMax() >= r.xMax() && a.yMax() >= r.yMax();
        });
    }
    bool Touched(const Rect& r) const {
        return std::any_of(rects_.begin(), rects_.end(),
                           [&](const Rect& a) { return Overlap(a, r); });
    }

  private:
    int max_;
    std::vector<Rect> rects_;
};

// An item the renderer resamples (turned, mirrored, scaled, or rasterised triangles)
// may come out a little differently when only part of it is drawn: redrawn, it is
// redrawn whole.
bool Resampled(const DrawItem& item) {
    if (item.kind == DrawItem::Kind::Triangles) return true;
    if (item.angle != 0 || item.flipX || item.flipY) return true;
    if (item.kind != DrawItem::Kind::Sprite) return false;
    // Compares the drawn size with the part of the texture used: half of a 128 pixel texture drawn
    // 64 wide is unscaled. Up to one pixel of difference is tolerated.
    return std::fabs(item.size.x - item.uv.width * item.texW) > 1 ||
           std::fabs(item.size.y - item.uv.height * item.texH) > 1;
}

}  // namespace

Rect DrawBounds(const DrawItem& item) {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (item.kind == DrawItem::Kind::Triangles) {
        // Fewer than three vertices make no triangle, so the bounds are empty.
        if (item.vertices.size() < 3) return {};
        x0 = x1 = item.vertices.front().position.x;
        y0 = y1 = item.vertices.front().position.y;
        for (const DrawVertex& v : item.vertices) {
            x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
        }
    } else {
        // The turned rectangle's corners.
        const float rad = item.angle * 3.14159265f / 180;
        const float c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
        // Half extents of the upright box around the turned rectangle: 100x20 turned by 90 degrees
        // gives 10 and 50.
        const float hw = (item.size.x * c + item.size.y * s) / 2,
                    hh = (item.size.x * s + item.size.y * c) / 2;
        x0 = item.center.x - hw, x1 = item.center.x + hw;
        y0 = item.center.y - hh, y1 = item.center.y + hh;
    }
    // Whole pixels, one more on each side for filtering and rounding.
    Rect r{std::floor(x0) - 1, std::floor(y0) - 1, 0, 0};
    // A span from 10.3 to 20.6 starts at 9 and ends at 22, so its width is 13.
    r.width = std::ceil(x1) + 1 - r.x;
    r.height = std::ceil(y1) + 1 - r.y;
    if (item.clipped) {
        // The clip is rounded outwards too, but gets no extra margin.
        const Rect clip{std::floor(item.clip.x), std::floor(item.clip.y), 0, 0};
        const float cx1 = std::ceil(item.clip.xMax()), cy1 = std::ceil(item.clip.yMax());
        const float ix0 = std::max(r.x, clip.x), iy0 = std::max(r.y, clip.y);
        const float ix1 = std::min(r.xMax(), cx1), iy1 = std::min(r.yMax(), cy1);
        if (ix1 <= ix0 || iy1 <= iy0) return {};
        r = {ix0, iy0, ix1 - ix0, iy1 - iy0};
    }
    return r;
}

std::vector<size_t> MatchDrawItems(const DrawList& shown, const DrawList& next) {
    // Shown items by hash, each bucket in drawing order; a match takes the first
    // unmatched one.
    std::unordered_map<uint64_t, std::vector<size_t>> buckets;
    buckets.reserve(shown.items.size());
    for (size_t i = 0; i < shown.items.size(); ++i)
        buckets[DrawItemHash(shown.items[i])].push_back(i);
    std::vector<char> taken(shown.items.size(), 0);
    // Items start as changed and stay so unless a match is accepted below.
    std::vector<size_t> match(next.items.size(), kChanged);
    size_t lastKept = 0;
    bool anyKept = false;
    for (size_t n = 0; n < next.items.size(); ++n) {
        const DrawItem& item = next.items[n];
        size_t found = kChanged;
        if (auto it = buckets.find(DrawItemHash(item)); it != buckets.end())
            for (size_t i : it->second)
                if (!taken[i] && shown.items[i] == item) {
                    found = i;
                    break;
                }
        // A match must come after the last accepted one. With A, B, C shown and B, A, C next, B
        // takes 1, A is refused because 0 lies before 1, and C takes 2. A refused item is not
        // marked as taken.
        if (found == kChanged || (anyKept && found < lastKept)) continue;
        taken[found] = 1;
        match[n] = found;
        lastKept = found;
        anyKept = true;
    }
    return match;
}

DrawChange CompareDrawLists(const DrawList& shown, const DrawList& next, Vec2 screen,
                            int maxAreas) {
    DrawChange change;
    const Rect whole{0, 0, std::ceil(screen.x), std::ceil(screen.y)};
    if (shown.clearBackground != next.clearBackground || shown.background != next.background) {
        change.any = change.whole = true;
        change.areas = {whole};
        return change;
    }
    Areas areas(maxAreas);
    bool ambientOnly = true;
    const auto mark = [&](const DrawItem& item) {
        const Rect b = DrawBounds(item);
        // An item that draws nothing cannot count as a change, even when the lists differ by it.
        if (b.width <= 0) return;
        change.any = true;
        // A single changed item that is not ambient makes this false for the whole comparison.
        ambientOnly = ambientOnly && item.ambient;
        areas.Add(b);
    };
    const std::vector<size_t> match = MatchDrawItems(shown, next);
    std::vector<char> kept(shown.items.size(), 0);
    for (size_t i = 0; i < next.items.size(); ++i) {
        if (match[i] == kChanged)
            mark(next.items[i]);
        else
            kept[match[i]] = 1;
    }
    // Old items without a match have left their place or changed, so the pixels they covered need
    // repainting as well.
    for (size_t i = 0; i < shown.items.size(); ++i)
        if (!kept[i]) mark(shown.items[i]);
    if (!change.any) return change;
    change.ambientOnly = ambientOnly;
    // Areas grow to hold every resampled item they cut, until none is cut.
    for (int pass = 0; pass < 8; ++pass) {
        bool grown = false;
        for (const DrawItem& item : next.items) {
            if (!Resampled(item)) continue;
            const Rect b = DrawBounds(item);
            // Items outside the areas are not redrawn and items inside one are redrawn whole; only
            // those cut by an edge need more room.
            if (b.width <= 0 || !areas.Touched(b) || areas.Covered(b)) continue;
            areas.Add(b);
            grown = true;
        }
        if (!grown) break;
    }
    float covered = 0;
    for (Rect& r : areas.rects()) {
        const float x0 = std::max(r.x, 0.0f), y0 = std::max(r.y, 0.0f);
        const float x1 = std::min(r.xMax(), whole.width), y1 = std::min(r.yMax(), whole.height);
        // Clipping comes after the growing, so areas wholly off screen drop out here.
        if (x1 <= x0 || y1 <= y0) continue;
        change.areas.push_back({x0, y0, x1 - x0, y1 - y0});
        // Stored areas do not overlap, so the sum counts no pixel twice.
        covered += (x1 - x0) * (y1 - y0);
    }
    if (change.areas.empty()) {
        change.any = false;  // every change lies off screen
        return change;
    }
    // Past most of the screen one pass over everything is cheaper than several.
    if (covered > 0.7f * Area(whole)) {
        // On a 540x960 screen of 518400 pixels, the limit is about 362880.
        change.whole = true;
        change.areas = {whole};
    }
    return change;
}

}  // namespace engine
