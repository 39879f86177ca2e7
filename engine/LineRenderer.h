#pragma once
// A thick polyline in the world (lightning bolts between chips): points joined by
// quads of `width` world units, coloured by Graphic::color, joints filled so bends
// look whole.
//
//   auto* bolt = obj->AddComponent<LineRenderer>();
//   bolt->points = {from, middle, to};
//   bolt->width = 0.08f;
//   bolt->color = Color::Hex(0xbfe8ff);
//   bolt->sortingLayer = "Effects";
#include <optional>
#include <vector>

#include "engine/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
  public:
    std::vector<Vec3> points;
    float width = 0.1f;
    std::optional<Color> endColor;  // set: the colour fades from Graphic::color to it
    bool useWorldSpace = true;      // false: points are in the object's local space
    bool loop = false;              // joins the last point back to the first

    void SetPositions(std::vector<Vec3> p) { points = std::move(p); }
    int positionCount() const { return static_cast<int>(points.size()); }
    void BuildDraw(const WorldView& view, DrawList& out) const override;
};

}  // namespace engine
