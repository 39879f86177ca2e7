/*
 * Turns an image element into draw items. With a sprite name, BuildDraw emits one sprite item,
 * cropped to the fill amount; without one it emits a filled rectangle, as two triangles or a
 * generated rounded sprite, and then an optional outline. Rectangles are kept in the element's own
 * units and multiplied by the transform's axis scale to find their pixel size, which TextureSize
 * turns into a texture size. RoundedRectSprite registers the generated shapes in SpriteLibrary by
 * name, so images with equal corner and outline pixels share one entry.
 */
#include "engine/ui/UIImage.h"

#include <cairo.h>

#include <cmath>

#include "engine/Paint.h"
#include "engine/Sprite.h"

namespace engine {
namespace {

// The colour travels in the vertices while the item's own colour stays white. Two triangles share
// the p0-p2 diagonal, and v is 1 at r.y and 0 at r.yMax().
void AddQuad(DrawList& out, const UIDrawContext& ctx, Rect r, Color c) {
    DrawItem item;
    item.kind = DrawItem::Kind::Triangles;
    item.color = Color::White();
    const Vec2 p0 = ctx.toScreen.Apply({r.x, r.y}), p1 = ctx.toScreen.Apply({r.xMax(), r.y}),
               p2 = ctx.toScreen.Apply({r.xMax(), r.yMax()}),
               p3 = ctx.toScreen.Apply({r.x, r.yMax()});
    item.vertices = {{p0, c, {0, 1}}, {p1, c, {1, 1}}, {p2, c, {1, 0}},
                     {p0, c, {0, 1}}, {p2, c, {1, 0}}, {p3, c, {0, 0}}};
    ctx.ApplyClip(item);
    out.items.push_back(std::move(item));
}

// Texture size for a rectangle of `px` pixels: exact while the element is drawn at
// the canvas scale, from the size ladder while it is being scaled (animations).
Vec2 TextureSize(const UIDrawContext& ctx, Vec2 px) {
    const Vec2 s = ctx.toScreen.AxisScale();
    // Within one percent of the canvas scale on both axes counts as at rest: for a canvas scale of
    // 2, anything between 1.98 and 2.02.
    const bool atRest = std::fabs(s.x - ctx.canvasScale) < 0.01f * ctx.canvasScale &&
                        std::fabs(s.y - ctx.canvasScale) < 0.01f * ctx.canvasScale;
    // A side of 0.3 pixels would round to 0, so at least one pixel is kept.
    if (atRest) return {std::max(1.0f, std::round(px.x)), std::max(1.0f, std::round(px.y))};
    return SpriteLibrary::TextureSizeFor(px);
}

}  // namespace

// The name holds every value the painter captures, for example "$rrect/12/3/line". A new painter
// parameter must go into the name too, or Has would find the sprite registered for different
// settings.
std::string UIImage::RoundedRectSprite(int radiusPx, int outlinePx, bool outlineOnly) {
    std::string name = "$rrect/" + std::to_string(radiusPx) + "/" + std::to_string(outlinePx) +
                       (outlineOnly ? "/line" : "/fill");
    if (!SpriteLibrary::Has(name)) {
        SpriteLibrary::Register(name,
                                [radiusPx, outlinePx, outlineOnly](cairo_t* cr, int w, int h) {
                                    cairo_set_source_rgba(cr, 1, 1, 1, 1);
                                    if (outlineOnly) {
                                        // A stroke is centred on its path, so the path moves
                                        // inwards by half the width. With an outline of 4 and a
                                        // radius of 12, it starts at 2 with radius 10, and the
                                        // line covers pixels 0 to 4.
                                        const double half = outlinePx / 2.0;
                                        paint::RoundedRect(cr, half, half, w - outlinePx,
                                                           h - outlinePx,
                                                           std::max(0.0, radiusPx - half));
                                        cairo_set_line_width(cr, outlinePx);
                                        cairo_stroke(cr);
                                    } else {
                                        paint::RoundedRect(cr, 0, 0, w, h, radiusPx);
                                        cairo_fill(cr);
                                    }
                                },
                                {64, 64});
    }
    return name;
}

void UIImage::BuildDraw(const UIDrawContext& ctx, DrawList& out) const {
    const Color c = DrawColor(ctx);
    const float fill = Mathf::Clamp01(fillAmount);
    if (fill <= 0) return;
    Rect r = ctx.rect;
    const Vec2 axis = ctx.toScreen.AxisScale();
    if (!sprite.empty()) {
        // Shrinks one side around the centre. A 200x100 sprite (aspect 2) in a 300x300 rectangle
        // keeps its width and becomes 150 high. An unknown sprite or an empty size leaves the
        // rectangle as it is.
        if (preserveAspect) {
            if (const SpriteInfo* info = SpriteLibrary::Find(sprite);
                info && info->nativePixels.x > 0 && info->nativePixels.y > 0 && r.width > 0 &&
                r.height > 0) {
                const float aspect = info->nativePixels.x / info->nativePixels.y;
                const Vec2 center = r.center();
                if (r.width / r.height > aspect)
                    r.width = r.height * aspect;
                else
                    r.height = r.width / aspect;
                r.x = center.x - r.width / 2;
                r.y = center.y - r.height / 2;
            }
        }
        if (c.a <= 0) return;
        DrawItem item;
        item.kind = DrawItem::Kind::Sprite;
        item.sprite = sprite;
        item.color = c;
        // The texture is sized for the whole rectangle, before the fill is applied, so a moving
        // fillAmount alone does not ask for new texture sizes.
        const Vec2 tex = TextureSize(ctx, {r.width * axis.x, r.height * axis.y});
        item.texW = static_cast<int>(tex.x);
        item.texH = static_cast<int>(tex.y);
        Rect drawn = r;
        if (fillDirection == FillDirection::LeftToRight) {
            drawn.width *= fill;
            item.uv = {0, 0, fill, 1};
        } else {
            drawn.height *= fill;
            // The lower share of the texture is kept, since v grows downwards: a fill of 0.4 shows
            // v from 0.6 to 1.
            item.uv = {0, 1 - fill, 1, fill};
        }
        ctx.Place(item, drawn);
        if (item.size.x >= 0.5f && item.size.y >= 0.5f) out.items.push_back(std::move(item));
        return;
    }
    // A plain rectangle: filled part shrinks the rectangle, so rounded bars stay round.
    if (fillDirection == FillDirection::LeftToRight)
        r.width *= fill;
    else
        r.height *= fill;
    const Vec2 px{r.width * axis.x, r.height * axis.y};
    // Less than half a pixel on either side draws nothing, which also keeps zero sizes away from
    // the division below.
    if (px.x < 0.5f || px.y < 0.5f) return;
    const Vec2 tex = TextureSize(ctx, px);
    // Corner and outline widths are converted to texture pixels, not screen pixels, because the
    // ladder may choose another size. A 200 unit wide rectangle with a 400 pixel texture gives 2,
    // so a radius of 24 becomes 48.
    const float texPerUnit = r.width > 0 ? tex.x / r.width : 1;
    const int radiusPx = static_cast<int>(std::round(cornerRadius * texPerUnit));
    const int outlinePx = static_cast<int>(std::round(outlineWidth * texPerUnit));
    if (c.a > 0) {
        if (radiusPx <= 0) {
            AddQuad(out, ctx, r, c);
        } else {
            DrawItem item;
            item.kind = DrawItem::Kind::Sprite;
            item.sprite = RoundedRectSprite(radiusPx, 0, false);
            item.color = c;
            item.texW = static_cast<int>(tex.x);
            item.texH = static_cast<int>(tex.y);
            ctx.Place(item, r);
            out.items.push_back(std::move(item));
        }
    }
    // Tested apart from the fill, so a transparent fill can still have an outline. It is added
    // after the fill to lie on top, and takes the tint and inherited alpha here because DrawColor
    // supplied only the fill's colour.
    if (outlinePx > 0 && outlineColor.a > 0) {
        Color oc = outlineColor * tint;
        oc.a *= ctx.alpha;
        DrawItem item;
        item.kind = DrawItem::Kind::Sprite;
        item.sprite = RoundedRectSprite(radiusPx, outlinePx, true);
        item.color = oc;
        item.texW = static_cast<int>(tex.x);
        item.texH = static_cast<int>(tex.y);
        ctx.Place(item, r);
        out.items.push_back(std::move(item));
    }
}

}  // namespace engine
