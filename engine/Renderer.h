#pragma once
// Base of the world's drawables (sprites, text, lines, particles): a Graphic that
// adds its draw items for a camera's view. Game code may derive its own renderer;
// BuildDrawList sorts them by sorting layer and order (SortingLayers.h).
#include "engine/DrawList.h"
#include "engine/Graphic.h"
#include "engine/Math.h"

namespace engine {

// How a camera maps the world to screen pixels (origin bottom-left).
struct WorldView {
    Vec2 cameraPosition;
    Vec2 screenSize;
    float pixelsPerUnit = 100;
    Vec2 ToScreen(Vec3 world) const {
        return {(world.x - cameraPosition.x) * pixelsPerUnit + screenSize.x / 2,
                (world.y - cameraPosition.y) * pixelsPerUnit + screenSize.y / 2};
    }
};

class Renderer : public Graphic {
  public:
    // Appends what this renderer shows through `view`.
    virtual void BuildDraw(const WorldView& view, DrawList& out) const = 0;
};

}  // namespace engine
