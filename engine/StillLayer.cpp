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
constexpr float kWorthComposing = 0.25f;
// A picture that still holds is composed again for this much more at rest.
constexpr float kWorthGrowing = 0.1f;

}  // namespace

void StillLayer::Reset() {
    lost_ = true;
}

void StillLayer::Clear() {
    *this = StillLayer(stillFrames_);
}

void StillLayer::Compose(const DrawList& list, const std::vector<char>& in, Vec2 screen) {
    held_.clear();
    heldHashes_.clear();
    heldArea_ = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        if (!in[i]) continue;
        held_.push_back(list.items[i]);
        heldHashes_.push_back(DrawItemHash(list.items[i]));
        heldArea_ += AreaOnScreen(DrawBounds(list.items[i]), screen);
    }
    heldBackground = list.background;
    heldScreen = screen;
    lost_ = false;
    sinceCompose_ = 0;
    ++composes_;
    plan_.use = plan_.compose = true;
    plan_.inLayer = in;
}

const StillLayer::Plan& StillLayer::Next(const DrawList& list, size_t first, Vec2 screen) {
    const size_t n = list.items.size();
    first = std::min(first, n);
    {
        const std::vector<size_t> match = MatchDrawItems(previous_, list);
        std::vector<int> ages(n, 0);
        for (size_t i = 0; i < n; ++i)
            if (match[i] != kChanged) ages[i] = std::min(ages_[match[i]] + 1, 1 << 30);
        ages_ = std::move(ages);
        previous_ = list;
    }
    plan_.use = plan_.compose = false;
    plan_.inLayer.assign(n, 0);
    if (!list.clearBackground || n == 0) {
        held_.clear();
        heldHashes_.clear();
        return plan_;
    }
    std::vector<Rect> bounds(n);
    for (size_t i = 0; i < n; ++i) bounds[i] = DrawBounds(list.items[i]);

    // Does the picture still hold? Its items, in their order, and nothing drawn
    // outside it under any of them.
    bool holds =
        !held_.empty() && !lost_ && heldBackground == list.background && heldScreen == screen;
    if (holds) {
        std::unordered_map<uint64_t, std::vector<size_t>> byHash;
        byHash.reserve(n);
        for (size_t i = 0; i < n; ++i) byHash[DrawItemHash(list.items[i])].push_back(i);
        size_t next = 0;
        for (size_t k = 0; k < held_.size() && holds; ++k) {
            holds = false;
            if (auto it = byHash.find(heldHashes_[k]); it != byHash.end())
                for (size_t i : it->second)
                    if (i >= next && list.items[i] == held_[k]) {
                        plan_.inLayer[i] = 1;
                        next = i + 1;
                        holds = true;
                        break;
                    }
        }
        std::vector<size_t> layer;
        for (size_t i = first; i < n && holds; ++i)
            if (plan_.inLayer[i]) layer.push_back(i);
        for (size_t j = first; j < n && holds; ++j) {
            if (plan_.inLayer[j] || bounds[j].width <= 0) continue;
            for (auto it = std::upper_bound(layer.begin(), layer.end(), j); it != layer.end(); ++it)
                if (Overlap(bounds[j], bounds[*it])) {
                    holds = false;
                    break;
                }
        }
        if (!holds) plan_.inLayer.assign(n, 0);
    }
    ++sinceCompose_;
    if (holds && sinceCompose_ % stillFrames_ != 0) {
        plan_.use = true;
        return plan_;
    }

    // What could go into a new picture: items at rest with nothing drawn outside it
    // under them.
    std::vector<char> rest(n, 0);
    float restArea = 0;
    for (size_t i = first; i < n; ++i) {
        if (ages_[i] < stillFrames_ || bounds[i].width <= 0) continue;
        bool under = false;
        for (size_t j = first; j < i && !under; ++j)
            under = !rest[j] && bounds[j].width > 0 && Overlap(bounds[j], bounds[i]);
        if (under) continue;
        rest[i] = 1;
        restArea += AreaOnScreen(bounds[i], screen);
    }
    const float screenArea = screen.x * screen.y;
    if (holds) {
        if (restArea > heldArea_ + kWorthGrowing * screenArea)
            Compose(list, rest, screen);
        else
            plan_.use = true;
        return plan_;
    }
    if (restArea >= kWorthComposing * screenArea) {
        Compose(list, rest, screen);
        return plan_;
    }
    held_.clear();
    heldHashes_.clear();
    return plan_;
}

}  // namespace engine
