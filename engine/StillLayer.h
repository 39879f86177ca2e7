#pragma once
// The part of a window's picture that stays still (a backdrop, the board's cells and
// walls, panels), kept composed in one screen-sized picture: a frame copies it instead
// of drawing those items again. It follows the frames a window draws. Items that have
// not changed for a while go into the picture, in their order, as long as nothing
// drawn outside it lies under them; so the picture, with the other items drawn over it
// in their order, is exactly the frame. When items leave or join it, only the parts of
// the picture they cover are drawn again (DrawDiff.h), so a cascade of chips leaving
// it one by one costs no more than the chips.
//
//   StillLayer still;
//   const StillLayer::Plan& plan = still.Next(list, first, screen);
//   if (plan.compose) ...   // clear to the background, draw items with inLayer[i] set
//   else for (area : plan.areas) ...  // the same, inside each area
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
        bool compose = false;       // it must be composed whole from them first
        std::vector<Rect> areas;    // else where it must be drawn again (screen pixels)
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
    // Whole compositions and partial ones since the start or the last Clear.
    int composes() const { return composes_; }
    int updates() const { return updates_; }

  private:
    int stillFrames_;
    DrawList previous_;      // the last frame drawn
    std::vector<int> ages_;  // per item of `previous_`: drawn frames without a change
    DrawList held_;          // what the picture holds, in drawing order
    std::vector<uint64_t> heldHashes_;
    Vec2 heldScreen;
    bool lost_ = false;
    int composes_ = 0;
    int updates_ = 0;
    Plan plan_;
};

}  // namespace engine
