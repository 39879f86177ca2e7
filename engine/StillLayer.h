#pragma once
// The part of a window's picture that stays still (a backdrop, the board's cells and
// walls, panels), kept composed in one screen-sized picture: a frame copies it instead
// of drawing those items again. It follows the frames a window draws. Items that have
// not changed for a while go into the picture, in their order, as long as nothing
// drawn outside it lies under them; so the picture, with the other items drawn over it
// in their order, is exactly the frame. The picture is composed again when one of its
// items changes or goes, or when much more has come to rest.
//
//   StillLayer still;
//   const StillLayer::Plan& plan = still.Next(list, first, screen);
//   if (plan.compose) ...   // clear to the background, draw items with inLayer[i] set
//   if (plan.use) ...       // copy the picture, then draw the items without it
//   else ...                // draw every item as usual (and free the picture)
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Math.h"

namespace engine {

class StillLayer {
  public:
    struct Plan {
        bool use = false;           // the picture holds the items marked in `inLayer`
        bool compose = false;       // it must be composed from them first
        std::vector<char> inLayer;  // one per item of the list
    };

    // An item joins the picture after `stillFrames` drawn frames without a change.
    explicit StillLayer(int stillFrames = 30) : stillFrames_(stillFrames) {}

    // The plan for the next drawn frame of `list` on a screen of `screen` pixels;
    // items before `first` are hidden under an opaque one and take no part.
    const Plan& Next(const DrawList& list, size_t first, Vec2 screen);
    // The picture is lost (its texture went): the next frame composes it again.
    void Reset();
    // Forgets everything, the items' history too.
    void Clear();
    // Composes since the start or the last Clear (tests, benchmarks).
    int composes() const { return composes_; }

  private:
    void Compose(const DrawList& list, const std::vector<char>& in, Vec2 screen);

    int stillFrames_;
    DrawList previous_;           // the last frame drawn
    std::vector<int> ages_;       // per item of `previous_`: drawn frames without a change
    std::vector<DrawItem> held_;  // what the picture holds, in drawing order
    std::vector<uint64_t> heldHashes_;
    float heldArea_ = 0;
    Color heldBackground;
    Vec2 heldScreen;
    bool lost_ = false;
    int sinceCompose_ = 0;
    int composes_ = 0;
    Plan plan_;
};

}  // namespace engine
