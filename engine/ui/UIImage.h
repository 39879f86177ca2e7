#pragma once
// A picture on a canvas: a sprite stretched to the rectangle, or, without a sprite,
// a plain rectangle with rounded corners and an optional outline. The sprite is
// painted at the rectangle's pixel size, so procedural art stays sharp at any size.
//
//   auto* panel = obj->AddComponent<UIImage>();
//   panel->color = Color::Hex(0x2b3a67);
//   panel->cornerRadius = 24;          // canvas units
//   panel->outlineWidth = 3;
//   panel->outlineColor = Color::Hex(0xffffff, 0.5f);
//   bar->fillAmount = 0.4f;            // progress bars: the left 40 %
#include <string>

#include "engine/ui/UIElement.h"

namespace engine {

class UIImage : public UIElement {
  public:
    std::string sprite;  // empty: a rounded rectangle in `color`
    float cornerRadius = 0;
    float outlineWidth = 0;  // canvas units, drawn inside the edge
    Color outlineColor = Color::Black();
    bool preserveAspect = false;  // sprite keeps its native aspect, centred
    float fillAmount = 1;         // 0..1 of the rectangle drawn
    enum class FillDirection {
        LeftToRight,
        BottomToTop
    } fillDirection = FillDirection::LeftToRight;

    void BuildDraw(const UIDrawContext& ctx, DrawList& out) const override;

    // Name of the built-in sprite for a rounded rectangle (registered on first use).
    static std::string RoundedRectSprite(int radiusPx, int outlinePx, bool outlineOnly);
};

}  // namespace engine
