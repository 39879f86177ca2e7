#pragma once
// Text in the world (score bubbles over the board): one or more lines at the
// object's position, sized in world units, turned and scaled with the object.
//
//   auto* t = bubble->AddComponent<TextRenderer>();
//   t->text = "120";
//   t->fontSize = 0.45f;          // world units per em
//   t->bold = true;
//   t->outlineColor = Color::Black().WithAlpha(0.6f);
//   t->sortingLayer = "Effects";
#include <string>

#include "engine/Fonts.h"
#include "engine/Renderer.h"

namespace engine {

class TextRenderer : public Renderer {
  public:
    std::string text;  // '\n' starts a new line
    float fontSize = 0.5f;
    bool bold = false;
    // Which point of the text block sits on the object's position.
    TextAnchor anchor = TextAnchor::MiddleCenter;
    Color outlineColor = Color::Clear();  // drawn when its alpha is above 0
    float outlineWidth = 0.03f;           // world units

    void BuildDraw(const WorldView& view, DrawList& out) const override;
};

}  // namespace engine
