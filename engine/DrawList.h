#pragma once
// What one frame draws, in drawing order, in screen pixels with the origin at the
// bottom-left (as Input and the world use). The engine builds it from the scene
// (world renderers through the cameras, then the canvases); a backend only has to
// draw its items in order. Tests read it to check what the player would see.
//
//   DrawList list;
//   BuildDrawList(runtime, backend.ScreenSize(), list);
//
// Three kinds of item:
//   Sprite     a registered sprite (SpriteLibrary) painted at texture size texW x texH,
//              drawn as a rectangle `size` around `center`, turned `angle` degrees
//              counter-clockwise, tinted by `color`; `uv` picks a part of the texture
//              (fills of progress bars).
//   Text       one line of text at font size `fontPx`, drawn into `size` around
//              `center` (its measured size, Fonts.h), turned and tinted like a sprite.
//   Triangles  coloured triangles (lines, dots), optionally textured with `sprite`.
// Every item may carry a clip rectangle (scroll views). DrawDiff.h tells what differs
// between two lists.
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Runtime;

struct DrawVertex {
    Vec2 position;  // screen pixels, origin bottom-left
    Color color;
    Vec2 uv;  // 0..1 across the texture, v = 0 at the top
    bool operator==(const DrawVertex&) const = default;
};

struct DrawItem {
    enum class Kind { Sprite, Text, Triangles } kind = Kind::Sprite;
    Color color = Color::White();
    bool clipped = false;
    Rect clip;  // screen pixels, when `clipped`

    // Sprite and Text
    Vec2 center;
    Vec2 size;
    float angle = 0;  // degrees, counter-clockwise
    bool flipX = false, flipY = false;

    // Sprite (and the texture of Triangles; empty: untextured)
    std::string sprite;
    int texW = 0, texH = 0;
    Rect uv{0, 0, 1, 1};  // fraction of the texture, y from the top

    // Text
    std::string text;
    int fontPx = 0;
    bool bold = false;

    // Triangles: three vertices per triangle
    std::vector<DrawVertex> vertices;

    // Part of a gentle, endless effect (GameObject::ambientMotion): a window may show
    // its motion at a low frame rate while nothing else changes.
    bool ambient = false;

    bool operator==(const DrawItem&) const = default;
};

struct DrawList {
    bool clearBackground = true;
    Color background = Color::Black();
    std::vector<DrawItem> items;
    void Clear() {
        items.clear();
        clearBackground = true;
        background = Color::Black();
    }
};

// Fills `out` with everything the scene draws on a screen of `screenSize` pixels:
// for each enabled camera by depth, the world renderers it sees sorted by sorting
// layer (SortingLayers.h), order and tree order; then every canvas by sorting order,
// its elements in tree order; then, through the cameras again, the world renderers
// of the layers over the interface ("UI").
void BuildDrawList(Runtime& runtime, Vec2 screenSize, DrawList& out);

}  // namespace engine
