/*
 * Measures, wraps, shrinks and draws text. FitFontSize picks a font size by asking FitsAt
 * repeatedly, and LinesAt breaks the text at that size; the public queries and BuildDraw all go
 * through these two, so they agree on size and line breaks. Measuring happens in pixels at the
 * canvas scale, and results are divided back into canvas units. BuildDraw then places the lines
 * from the top down, emitting shadow, outline and text items for each.
 */
#include "engine/ui/UILabel.h"

#include <cmath>

#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// There is one more line than there are newlines: an empty text gives one empty line, and "a\n"
// gives "a" and an empty line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        out.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}

int PixelSize(float fontSize, float scale) {
    return std::max(1, static_cast<int>(std::lround(fontSize * scale)));
}

// Looks for a Canvas on the topmost ancestor alone; without one there, the scale is 1.
float CanvasScaleOf(const GameObject& o) {
    const GameObject* top = &o;
    while (top->parent()) top = top->parent();
    if (const Canvas* c = top->GetComponent<Canvas>()) return c->scaleFactor();
    return 1;
}

Vec2 RectSizeOf(const GameObject& o) {
    if (const auto* rt = o.GetComponent<RectTransform>()) return rt->size();
    return RectTransform::SizeOf(o, RectTransform::ParentSizeOf(o));
}

}  // namespace

std::vector<std::string> UILabel::LinesAt(float size, float scale) const {
    if (!wrap) return SplitLines(text);
    const int px = PixelSize(size, scale);
    // The font size is in pixels here, so the wrapping width must be scaled to pixels as well.
    return Fonts::Wrap(text, px, bold, RectSizeOf(gameObject()).x * scale);
}

bool UILabel::FitsAt(float size, float scale) const {
    const Vec2 box = RectSizeOf(gameObject()) * scale;
    const int px = PixelSize(size, scale);
    const auto lines = LinesAt(size, scale);
    float w = 0;
    for (const auto& l : lines) w = std::max(w, Fonts::Measure(l, px, bold).x);
    const float h = Fonts::LineHeight(px, bold) * lineSpacing * lines.size();
    // Half a pixel of slack keeps rounding in the measurements from making a text that just fits
    // count as too large.
    return w <= box.x + 0.5f && h <= box.y + 0.5f;
}

float UILabel::FitFontSize(float scale) const {
    if (!shrinkToFit) return fontSize;
    float size = fontSize;
    // A font size already below minFontSize is never enlarged: 8 with a minimum of 10 stays 8.
    const float floor = std::min(minFontSize, fontSize);
    // Steps down by 5 percent, but by at least 1 unit, so the loop always ends: 36, 34.2, 32.49
    // and so on. The floor is returned without testing it, which is why Fits measures once more.
    while (size > floor && !FitsAt(size, scale))
        size = std::max(floor, size - std::max(1.0f, size * 0.05f));
    return size;
}

bool UILabel::Fits() const {
    const float scale = CanvasScaleOf(gameObject());
    return FitsAt(FitFontSize(scale), scale);
}

float UILabel::EffectiveFontSize() const {
    return FitFontSize(CanvasScaleOf(gameObject()));
}

std::vector<std::string> UILabel::Lines() const {
    const float scale = CanvasScaleOf(gameObject());
    return LinesAt(FitFontSize(scale), scale);
}

Vec2 UILabel::PreferredSize() const {
    const float scale = CanvasScaleOf(gameObject());
    const float size = FitFontSize(scale);
    const int px = PixelSize(size, scale);
    float w = 0;
    const auto lines = LinesAt(size, scale);
    for (const auto& l : lines) w = std::max(w, Fonts::Measure(l, px, bold).x);
    const float h = Fonts::LineHeight(px, bold) * lineSpacing * lines.size();
    return Vec2{w, h} / scale;
}

void UILabel::BuildDraw(const UIDrawContext& ctx, DrawList& out) const {
    if (text.empty()) return;
    const Color c = DrawColor(ctx);
    if (c.a <= 0) return;
    // Pixels per own unit along y: canvas scale times the element's own scales.
    const float unit = ctx.toScreen.AxisScale().y;
    if (unit <= 1e-4f) return;
    // Size and line breaks come from the canvas scale, while glyph pixels come from the element's
    // full scale. An element that is scaled by an animation therefore keeps its line breaks
    // instead of reflowing.
    const float size = FitFontSize(ctx.canvasScale);
    const int px = PixelSize(size, unit);
    const auto lines = LinesAt(size, ctx.canvasScale);
    const float lineH = Fonts::LineHeight(px, bold) * lineSpacing / unit;  // own units
    const float blockH = lineH * lines.size();
    const Rect& r = ctx.rect;
    const int h = HorizontalOf(alignment), v = VerticalOf(alignment);
    // Upper edge of the text block, with y pointing up. For a rectangle from 0 to 100 and a block
    // 60 high, centring gives 50 + 30 = 80.
    float top = v > 0 ? r.yMax() : (v < 0 ? r.y + blockH : r.center().y + blockH / 2);

    // Queues one copy of a line. The offset comes in pixels and is divided by unit, because the
    // transform expects own units.
    auto add = [&](const std::string& line, Vec2 centerLocal, Vec2 offsetPx, Color color) {
        DrawItem item;
        item.kind = DrawItem::Kind::Text;
        item.text = line;
        item.fontPx = px;
        item.bold = bold;
        item.color = color;
        const Vec2 measured = Fonts::Measure(line, px, bold);
        const Vec2 local = centerLocal + offsetPx / unit;
        item.center = ctx.toScreen.Apply(local);
        const Vec2 axis = ctx.toScreen.AxisScale();
        // The font was sized from the y scale, so the width is corrected by the ratio of the axes:
        // 100 measured pixels at scales x 3 and y 2 become 150.
        item.size = {measured.x * axis.x / unit, measured.y};
        item.angle = ctx.toScreen.Angle();
        ctx.ApplyClip(item);
        out.items.push_back(std::move(item));
    };

    Color shadow = shadowColor, outline = outlineColor;
    // These colours do not pass through DrawColor, so the inherited alpha and the tint's alpha are
    // applied here to let them fade with the text.
    shadow.a *= ctx.alpha * tint.a;
    outline.a *= ctx.alpha * tint.a;
    const float o = outlineWidth * ctx.canvasScale;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // A blank line draws nothing, but it still counts in i and so keeps its height.
        if (line.empty()) continue;
        const float w = Fonts::Measure(line, px, bold).x / unit;
        const float cx = h < 0 ? r.x + w / 2 : (h > 0 ? r.xMax() - w / 2 : r.center().x);
        // Centre of the row: with top 80 and lineH 20, the first line sits at 70 and the second at
        // 50.
        const float cy = top - lineH * (i + 0.5f);
        const Vec2 center{cx, cy};
        if (shadow.a > 0) add(line, center, shadowOffset * ctx.canvasScale, shadow);
        if (outline.a > 0 && o > 0) {
            // The outline is eight copies of the line around its centre, all at distance o; 0.7071
            // keeps the diagonals at that distance. With a shadow, a line takes up to ten items,
            // and the text itself must come last to cover them.
            static const Vec2 dirs[8] = {{1, 0},
                                         {-1, 0},
                                         {0, 1},
                                         {0, -1},
                                         {0.7071f, 0.7071f},
                                         {-0.7071f, 0.7071f},
                                         {0.7071f, -0.7071f},
                                         {-0.7071f, -0.7071f}};
            for (const Vec2& d : dirs) add(line, center, d * o, outline);
        }
        add(line, center, {}, c);
    }
}

}  // namespace engine
