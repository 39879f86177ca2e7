#pragma once
// What differs between the picture on screen and the next frame's draw list, so a
// window can skip a frame that shows nothing new and redraw only the parts that
// changed. Items that are the same in both lists and keep their order leave their
// pixels as they are; every other item, old or new, marks its screen bounds.
//
//   DrawChange change = CompareDrawLists(shown, next, screen);
//   if (!change.any) return;                        // nothing to draw
//   for (const Rect& area : change.areas) ...      // redraw each, from the background
//
// Areas are whole pixels with the origin at the bottom-left, inside the screen; they
// may overlap (each is redrawn from the background up, so overlaps draw the same).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Math.h"

namespace engine {

struct DrawChange {
    bool any = false;    // something visible differs
    bool whole = false;  // the whole screen differs (the background, the size)
    // Every differing item is part of an ambient effect (DrawItem::ambient).
    bool ambientOnly = false;
    std::vector<Rect> areas;  // when `any` and not `whole`
};

// For each item of `next`, the index of the same item in `shown`, or kChanged. A
// match keeps its place among the other matches: an item that would draw before one
// it used to follow counts as changed.
constexpr size_t kChanged = static_cast<size_t>(-1);
std::vector<size_t> MatchDrawItems(const DrawList& shown, const DrawList& next);

// A hash of the fields that tell items apart: equal items hash alike.
uint64_t DrawItemHash(const DrawItem& item);

// The screen pixels an item may touch (a pixel of margin for filtering), clipped to
// its clip rectangle; empty when it draws nothing.
Rect DrawBounds(const DrawItem& item);

// Compares `shown` (the picture on screen) with `next`. At most `maxAreas` areas are
// returned; when they would cover most of the screen the change is `whole`.
DrawChange CompareDrawLists(const DrawList& shown, const DrawList& next, Vec2 screen,
                            int maxAreas = 8);

}  // namespace engine
