/*
 * Lays seven glyphs side by side in a fixed box and sets them waving. CandyTitle gives each glyph
 * a holder that keeps its place in the word, and a LetterBob on the holder moves the glyph inside
 * it, each a little later than its left neighbour.
 */
#include "content/pages/CandyTitle.h"

#include <cmath>
#include <string>

#include "content/UiStyle.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UI.h"

using engine::Color;
using engine::GameObject;

namespace {

class LetterBob : public engine::Component {
  public:
    engine::Handle<GameObject> glyph;
    float phase = 0;

  protected:
    void LateUpdate() override {
        if (!glyph) return;
        // Unscaled time keeps the wave going while the game's clock is stopped. A full swing takes
        // about 2 seconds (2 pi / 3.2), and a phase of 0.55 puts a letter about 0.17 seconds
        // behind the one before.
        const float t = static_cast<float>(runtime().unscaledTime()) * 3.2f - phase;
        // Up and down only: a turned letter costs a software renderer a resampled copy
        // every frame, a fifth of a core for the title alone.
        glyph->localPosition.y = 10 * std::sin(t);
    }
};

}  // namespace

GameObject* CandyTitle(GameObject* parent, engine::Vec2 position) {
    // Letters, colours and widths are matched by index, so all three arrays need the same seven
    // entries, the space included.
    const char* word[] = {"M", "a", "t", "c", "h", " ", "3"};
    const Color colors[] = {Color::Hex(0xff5a6a), Color::Hex(0xffa02e), Color::Hex(0xffdd3c),
                            Color::Hex(0x5fd35a), Color::Hex(0x4aa3ff), Color::Hex(0xffffff),
                            Color::Hex(0xc27bff)};
    GameObject* title = UiStyle::Box(parent, "Title", {640, 220});
    UiStyle::Place(*title, {0.5f, 0.5f}, position, {640, 220});
    const float widths[] = {110, 80, 60, 76, 84, 40, 96};
    float total = 0;
    for (float w : widths) total += w;
    // The widths add up to 546, so the word starts at -273: "M" is centred at -218 and "a" at
    // -123.
    float x = -total / 2;
    for (int i = 0; i < 7; ++i) {
        GameObject* holder = UiStyle::Box(title, std::string("Letter") + word[i], {widths[i], 200});
        UiStyle::Place(*holder, {0.5f, 0.5f}, {x + widths[i] / 2, 0}, {widths[i], 200});
        x += widths[i];
        auto* letter =
            UiStyle::Text(holder, "Glyph", word[i], TextStyle::Title, {widths[i] + 40, 200});
        letter->fontSize = 150;
        letter->shrinkToFit = false;
        letter->color = colors[i];
        letter->outlineColor = Color::Hex(0x3a0f2a);
        letter->outlineWidth = 6;
        letter->shadowColor = Color::Hex(0x12001a, 0.5f);
        letter->shadowOffset = {0, -9};
        // The negative inset lets the glyph's box spill 20 past its slot on either side, matching
        // the extra 40 of width above, so the outline has room.
        UiStyle::Stretch(letter->gameObject(), -20);
        auto* bob = holder->AddComponent<LetterBob>();
        bob->glyph = &letter->gameObject();
        bob->phase = 0.55f * i;
    }
    return title;
}
