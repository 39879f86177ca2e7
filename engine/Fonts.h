#pragma once
// Text measuring, the same in the window and headless so layouts agree. The window
// build installs the SDL_ttf provider (DejaVu Sans, engine/platform/SdlFonts.h);
// without one, widths are estimated from the glyph count. Sizes are in pixels.
//
//   Vec2 size = Fonts::Measure("Level 3", 32, /*bold*/ true);
//   auto lines = Fonts::Wrap(text, 28, false, maxWidthPx);
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

// Where text sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
// -1, 0, +1 for left / center / right and bottom / middle / top.
int HorizontalOf(TextAnchor a);
int VerticalOf(TextAnchor a);

class FontProvider {
  public:
    virtual ~FontProvider() = default;
    // Width and line height of one line of UTF-8 text.
    virtual Vec2 Measure(std::string_view text, int px, bool bold) = 0;
    virtual float LineHeight(int px, bool bold) = 0;
};

class Fonts {
  public:
    // Replaces the provider (nullptr: back to the estimate).
    static void SetProvider(std::unique_ptr<FontProvider> provider);
    static bool HasRealFonts();

    static Vec2 Measure(std::string_view text, int px, bool bold = false);
    static float LineHeight(int px, bool bold = false);
    // Breaks at spaces (and at '\n') so every line fits `maxWidth`; a single word
    // wider than that stays whole on its own line.
    static std::vector<std::string> Wrap(std::string_view text, int px, bool bold, float maxWidth);
};

}  // namespace engine
