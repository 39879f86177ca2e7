#pragma once
// Text on a canvas, placed in its rectangle by `alignment`, with optional wrapping,
// shrink-to-fit, a drop shadow and an outline. Sizes are canvas units.
//
//   auto* label = obj->AddComponent<UILabel>();
//   label->text = "Level 12";
//   label->fontSize = 48;
//   label->bold = true;
//   label->outlineColor = Color::Hex(0x402000);
//   label->outlineWidth = 3;
//
// Labels are not raycast targets by default: a press on a button's caption reaches
// the button.
#include <string>
#include <vector>

#include "engine/Fonts.h"
#include "engine/ui/UIElement.h"

namespace engine {

class UILabel : public UIElement {
  public:
    UILabel() { raycastTarget = false; }

    std::string text;  // '\n' starts a new line
    float fontSize = 36;
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = false;         // break lines to the rectangle's width
    bool shrinkToFit = false;  // make the font smaller (down to minFontSize) until it fits
    float minFontSize = 10;
    float lineSpacing = 1;
    Color shadowColor = Color::Clear();  // drawn when its alpha is above 0
    Vec2 shadowOffset{2, -3};
    Color outlineColor = Color::Clear();
    float outlineWidth = 2;

    // The font size used after shrink-to-fit, in canvas units.
    float EffectiveFontSize() const;
    // Whether the text, at the size it is drawn, stays inside the rectangle: with
    // shrink-to-fit it is false only when even minFontSize overflows.
    bool Fits() const;
    // The lines as drawn (after wrapping), and the size of the text block, canvas units.
    std::vector<std::string> Lines() const;
    Vec2 PreferredSize() const;

    void BuildDraw(const UIDrawContext& ctx, DrawList& out) const override;

  private:
    std::vector<std::string> LinesAt(float fontSize, float canvasScale) const;
    float FitFontSize(float canvasScale) const;
    bool FitsAt(float fontSize, float canvasScale) const;
};

}  // namespace engine
