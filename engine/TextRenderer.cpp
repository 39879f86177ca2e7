/*
 * Lays out a text block around an object's position in screen pixels and emits draw items for it,
 * one per non-empty line plus eight for an outline. Sizes come from the world scale and the view;
 * the layout is done unturned, then each item's centre is turned about the object.
 */
#include "engine/TextRenderer.h"

#include <cmath>

#include "engine/Affine2.h"
#include "engine/Object.h"

namespace engine {

void TextRenderer::BuildDraw(const WorldView& view, DrawList& out) const {
    if (text.empty() || color.a <= 0) return;
    const GameObject& o = gameObject();
    const Vec3 scale = o.lossyScale();
    const float unit = view.pixelsPerUnit * std::fabs(scale.y);  // pixels per local unit
    const int px = static_cast<int>(std::lround(fontSize * unit));
    // Catches text too small to see and also a scale.y of 0, which would be divided by below.
    if (px < 1) return;
    std::vector<std::string> lines;
    // A trailing newline adds an empty last line, which draws nothing but still counts in the
    // block's height.
    for (size_t start = 0;;) {
        const size_t nl = text.find('\n', start);
        lines.push_back(
            text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    const float lineH = Fonts::LineHeight(px, bold);
    float blockW = 0;
    for (const auto& l : lines) blockW = std::max(blockW, Fonts::Measure(l, px, bold).x);
    const float blockH = lineH * lines.size();
    const int h = HorizontalOf(anchor), v = VerticalOf(anchor);
    // Block in pixels around the anchor point, before the object's turn.
    const float left = h < 0 ? 0 : (h > 0 ? -blockW : -blockW / 2);
    const float top = v > 0 ? 0 : (v < 0 ? blockH : blockH / 2);
    const Vec2 origin = view.ToScreen(o.position());
    const float angle = o.rotation();
    const Affine2 turn = Affine2::Translate(origin) * Affine2::Rotate(angle);
    const float outlinePx = outlineWidth * unit;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const Vec2 size = Fonts::Measure(lines[i], px, bold);
        const float cx = h < 0 ? left + size.x / 2 : (h > 0 ? -size.x / 2 : 0);
        // y points up: with two centred lines of 20 pixels, top is 20 and the centres lie at 10
        // and -10.
        const Vec2 local{cx, top - lineH * (i + 0.5f)};
        auto add = [&](Vec2 offset, Color c) {
            DrawItem item;
            item.kind = DrawItem::Kind::Text;
            item.text = lines[i];
            item.fontPx = px;
            item.bold = bold;
            item.color = c;
            item.center = turn.Apply(local + offset);
            // The font size already follows scale.y, so only the width needs the ratio of the two
            // scales.
            item.size = {size.x * std::fabs(scale.x) / std::fabs(scale.y), size.y};
            item.angle = angle;
            out.items.push_back(std::move(item));
        };
        if (outlineColor.a > 0 && outlinePx > 0) {
            static const Vec2 dirs[8] = {{1, 0},
                                         {-1, 0},
                                         {0, 1},
                                         {0, -1},
                                         {0.7071f, 0.7071f},
                                         {-0.7071f, 0.7071f},
                                         {0.7071f, -0.7071f},
                                         {-0.7071f, -0.7071f}};
            Color oc = outlineColor;
            // The outline fades with the text. Its copies are added before the fill, so they lie
            // under it.
            oc.a *= color.a;
            for (const Vec2& d : dirs) add(d * outlinePx, oc);
        }
        add({}, color);
    }
}

}  // namespace engine
