/*
 * Decides for each frame which items of a draw list can be copied from a kept picture, and how
 * much of that picture must be drawn again first. Next ages the items against the previous list,
 * recognises those already in the picture, picks the new set and compares it with the old one. The
 * ages, the held list and its hashes carry over from call to call, so Next has to see the frames
 * in the order they are drawn.
 */
#include "engine/StillLayer.h"

#include <algorithm>
#include <unordered_map>

#include "engine/DrawDiff.h"

namespace engine {
namespace {

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

float AreaOnScreen(const Rect& r, Vec2 screen) {
    const float w = std::min(r.xMax(), screen.x) - std::max(r.x, 0.0f);
    const float h = std::min(r.yMax(), screen.y) - std::max(r.y, 0.0f);
    return w > 0 && h > 0 ? w * h : 0;
}

// Composing costs about a frame drawn whole: worth it for a good part of the screen.
constexpr float kWorthKeeping = 0.25f;

}  // namespace

void StillLayer::Reset() {
    // Ages and held items stay, so the next picture is composed at once instead of after a new
    // wait.
    lost_ = true;
}

void StillLayer::Clear() {
    *this = StillLayer(stillFrames_);
}

const StillLayer::Plan& StillLayer::Next(const DrawList& list, size_t first, Vec2 screen) {
    const size_t n = list.items.size();
    first = std::min(first, n);
    {
        const std::vector<size_t> match = MatchDrawItems(previous_, list);
        std::vector<int> ages(n, 0);
        for (size_t i = 0; i < n; ++i)
            if (match[i] != kChanged) ages[i] = std::min(ages_[match[i]] + 1, 1 << 30);
        // Replaced only now, since match points into the old ages and the old list.
        ages_ = std::move(ages);
        previous_ = list;
    }
    plan_.use = plan_.compose = false;
    plan_.areas.clear();
    plan_.inLayer.assign(n, 0);
    const auto drop = [&]() -> const Plan& {
        // With nothing held, the next usable picture is composed whole.
        held_.items.clear();
        heldHashes_.clear();
        return plan_;
    };
    if (!list.clearBackground || n == 0) return drop();

    // What the picture holds and the list still draws, in the same order.
    std::vector<char> held(n, 0);
    if (!held_.items.empty()) {
        std::unordered_map<uint64_t, std::vector<size_t>> byHash;
        byHash.reserve(n);
        for (size_t i = 0; i < n; ++i) byHash[DrawItemHash(list.items[i])].push_back(i);
        // Indices may only rise: held A, B against a list B, A keeps A at 1 and drops B, whose
        // order changed.
        size_t next = 0;
        for (size_t k = 0; k < held_.items.size(); ++k) {
            const auto it = byHash.find(heldHashes_[k]);
            if (it == byHash.end()) continue;
            for (size_t i : it->second)
                if (i >= next && list.items[i] == held_.items[k]) {
                    held[i] = 1;
                    next = i + 1;
                    break;
                }
        }
    }
    // The new picture: what it held or what has rested long enough, with nothing drawn
    // outside it under it.
    std::vector<Rect> bounds(n);
    for (size_t i = first; i < n; ++i) bounds[i] = DrawBounds(list.items[i]);
    float area = 0;
    for (size_t i = first; i < n; ++i) {
        if ((!held[i] && ages_[i] < stillFrames_) || bounds[i].width <= 0) continue;
        bool under = false;
        // The picture goes down first, so an item over an outside one would slip beneath it. An
        // item left out here blocks later ones it touches too.
        for (size_t j = first; j < i && !under; ++j)
            under = !plan_.inLayer[j] && bounds[j].width > 0 && Overlap(bounds[j], bounds[i]);
        if (under) continue;
        plan_.inLayer[i] = 1;
        area += AreaOnScreen(bounds[i], screen);
    }
    if (area < kWorthKeeping * screen.x * screen.y) return drop();

    DrawList next;
    next.background = list.background;
    std::vector<uint64_t> nextHashes;
    for (size_t i = first; i < n; ++i)
        if (plan_.inLayer[i]) {
            next.items.push_back(list.items[i]);
            nextHashes.push_back(DrawItemHash(list.items[i]));
        }
    plan_.use = true;
    if (held_.items.empty() || lost_ || held_.background != next.background ||
        heldScreen != screen) {
        plan_.compose = true;
    } else {
        // Must run before held_ is replaced below, as it yields the parts that differ from the old
        // picture.
        DrawChange change = CompareDrawLists(held_, next, screen);
        if (change.whole)
            plan_.compose = true;
        else if (change.any)
            plan_.areas = std::move(change.areas);
    }
    if (plan_.compose)
        ++composes_;
    else if (!plan_.areas.empty())
        ++updates_;
    held_ = std::move(next);
    heldHashes_ = std::move(nextHashes);
    heldScreen = screen;
    lost_ = false;
    return plan_;
}

}  // namespace engine
