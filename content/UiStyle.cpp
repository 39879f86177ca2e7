/*
 * Paints the user interface's sprites with cairo and assembles its widgets from them.
 * RegisterSprites hands the painters to the sprite library under fixed names, and the builder
 * methods refer to those names, so it has to run before the widgets can show their pictures.
 * Painters take their measures from the width and height they are given, with minimum widths for
 * many lines. The builders create objects through Box, add engine components, and then place the
 * parts with anchors, pivots and offsets. Some measures are shared between a painter and its
 * builder, such as the lip of a button, and have to change together.
 */
#include "content/UiStyle.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "content/BoardArt.h"
#include "engine/Object.h"
#include "engine/Paint.h"
#include "engine/Runtime.h"
#include "engine/Sprite.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIDropdown.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UIToggle.h"

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::SpriteLibrary;
using engine::Vec2;
using engine::paint::RoundedRect;

namespace {

// ---------------------------------------------------------------- painting helpers

void Source(cairo_t* cr, Color c, double alphaScale = 1) {
    // alphaScale multiplies the colour's own alpha, so a translucent colour stays translucent at
    // scale 1.
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alphaScale);
}

Color Shade(Color c, float k) {  // k < 1 darker, k > 1 lighter (towards white)
    // Up to 1 the channels are multiplied; above 1 they move towards white by k - 1. With k = 1.25
    // a channel of 0.6 goes a quarter of the way and becomes 0.7; from k = 2 on the result is
    // white. Alpha is kept.
    if (k <= 1) return {c.r * k, c.g * k, c.b * k, c.a};
    const float t = std::min(1.0f, k - 1);
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

void AddStop(cairo_pattern_t* p, double at, Color c, double alphaScale = 1) {
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a * alphaScale);
}

// Fills the current path with a vertical gradient and keeps the path.
void FillVertical(cairo_t* cr, double y0, double y1, Color top, Color bottom) {
    // cairo_set_source takes its own reference, so the pattern can be destroyed here. Because the
    // path stays, a caller can stroke the same outline next; one that wants a new shape has to
    // clear the path first.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    AddStop(p, 0, top);
    AddStop(p, 1, bottom);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

// Slightly rounded points read as candy rather than as a sheriff's badge.
void CandyStar(cairo_t* cr, double cx, double cy, double outer, double inner) {
    // Only the path and the join are set here. The points become round when the caller strokes the
    // path; a plain fill keeps them sharp. The join stays set in the context afterwards.
    engine::paint::StarPath(cr, cx, cy, outer, inner);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

// top and bottom are the ends of the body's gradient, lip is the strip showing below the body, and
// edge outlines both.
struct ButtonColors {
    Color top, bottom, lip, edge;
};

// There is no default case, so compilers that check enum switches can point out a style added
// without colours.
ButtonColors ColorsOf(ButtonStyle s) {
    switch (s) {
        case ButtonStyle::Green:
            return {Color::Hex(0x9cf06a), Color::Hex(0x35b83c), Color::Hex(0x1f7a2a),
                    Color::Hex(0x175c1f)};
        case ButtonStyle::Blue:
            return {Color::Hex(0x8fd8ff), Color::Hex(0x2f8ef0), Color::Hex(0x1c58a8),
                    Color::Hex(0x143f7a)};
        case ButtonStyle::Orange:
            return {Color::Hex(0xffd877), Color::Hex(0xff9420), Color::Hex(0xc05a0a),
                    Color::Hex(0x8a3f06)};
        case ButtonStyle::Red:
            return {Color::Hex(0xff9a9a), Color::Hex(0xec3f4f), Color::Hex(0xa51f31),
                    Color::Hex(0x7a1423)};
        case ButtonStyle::Purple:
            return {Color::Hex(0xd9a6ff), Color::Hex(0x8d4fe0), Color::Hex(0x5a2aa0),
                    Color::Hex(0x3f1c75)};
        case ButtonStyle::Cream:
            return {Color::Hex(0xfffdf6), Color::Hex(0xffe0b0), Color::Hex(0xcf9a5e),
                    Color::Hex(0xa26a35)};
    }
    // Reached only by a value outside the enum. The recursion ends at once, because Green is
    // handled in the switch.
    return ColorsOf(ButtonStyle::Green);
}

// These words become part of the sprite names, so no two styles may share one, or their sprites
// would be registered under the same name.
const char* StyleName(ButtonStyle s) {
    switch (s) {
        case ButtonStyle::Green:
            return "green";
        case ButtonStyle::Blue:
            return "blue";
        case ButtonStyle::Orange:
            return "orange";
        case ButtonStyle::Red:
            return "red";
        case ButtonStyle::Purple:
            return "purple";
        case ButtonStyle::Cream:
            return "cream";
    }
    return "green";
}

// A candy button: a darker lip below a glossy body. `round` paints a disc.
void PaintButton(cairo_t* cr, int w, int h, ButtonStyle style, bool round) {
    const ButtonColors c = ColorsOf(style);
    // Proportions with a minimum, so that outline and lip stay visible on small buttons. At 400 x
    // 110 the edge is 3.85 and the lip 9.9, which leaves a body of 396.15 x 96.25.
    const double edge = std::max(2.0, std::min(w, h) * 0.035);
    const double lip = std::max(3.0, h * 0.09);
    const double bw = w - edge, bh = h - edge - lip;
    // Half an edge of offset keeps the whole outline on the surface: at height 110 the lip shape
    // ends at 108.075, and half its stroke reaches exactly 110.
    const double x = edge / 2, y = edge / 2;
    const double r = round ? std::min(bw, bh) / 2 : std::min(bh / 2, h * 0.5);

    // lip
    RoundedRect(cr, x, y + lip, bw, bh, r);
    // The lip is the body's shape moved down and painted first, so the body covers all of it but
    // the strip at the bottom.
    Source(cr, c.lip);
    cairo_fill_preserve(cr);
    Source(cr, c.edge);
    cairo_set_line_width(cr, edge);
    cairo_stroke(cr);
    // body
    RoundedRect(cr, x, y, bw, bh, r);
    FillVertical(cr, y, y + bh, c.top, c.bottom);
    Source(cr, c.edge);
    cairo_set_line_width(cr, edge);
    cairo_stroke(cr);
    // gloss on the upper half
    const double inset = std::max(edge * 1.5, bh * 0.1);
    // A highlight inset from the body's edge; its white fades from 0.55 to 0.08 by the middle of
    // the body, so its lower end does not show as a hard line.
    RoundedRect(cr, x + inset, y + inset * 0.7, bw - 2 * inset, bh * 0.42, r * 0.8);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + bh * 0.5);
    AddStop(g, 0, Color::White(), 0.55);
    AddStop(g, 1, Color::White(), 0.08);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// Icons are white shapes with a soft drop below, drawn in a w x h box.
void IconShape(cairo_t* cr, Icon icon, double s, double cx, double cy);

void PaintIcon(cairo_t* cr, int w, int h, Icon icon) {
    const double s = std::min(w, h);
    const double cx = w / 2.0, cy = h / 2.0;
    // IconShape relies on these round caps and joins for its strokes. They are set before the
    // save, so they hold for both passes.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // drop
    cairo_save(cr);
    cairo_translate(cr, 0, s * 0.04);
    // IconShape sets its own opaque sources, so the shadow pass is drawn into a group and faded as
    // a whole. Overlapping parts of an icon then get no darker than the rest.
    cairo_push_group(cr);
    IconShape(cr, icon, s, cx, cy);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.28);
    // Takes back the downward shift, so the icon itself is drawn in the middle, over its drop.
    cairo_restore(cr);
    IconShape(cr, icon, s, cx, cy);
}

// cairo_fill also clears the path, so the next shape of the icon starts empty; WhiteStroke does
// the same.
void WhiteFill(cairo_t* cr) {
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
}

void WhiteStroke(cairo_t* cr, double width) {
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Adds a triangle to the path and leaves filling to the caller. At angle 0 it points right, with
// the tip at size and the base at -0.6 size; angles are radians and turn clockwise on screen.
// Cairo stores path points already transformed, so restoring the matrix does not move the
// triangle.
void Arrow(cairo_t* cr, double x, double y, double angle, double size) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, size, 0);
    cairo_line_to(cr, -size * 0.6, -size * 0.8);
    cairo_line_to(cr, -size * 0.6, size * 0.8);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void IconShape(cairo_t* cr, Icon icon, double s, double cx, double cy) {
    // Offsets are counted from the centre, with y pointing down, so the visible box runs from -50
    // to 50. An icon drawn at 50 pixels has u = 0.5. Every case that paints ends with a fill or
    // stroke that clears the path, which matters because PaintIcon calls this twice.
    const double u = s / 100.0;  // icons are drawn on a 100-unit grid
    auto P = [&](double x, double y) { return std::pair<double, double>{cx + x * u, cy + y * u}; };
    switch (icon) {
        case Icon::None:
            return;
        case Icon::Pause:
            RoundedRect(cr, cx - 26 * u, cy - 30 * u, 18 * u, 60 * u, 6 * u);
            RoundedRect(cr, cx + 8 * u, cy - 30 * u, 18 * u, 60 * u, 6 * u);
            WhiteFill(cr);
            return;
        case Icon::Play: {
            // The triangle runs from -20 to 32. The stroke on top of the fill rounds its corners
            // and makes it 5 units bigger all round.
            cairo_move_to(cr, cx - 20 * u, cy - 32 * u);
            cairo_line_to(cr, cx + 32 * u, cy);
            cairo_line_to(cr, cx - 20 * u, cy + 32 * u);
            cairo_close_path(cr);
            cairo_set_line_width(cr, 10 * u);
            cairo_set_source_rgba(cr, 1, 1, 1, 1);
            cairo_fill_preserve(cr);
            cairo_stroke(cr);
            return;
        }
        case Icon::Restart: {
            // Most of a circle, with the arrow at its open end pointing back round.
            const double r = 27 * u, a0 = -M_PI * 0.2, a1 = M_PI * 1.45;
            // cairo_arc draws a line from any current point to its start, so the path is emptied
            // first. The arc sweeps 1.65 pi, about 297 degrees, and leaves a gap of about 63.
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy + 3 * u, r, a0, a1);
            WhiteStroke(cr, 12 * u);
            // (-sin, cos) is the tangent of a circle in the direction of growing angles. The head
            // is pushed 6 units along it, so it sits ahead of the stroke's end instead of on top
            // of it.
            const double tx = -std::sin(a1), ty = std::cos(a1);  // direction of travel at a1
            Arrow(cr, cx + r * std::cos(a1) + tx * 6 * u,
                  cy + 3 * u + r * std::sin(a1) + ty * 6 * u, std::atan2(ty, tx), 20 * u);
            WhiteFill(cr);
            return;
        }
        case Icon::Home: {
            // The outline starts at the roof's peak and runs clockwise. The door is a notch in
            // that outline, not a separate hole: 16 units wide, of which the 6-unit stroke takes 3
            // on each side and leaves 10.
            auto [x0, y0] = P(0, -36);
            cairo_move_to(cr, x0, y0);
            cairo_line_to(cr, cx + 38 * u, cy - 4 * u);
            cairo_line_to(cr, cx + 26 * u, cy - 4 * u);
            cairo_line_to(cr, cx + 26 * u, cy + 32 * u);
            cairo_line_to(cr, cx + 8 * u, cy + 32 * u);
            cairo_line_to(cr, cx + 8 * u, cy + 12 * u);
            cairo_line_to(cr, cx - 8 * u, cy + 12 * u);
            cairo_line_to(cr, cx - 8 * u, cy + 32 * u);
            cairo_line_to(cr, cx - 26 * u, cy + 32 * u);
            cairo_line_to(cr, cx - 26 * u, cy - 4 * u);
            cairo_line_to(cr, cx - 38 * u, cy - 4 * u);
            cairo_close_path(cr);
            cairo_set_line_width(cr, 6 * u);
            cairo_set_source_rgba(cr, 1, 1, 1, 1);
            cairo_fill_preserve(cr);
            cairo_stroke(cr);
            return;
        }
        case Icon::Settings: {
            // a cog: eight teeth around a ring
            const int teeth = 8;
            cairo_new_path(cr);
            // Sixteen arcs of 22.5 degrees alternate between radius 40 for a tooth and 29 for a
            // gap. cairo_arc joins each one to the last with a straight line, and these lines form
            // the sides of the teeth.
            for (int i = 0; i < teeth * 2; ++i) {
                const double a0 = (i - 0.5) * M_PI / teeth, a1 = (i + 0.5) * M_PI / teeth;
                const double r = (i % 2 == 0 ? 40 : 29) * u;
                cairo_arc(cr, cx, cy, r, a0, a1);
            }
            cairo_close_path(cr);
            // A new sub-path keeps a line from being drawn between the rim and the hole.
            cairo_new_sub_path(cr);
            cairo_arc_negative(cr, cx, cy, 13 * u, 2 * M_PI, 0);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            WhiteFill(cr);
            // The fill rule is context state: even-odd would otherwise stay on and punch holes
            // where the pieces of later shapes overlap.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            return;
        }
        case Icon::List:
            // Three rows, 22 units apart around the centre. The new sub-path stops cairo_arc from
            // joining a bullet to the row before.
            for (int i = -1; i <= 1; ++i) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, cx - 26 * u, cy + i * 22 * u, 7 * u, 0, 2 * M_PI);
                RoundedRect(cr, cx - 12 * u, cy + i * 22 * u - 6 * u, 46 * u, 12 * u, 6 * u);
            }
            WhiteFill(cr);
            return;
        case Icon::Next:
            // The tip lies at 24 and the stroke adds 4, so the triangle runs into the bar that
            // starts at 24 and both read as one sign.
            Arrow(cr, cx - 6 * u, cy, 0, 30 * u);
            cairo_set_line_width(cr, 8 * u);
            cairo_set_source_rgba(cr, 1, 1, 1, 1);
            cairo_fill_preserve(cr);
            cairo_stroke(cr);
            RoundedRect(cr, cx + 24 * u, cy - 30 * u, 12 * u, 60 * u, 6 * u);
            WhiteFill(cr);
            return;
        case Icon::Close:
            cairo_move_to(cr, cx - 24 * u, cy - 24 * u);
            cairo_line_to(cr, cx + 24 * u, cy + 24 * u);
            cairo_move_to(cr, cx + 24 * u, cy - 24 * u);
            cairo_line_to(cr, cx - 24 * u, cy + 24 * u);
            WhiteStroke(cr, 15 * u);
            return;
        case Icon::Moves: {
            // two arrows trading places
            cairo_move_to(cr, cx - 34 * u, cy - 15 * u);
            cairo_line_to(cr, cx + 14 * u, cy - 15 * u);
            cairo_move_to(cr, cx + 34 * u, cy + 15 * u);
            cairo_line_to(cr, cx - 14 * u, cy + 15 * u);
            WhiteStroke(cr, 11 * u);
            Arrow(cr, cx + 24 * u, cy - 15 * u, 0, 16 * u);
            Arrow(cr, cx - 24 * u, cy + 15 * u, M_PI, 16 * u);
            WhiteFill(cr);
            return;
        }
        case Icon::Clock:
            cairo_new_path(cr);
            // The face sits 4 units low to leave room for the button on top; both hands start from
            // that lowered centre.
            cairo_arc(cr, cx, cy + 4 * u, 32 * u, 0, 2 * M_PI);
            WhiteStroke(cr, 9 * u);
            cairo_move_to(cr, cx, cy + 4 * u);
            cairo_line_to(cr, cx, cy - 16 * u);
            cairo_move_to(cr, cx, cy + 4 * u);
            cairo_line_to(cr, cx + 14 * u, cy + 12 * u);
            WhiteStroke(cr, 8 * u);
            RoundedRect(cr, cx - 10 * u, cy - 44 * u, 20 * u, 10 * u, 4 * u);
            WhiteFill(cr);
            return;
        case Icon::Star:
            // The stroke in the fill's colour is what rounds the points, through the join
            // CandyStar sets.
            CandyStar(cr, cx, cy + 3 * u, 42 * u, 19 * u);
            cairo_set_line_width(cr, 6 * u);
            cairo_set_source_rgba(cr, 1, 1, 1, 1);
            cairo_fill_preserve(cr);
            cairo_stroke(cr);
            return;
        case Icon::Coin: {
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy, 38 * u, 0, 2 * M_PI);
            // Unlike the white icons, the coin brings its own colours: a vertical gradient, a dark
            // rim, and a fainter inner ring.
            cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - 38 * u, 0, cy + 38 * u);
            AddStop(p, 0, Color::Hex(0xfff2a0));
            AddStop(p, 1, Color::Hex(0xf2a516));
            cairo_set_source(cr, p);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(p);
            Source(cr, UiColor::GoldDark);
            cairo_set_line_width(cr, 6 * u);
            cairo_stroke(cr);
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy, 24 * u, 0, 2 * M_PI);
            Source(cr, UiColor::GoldDark, 0.6);
            cairo_set_line_width(cr, 5 * u);
            cairo_stroke(cr);
            return;
        }
        case Icon::Plus:
            cairo_move_to(cr, cx - 28 * u, cy);
            cairo_line_to(cr, cx + 28 * u, cy);
            cairo_move_to(cr, cx, cy - 28 * u);
            cairo_line_to(cr, cx, cy + 28 * u);
            WhiteStroke(cr, 16 * u);
            return;
        case Icon::Music:
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx - 18 * u, cy + 24 * u, 13 * u, 0, 2 * M_PI);
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + 24 * u, cy + 16 * u, 13 * u, 0, 2 * M_PI);
            WhiteFill(cr);
            // The stems start at the height of the note heads' centres and overlap them, and the
            // beam joins both tops in one stroke.
            cairo_move_to(cr, cx - 7 * u, cy + 24 * u);
            cairo_line_to(cr, cx - 7 * u, cy - 26 * u);
            cairo_line_to(cr, cx + 35 * u, cy - 36 * u);
            cairo_line_to(cr, cx + 35 * u, cy + 16 * u);
            // Flat ends stop the stems exactly at the heads' centres. The round cap is put back
            // afterwards, because other strokes and PaintIcon's second pass expect it.
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
            WhiteStroke(cr, 9 * u);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            return;
        case Icon::Sound:
            cairo_move_to(cr, cx - 38 * u, cy - 12 * u);
            cairo_line_to(cr, cx - 22 * u, cy - 12 * u);
            cairo_line_to(cr, cx, cy - 32 * u);
            cairo_line_to(cr, cx, cy + 32 * u);
            cairo_line_to(cr, cx - 22 * u, cy + 12 * u);
            cairo_line_to(cr, cx - 38 * u, cy + 12 * u);
            cairo_close_path(cr);
            cairo_set_line_width(cr, 5 * u);
            cairo_set_source_rgba(cr, 1, 1, 1, 1);
            cairo_fill_preserve(cr);
            cairo_stroke(cr);
            cairo_new_path(cr);
            // Two sound waves of about 51 degrees either way from the axis, at radii 20 and 36
            // around the same point. Each starts from an empty path, so no line links it to the
            // shape before.
            cairo_arc(cr, cx + 4 * u, cy, 20 * u, -M_PI / 3.5, M_PI / 3.5);
            WhiteStroke(cr, 7 * u);
            cairo_new_path(cr);
            cairo_arc(cr, cx + 4 * u, cy, 36 * u, -M_PI / 3.5, M_PI / 3.5);
            WhiteStroke(cr, 7 * u);
            return;
        case Icon::Check:
            cairo_move_to(cr, cx - 30 * u, cy + 2 * u);
            cairo_line_to(cr, cx - 8 * u, cy + 24 * u);
            cairo_line_to(cr, cx + 32 * u, cy - 24 * u);
            WhiteStroke(cr, 15 * u);
            return;
        case Icon::Target:
            // With a stroke of 8 the rings cover radii 34 to 42 and 18 to 26, which leaves clear
            // bands between them and around the dot of 8.
            for (double r : {38.0, 22.0}) {
                cairo_new_path(cr);
                cairo_arc(cr, cx, cy, r * u, 0, 2 * M_PI);
                WhiteStroke(cr, 8 * u);
            }
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy, 8 * u, 0, 2 * M_PI);
            WhiteFill(cr);
            return;
        // Goal icons are coloured: they sit on the level's dark bar.
        case Icon::Jelly: {
            RoundedRect(cr, cx - 34 * u, cy - 30 * u, 68 * u, 64 * u, 18 * u);
            // The gradient spans exactly the body's height, from -30 to 34, so both end colours
            // appear in full.
            cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - 30 * u, 0, cy + 34 * u);
            AddStop(p, 0, Color::Hex(0xffb3de));
            AddStop(p, 1, Color::Hex(0xe8489e));
            cairo_set_source(cr, p);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(p);
            Source(cr, Color::Hex(0x8a1f5c));
            cairo_set_line_width(cr, 5 * u);
            cairo_stroke(cr);
            RoundedRect(cr, cx - 22 * u, cy - 22 * u, 20 * u, 12 * u, 6 * u);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
            cairo_fill(cr);
            return;
        }
        case Icon::Block: {
            RoundedRect(cr, cx - 34 * u, cy - 34 * u, 68 * u, 68 * u, 8 * u);
            FillVertical(cr, cy - 34 * u, cy + 34 * u, Color::Hex(0xe2b27a), Color::Hex(0xa86a33));
            Source(cr, Color::Hex(0x5e3512));
            cairo_set_line_width(cr, 5 * u);
            cairo_stroke(cr);
            // The cross ends at 30 units, and its round caps add 3, so it stays inside the block's
            // edge at 34.
            cairo_move_to(cr, cx - 30 * u, cy - 30 * u);
            cairo_line_to(cr, cx + 30 * u, cy + 30 * u);
            cairo_move_to(cr, cx + 30 * u, cy - 30 * u);
            cairo_line_to(cr, cx - 30 * u, cy + 30 * u);
            Source(cr, Color::Hex(0x5e3512), 0.7);
            cairo_set_line_width(cr, 6 * u);
            cairo_stroke(cr);
            return;
        }
        case Icon::Colors: {
            const Color dots[] = {Color::Hex(0xf2434f), Color::Hex(0x4fc54a), Color::Hex(0x3f8cf2),
                                  Color::Hex(0xffd23a)};
            // Centres lie 34 units apart and each dot, with half its outline, is 17 in radius, so
            // neighbours just touch.
            const double at[][2] = {{-17, -17}, {17, -17}, {-17, 17}, {17, 17}};
            for (int i = 0; i < 4; ++i) {
                cairo_new_path(cr);
                cairo_arc(cr, cx + at[i][0] * u, cy + at[i][1] * u, 15 * u, 0, 2 * M_PI);
                Source(cr, dots[i]);
                cairo_fill_preserve(cr);
                Source(cr, Shade(dots[i], 0.5f));
                cairo_set_line_width(cr, 4 * u);
                cairo_stroke(cr);
            }
            return;
        }
        case Icon::Drop: {
            // Four curves: tip to right side, to the bottom, to left side and back. The left half
            // mirrors the right, so a change to one control point needs its twin changed too. At
            // the widest points the controls lie straight above and below, which keeps the sides
            // smooth.
            cairo_move_to(cr, cx, cy - 40 * u);
            cairo_curve_to(cr, cx + 12 * u, cy - 18 * u, cx + 32 * u, cy - 2 * u, cx + 32 * u,
                           cy + 12 * u);
            cairo_curve_to(cr, cx + 32 * u, cy + 32 * u, cx + 16 * u, cy + 40 * u, cx, cy + 40 * u);
            cairo_curve_to(cr, cx - 16 * u, cy + 40 * u, cx - 32 * u, cy + 32 * u, cx - 32 * u,
                           cy + 12 * u);
            cairo_curve_to(cr, cx - 32 * u, cy - 2 * u, cx - 12 * u, cy - 18 * u, cx, cy - 40 * u);
            cairo_close_path(cr);
            FillVertical(cr, cy - 40 * u, cy + 40 * u, Color::Hex(0xfff0b8), Color::Hex(0xf2a81e));
            Source(cr, Color::Hex(0x9a5a00));
            cairo_set_line_width(cr, 5 * u);
            cairo_stroke(cr);
            return;
        }
        case Icon::Jam: {
            RoundedRect(cr, cx - 28 * u, cy - 22 * u, 56 * u, 58 * u, 14 * u);
            FillVertical(cr, cy - 22 * u, cy + 36 * u, Color::Hex(0xff7aa0), Color::Hex(0xb3173f));
            Source(cr, Color::Hex(0x6a0c25));
            cairo_set_line_width(cr, 5 * u);
            cairo_stroke(cr);
            // The lid comes after the jar and overlaps its top by 2 units, so no gap shows between
            // them.
            RoundedRect(cr, cx - 32 * u, cy - 38 * u, 64 * u, 18 * u, 6 * u);
            FillVertical(cr, cy - 38 * u, cy - 20 * u, Color::Hex(0xfff1d0), Color::Hex(0xd9a560));
            Source(cr, Color::Hex(0x6a4015));
            cairo_set_line_width(cr, 4 * u);
            cairo_stroke(cr);
            return;
        }
        case Icon::Duel: {
            // The same three bars, a blade, a guard and a grip, turned 45 degrees to either side.
            // The origin is moved to the centre first, which is why these coordinates leave out cx
            // and cy.
            for (int side : {-1, 1}) {
                cairo_save(cr);
                cairo_translate(cr, cx, cy);
                cairo_rotate(cr, side * M_PI / 4);
                RoundedRect(cr, -5 * u, -42 * u, 10 * u, 58 * u, 4 * u);
                RoundedRect(cr, -16 * u, 14 * u, 32 * u, 8 * u, 4 * u);
                RoundedRect(cr, -5 * u, 20 * u, 10 * u, 20 * u, 4 * u);
                cairo_restore(cr);
            }
            // All six bars are filled as one path. With the winding rule the crossing stays solid,
            // since both halves run in the same direction.
            WhiteFill(cr);
            return;
        }
    }
}

// The second half of each icon's sprite name, so every icon needs a word of its own.
const char* IconName(Icon icon) {
    switch (icon) {
        case Icon::None:
            return "none";
        case Icon::Pause:
            return "pause";
        case Icon::Play:
            return "play";
        case Icon::Restart:
            return "restart";
        case Icon::Home:
            return "home";
        case Icon::List:
            return "list";
        case Icon::Next:
            return "next";
        case Icon::Close:
            return "close";
        case Icon::Moves:
            return "moves";
        case Icon::Clock:
            return "clock";
        case Icon::Star:
            return "star";
        case Icon::Coin:
            return "coin";
        case Icon::Plus:
            return "plus";
        case Icon::Music:
            return "music";
        case Icon::Sound:
            return "sound";
        case Icon::Check:
            return "check";
        case Icon::Target:
            return "target";
        case Icon::Jelly:
            return "jelly";
        case Icon::Block:
            return "block";
        case Icon::Colors:
            return "colors";
        case Icon::Drop:
            return "drop";
        case Icon::Jam:
            return "jam";
        case Icon::Duel:
            return "duel";
        case Icon::Settings:
            return "settings";
    }
    return "none";
}

// RegisterSprites walks this list, so a new icon needs an entry here as well as in IconShape and
// IconName, or its name would lead to no sprite. None is left out because it paints nothing.
constexpr Icon kAllIcons[] = {Icon::Pause,  Icon::Play,  Icon::Restart, Icon::Home,   Icon::List,
                              Icon::Next,   Icon::Close, Icon::Moves,   Icon::Clock,  Icon::Star,
                              Icon::Coin,   Icon::Plus,  Icon::Music,   Icon::Sound,  Icon::Check,
                              Icon::Target, Icon::Jelly, Icon::Block,   Icon::Colors, Icon::Drop,
                              Icon::Jam,    Icon::Duel,  Icon::Settings};
// The same rule for styles: only those listed get a wide and a round sprite.
constexpr ButtonStyle kAllStyles[] = {ButtonStyle::Green, ButtonStyle::Blue,   ButtonStyle::Orange,
                                      ButtonStyle::Red,   ButtonStyle::Purple, ButtonStyle::Cream};

// ---------------------------------------------------------------- the big pieces

void PaintSky(cairo_t* cr, int w, int h) {
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(p, 0, UiColor::SkyTop);
    AddStop(p, 0.55, UiColor::SkyMiddle);
    AddStop(p, 1, UiColor::SkyBottom);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Soft lights, placed the same way every time.
    uint32_t seed = 0x5eed1234u;
    // A linear congruential generator with a fixed seed; unsigned overflow wraps, which it needs.
    // The low 8 bits, the least random ones, are dropped, and the remaining 24 are divided by
    // 2^24, giving values from 0 up to but not including 1.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / static_cast<double>(1u << 24);
    };
    const double s = std::max(w, h);
    for (int i = 0; i < 26; ++i) {
        // The order of the draws is part of the picture: each light takes four, for x, y, radius
        // and alpha. One more or one fewer would move every light and sparkle after it.
        const double x = next() * w, y = next() * h, r = (0.015 + next() * 0.06) * s;
        const double a = 0.04 + next() * 0.08;
        // The gradient reaches alpha 0 exactly at the radius of the circle being filled, so the
        // light has no visible rim.
        cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.9, a);
        cairo_pattern_add_color_stop_rgba(g, 0.7, 1, 0.95, 0.9, a * 0.6);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.95, 0.9, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    // Tiny sparkles in the upper sky.
    for (int i = 0; i < 40; ++i) {
        // The sparkles continue the sequence where the lights left it, so the number of lights
        // also decides where they fall. The factor 0.6 keeps them in the upper part.
        const double x = next() * w, y = next() * h * 0.6, r = (0.0015 + next() * 0.003) * s;
        cairo_set_source_rgba(cr, 1, 1, 1, 0.3 + next() * 0.5);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

// The sky reaches 400 canvas units past every edge of the screen, so that its lights
// sit where they would on any window; only the part on the screen is painted, at the
// size it is shown (a canvas that fits the reference screen spans the window).
void PaintSkyInView(cairo_t* cr, int w, int h) {
    // The smaller ratio wins, as for a canvas that fits the reference screen. At 720 x 1280 the
    // scale is 1 and the margin 400, so a sky of 1520 x 2080 is painted; at 360 x 640 the margin
    // is 200 and the sky 760 x 1040.
    const double scale = std::min(w / 720.0, h / 1280.0), margin = 400 * scale;
    // Moves the larger sky up and left by the margin, so the surface shows its middle and the rest
    // is clipped.
    cairo_translate(cr, -margin, -margin);
    PaintSky(cr, static_cast<int>(std::lround(w + 2 * margin)),
             static_cast<int>(std::lround(h + 2 * margin)));
}

void PaintCard(cairo_t* cr, int w, int h) {
    const double s = std::min(w, h);
    // At 600 x 600 the edge is 8.4 and the corner radius 54; the minimums take over for small
    // cards.
    const double edge = std::max(3.0, s * 0.014);
    const double r = std::max(12.0, s * 0.09);
    // Inset by half the line width, because a stroke lies half on either side of its path and
    // would otherwise be cut off at the surface.
    RoundedRect(cr, edge / 2, edge / 2, w - edge, h - edge, r);
    FillVertical(cr, 0, h, UiColor::Cream, UiColor::CreamShade);
    Source(cr, UiColor::CardEdge);
    cairo_set_line_width(cr, edge);
    cairo_stroke(cr);
    // inner highlight line
    const double in = edge * 2.2;
    // The radius shrinks by the same amount as the inset, so the highlight runs parallel to the
    // outline around the corners. It stays positive even at the minimums, where it is 12 - 6.6 =
    // 5.4.
    RoundedRect(cr, in, in, w - 2 * in, h - 2 * in, r - in);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
    cairo_set_line_width(cr, edge * 0.7);
    cairo_stroke(cr);
}

void PaintShadow(cairo_t* cr, int w, int h) {
    // Layers of low alpha make a soft edge without a blur filter.
    const double s = std::min(w, h);
    const int layers = 12;
    const double spread = s * 0.06;
    for (int i = 0; i < layers; ++i) {
        // Each layer is inset a little more than the last, 3 pixels at a size of 600. Only the
        // first reaches the rim, while the middle gets all twelve: 1 - 0.955^12, an alpha of about
        // 0.42.
        const double in = spread * i / layers;
        RoundedRect(cr, in, in, w - 2 * in, h - 2 * in, s * 0.12);
        cairo_set_source_rgba(cr, 0.05, 0.0, 0.12, 0.045);
        cairo_fill(cr);
    }
}

void PaintRibbon(cairo_t* cr, int w, int h) {
    // At 640 x 130 the tail is 71.5 long and the fold 23.4 high. The fold is also how far the
    // tails hang below the band's side edges.
    const double tail = h * 0.55, fold = h * 0.18;
    const Color dark = UiColor::RibbonDark;
    // tails behind the band
    for (int side : {-1, 1}) {
        // x0 is the outer end and dx points inwards, so one set of formulas draws both tails.
        const double x0 = side < 0 ? 0 : w, dx = side < 0 ? 1 : -1;
        cairo_move_to(cr, x0, fold);
        cairo_line_to(cr, x0 + dx * tail, fold);
        cairo_line_to(cr, x0 + dx * tail, h);
        cairo_line_to(cr, x0, h);
        cairo_line_to(cr, x0 + dx * tail * 0.4, fold + (h - fold) / 2);
        cairo_close_path(cr);
        Source(cr, Shade(dark, 0.85f));
        cairo_fill(cr);
        // the fold
        cairo_move_to(cr, x0 + dx * tail, h);
        // The small dark triangle fills the corner between the band's lower edge and the tail. Its
        // factor 0.55 is the one that places the band's side edge below, so the two have to change
        // together.
        cairo_line_to(cr, x0 + dx * tail * 0.55, h);
        cairo_line_to(cr, x0 + dx * tail, h - fold);
        cairo_close_path(cr);
        Source(cr, Shade(dark, 0.55f));
        cairo_fill(cr);
    }
    // the band
    const double bx = tail * 0.55, bw = w - 2 * bx, bh = h - fold;
    // Top and bottom edges share the same downward bow, so the band keeps an even height along its
    // length.
    cairo_move_to(cr, bx, 0);
    cairo_curve_to(cr, bx + bw * 0.3, bh * 0.12, bx + bw * 0.7, bh * 0.12, bx + bw, 0);
    cairo_line_to(cr, bx + bw, bh);
    cairo_curve_to(cr, bx + bw * 0.7, bh * 1.12, bx + bw * 0.3, bh * 1.12, bx, bh);
    cairo_close_path(cr);
    FillVertical(cr, 0, bh, Shade(UiColor::Ribbon, 1.25f), UiColor::Ribbon);
    Source(cr, dark);
    cairo_set_line_width(cr, std::max(2.0, h * 0.04));
    cairo_stroke(cr);
    // a stitched line
    const double dash[] = {h * 0.09, h * 0.06};
    // Stitches of 0.09 h with gaps of 0.06 h, 11.7 and 7.8 at height 130; one stroke draws both
    // lines.
    cairo_set_dash(cr, dash, 2, 0);
    cairo_move_to(cr, bx + h * 0.1, bh * 0.16);
    cairo_curve_to(cr, bx + bw * 0.3, bh * 0.26, bx + bw * 0.7, bh * 0.26, bx + bw - h * 0.1,
                   bh * 0.16);
    cairo_move_to(cr, bx + h * 0.1, bh * 0.86);
    cairo_curve_to(cr, bx + bw * 0.3, bh * 0.96, bx + bw * 0.7, bh * 0.96, bx + bw - h * 0.1,
                   bh * 0.86);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_set_line_width(cr, std::max(1.5, h * 0.025));
    cairo_stroke(cr);
    // The dash pattern stays in the context, so it is switched off to leave later strokes solid.
    cairo_set_dash(cr, nullptr, 0, 0);
}

void PaintStar(cairo_t* cr, int w, int h, bool filled) {
    const double s = std::min(w, h);
    const double cx = w / 2.0, cy = h / 2.0 + s * 0.03;
    const double outer = s * 0.46, inner = s * 0.22;
    const double edge = std::max(2.0, s * 0.05);
    // Both states use this path and line width, so a filled star covers its empty one exactly when
    // they have the same size.
    CandyStar(cr, cx, cy, outer, inner);
    cairo_set_line_width(cr, edge);
    if (filled) {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - outer, 0, cy + outer);
        AddStop(p, 0, Color::Hex(0xfff6b0));
        AddStop(p, 0.45, Color::Hex(0xffd12e));
        AddStop(p, 1, Color::Hex(0xf28a0c));
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        Source(cr, UiColor::GoldDark);
        cairo_stroke(cr);
        // shine
        CandyStar(cr, cx - s * 0.04, cy - s * 0.06, outer * 0.45, inner * 0.45);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
        cairo_fill(cr);
    } else {
        // The empty star is translucent throughout, and what lies behind it shows through.
        cairo_set_source_rgba(cr, 0.22, 0.12, 0.3, 0.35);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0.45, 0.3, 0.5, 0.55);
        cairo_stroke(cr);
    }
}

void PaintRays(cairo_t* cr, int w, int h) {
    const double cx = w / 2.0, cy = h / 2.0, r = std::max(w, h) * 0.5;
    // The rays are drawn opaque into a group, which then becomes the source, so the fade towards
    // the rim can be applied to all of them at once.
    cairo_push_group(cr);
    const int rays = 18;
    for (int i = 0; i < rays; ++i) {
        // Each of the 18 rays covers 10 degrees and is followed by a gap of 10.
        const double a0 = 2 * M_PI * i / rays, a1 = a0 + M_PI / rays;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r, a0, a1);
        cairo_close_path(cr);
    }
    cairo_set_source_rgba(cr, 1, 0.95, 0.75, 1);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_pattern_t* mask = cairo_pattern_create_radial(cx, cy, r * 0.05, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(mask, 0, 0, 0, 0, 0.55);
    cairo_pattern_add_color_stop_rgba(mask, 1, 0, 0, 0, 0);
    // Only the mask's alpha counts, so its black does not tint the rays: they go from 0.55 near
    // the centre to nothing at the radius.
    cairo_mask(cr, mask);
    cairo_pattern_destroy(mask);
}

void PaintGlow(cairo_t* cr, int w, int h) {
    const double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) * 0.5;
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.97, 0.8, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 0.4, 1, 0.85, 0.5, 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.7, 0.4, 0);
    cairo_set_source(cr, g);
    // Paints the whole surface. Outside the circle cairo repeats the last stop, whose alpha is 0,
    // so the corners stay clear.
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

void PaintHudBar(cairo_t* cr, int w, int h) {
    const double r = std::min(w, h) * 0.22;
    // flat top (it meets the screen edge), rounded bottom
    cairo_new_path(cr);
    // The shape starts above the surface, so the top edge is clipped and only the lower corners
    // look round.
    cairo_move_to(cr, 0, -r);
    cairo_line_to(cr, w, -r);
    cairo_arc(cr, w - r, h - r, r, 0, M_PI / 2);
    cairo_arc(cr, r, h - r, r, M_PI / 2, M_PI);
    cairo_close_path(cr);
    FillVertical(cr, 0, h, Shade(UiColor::HudBar, 0.8f), Shade(UiColor::HudBar, 1.08f));
    cairo_new_path(cr);
    // The light line is an open path of its own, from half way down the left side around the
    // bottom to half way up the right. It runs against the direction of the fill above, hence the
    // negative arcs.
    cairo_move_to(cr, 0, h * 0.5);
    cairo_arc_negative(cr, r, h - r, r, M_PI, M_PI / 2);
    cairo_arc_negative(cr, w - r, h - r, r, M_PI / 2, 0);
    cairo_line_to(cr, w, h * 0.5);
    cairo_set_source_rgba(cr, 0.75, 0.62, 1, 0.55);
    cairo_set_line_width(cr, std::max(2.0, h * 0.018));
    cairo_stroke(cr);
}

void PaintBarFill(cairo_t* cr, int w, int h) {
    RoundedRect(cr, 0, 0, w, h, h / 2.0);
    FillVertical(cr, 0, h, Color::Hex(0xfff08a), Color::Hex(0xff9d1c));
    // FillVertical keeps the bar's path. Without clearing it, the white gloss would also cover the
    // whole bar.
    cairo_new_path(cr);
    RoundedRect(cr, h * 0.25, h * 0.12, w - h * 0.5, h * 0.32, h * 0.16);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_fill(cr);
}

void PaintSpinner(cairo_t* cr, int w, int h) {
    const Color dots[] = {Color::Hex(0xf2434f), Color::Hex(0xff9420), Color::Hex(0xffd23a),
                          Color::Hex(0x4fc54a), Color::Hex(0x3f8cf2), Color::Hex(0xa35ff0)};
    const double s = std::min(w, h), cx = w / 2.0, cy = h / 2.0;
    const int n = 10;
    for (int i = 0; i < n; ++i) {
        // Subtracting a quarter turn puts the first dot at the top; the others follow clockwise.
        const double a = 2 * M_PI * i / n - M_PI / 2;
        // Size grows from 0.055 to 0.1 of the side, and alpha below from 0.35 to 1, so the dots
        // read as a head with a fading tail. The multiplication comes first and is done in double,
        // so dividing by n - 1 loses no fraction.
        const double r = s * (0.055 + 0.045 * i / (n - 1));
        const double x = cx + std::cos(a) * s * 0.36, y = cy + std::sin(a) * s * 0.36;
        cairo_new_path(cr);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        // There are six colours for ten dots, so the seventh starts over with the first colour.
        Source(cr, dots[i % 6], 0.35 + 0.65 * i / (n - 1));
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
        cairo_set_line_width(cr, r * 0.25);
        cairo_stroke(cr);
    }
}

void PaintBadge(cairo_t* cr, int w, int h) {
    const double s = std::min(w, h), cx = w / 2.0, cy = h / 2.0;
    // scalloped rosette
    const int bumps = 14;
    cairo_new_path(cr);
    for (int i = 0; i <= bumps * 8; ++i) {
        const double a = 2 * M_PI * i / (bumps * 8);
        // The cosine runs through 14 waves in one turn, which moves the radius between 0.40 and
        // 0.48 of the side. Eight straight pieces per wave, 112 in all, look like a curve.
        const double r = s * (0.44 + 0.04 * std::cos(a * bumps));
        const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    FillVertical(cr, cy - s / 2, cy + s / 2, Color::Hex(0xffe27a), Color::Hex(0xf29a12));
    Source(cr, UiColor::GoldDark);
    cairo_set_line_width(cr, std::max(2.0, s * 0.035));
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, s * 0.32, 0, 2 * M_PI);
    FillVertical(cr, cy - s * 0.32, cy + s * 0.32, Color::Hex(0xff6f9c), Color::Hex(0xc8245c));
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_set_line_width(cr, std::max(1.5, s * 0.02));
    cairo_stroke(cr);
}

void Register(const std::string& name, std::function<void(cairo_t*, int, int)> paint, Vec2 px) {
    SpriteLibrary::Register(name, std::move(paint), px);
}

// White is meant for Title and OnButton, whose outline and shadow are set in ApplyText. The Ink
// after the switch covers values outside the enum.
Color TextColorOf(TextStyle s) {
    switch (s) {
        case TextStyle::Title:
        case TextStyle::OnButton:
            return Color::White();
        case TextStyle::Heading:
        case TextStyle::Body:
        case TextStyle::Number:
            return UiColor::Ink;
        case TextStyle::Caption:
            return UiColor::InkSoft;
        case TextStyle::HudNumber:
            return UiColor::HudText;
        case TextStyle::HudCaption:
            return UiColor::HudCaption;
    }
    return UiColor::Ink;
}

}  // namespace

// ---------------------------------------------------------------- registry

void UiStyle::RegisterSprites() {
    // The card stands for the whole set: once it is registered, the rest is taken to be there too,
    // and repeated calls cost one lookup.
    if (SpriteLibrary::Has(kCard)) return;
    Register(kSky, PaintSkyInView, {720, 1280});
    Register(kCard, PaintCard, {600, 600});
    Register(kShadow, PaintShadow, {600, 600});
    Register(kRibbon, PaintRibbon, {640, 130});
    Register(kStar, [](cairo_t* cr, int w, int h) { PaintStar(cr, w, h, true); }, {160, 160});
    Register(kStarEmpty, [](cairo_t* cr, int w, int h) { PaintStar(cr, w, h, false); }, {160, 160});
    Register(kRays, PaintRays, {900, 900});
    Register(kGlow, PaintGlow, {400, 400});
    Register(kHudBar, PaintHudBar, {720, 230});
    Register(kBarFill, PaintBarFill, {300, 30});
    Register(kSpinner, PaintSpinner, {200, 200});
    Register(kBadge, PaintBadge, {200, 200});
    // The painters are kept by the library after this loop has ended, so each captures its style
    // by value, as the icon painters do below.
    for (ButtonStyle s : kAllStyles) {
        Register(ButtonSprite(s),
                 [s](cairo_t* cr, int w, int h) { PaintButton(cr, w, h, s, false); }, {400, 110});
        Register(RoundSprite(s), [s](cairo_t* cr, int w, int h) { PaintButton(cr, w, h, s, true); },
                 {120, 126});
    }
    for (Icon i : kAllIcons)
        Register(IconSprite(i), [i](cairo_t* cr, int w, int h) { PaintIcon(cr, w, h, i); },
                 {100, 100});
}

// Only builds the name, such as "ui/button-green"; the picture exists once RegisterSprites has
// run.
std::string UiStyle::ButtonSprite(ButtonStyle style) {
    return std::string("ui/button-") + StyleName(style);
}
std::string UiStyle::RoundSprite(ButtonStyle style) {
    return std::string("ui/round-") + StyleName(style);
}
// Icon::None gives "ui/icon-none", a name RegisterSprites does not register, so Button checks for
// it before it adds an image.
std::string UiStyle::IconSprite(Icon icon) {
    return std::string("ui/icon-") + IconName(icon);
}

std::string UiStyle::GoalIcon(const std::string& goal) {
    if (goal == "Jelly") return IconSprite(Icon::Jelly);
    if (goal == "Block") return IconSprite(Icon::Block);
    if (goal == "Color") return IconSprite(Icon::Colors);
    // A drop goal shows the drop itself, as the board draws it.
    if (goal == "SugarDrop" || goal == "HoneyDrop" || goal == "LuckyDrop") {
        // The drop pictures belong to the board's art, not to the sprites registered above, so
        // that art is requested before its name is handed out.
        content::RegisterBoardArt();
        // Cuts off the four letters of "Drop": "SugarDrop" has nine, and "Sugar" remains.
        return content::DropSprite(goal.substr(0, goal.size() - 4));
    }
    if (goal == "Jam") return IconSprite(Icon::Jam);
    if (goal == "Duel") return IconSprite(Icon::Duel);
    return kStar;  // a score goal
}

// ---------------------------------------------------------------- layout

RectTransform* UiStyle::Place(GameObject& obj, Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
    // Reuses a RectTransform that is already there, so Place can also move objects made by Box or
    // Image.
    RectTransform* rt = obj.GetComponent<RectTransform>();
    if (!rt) rt = obj.AddComponent<RectTransform>();
    // Both anchors on one point mean that the object does not stretch with its parent, and
    // sizeDelta is its actual size.
    rt->anchorMin = rt->anchorMax = anchor;
    // A negative pivot.x asks for the pivot to equal the anchor: something anchored to the right
    // edge then hangs from its own right edge and stays inside the parent.
    rt->pivot = pivot.x < 0 ? anchor : pivot;
    // A size of zero in both directions keeps the size the object already has.
    if (size.x > 0 || size.y > 0) rt->sizeDelta = size;
    rt->SetAnchoredPosition(position);
    return rt;
}

RectTransform* UiStyle::Stretch(GameObject& obj, float inset) {
    RectTransform* rt = obj.GetComponent<RectTransform>();
    if (!rt) rt = obj.AddComponent<RectTransform>();
    rt->pivot = {0.5f, 0.5f};
    // A positive inset leaves a margin on every side; a negative one reaches past the parent, as
    // Dim does.
    rt->StretchToParent(inset);
    return rt;
}

GameObject* UiStyle::Box(GameObject* parent, const std::string& name, Vec2 size) {
    // The new object uses the parent's runtime, so the parent must not be null.
    GameObject* obj = parent->runtime().CreateObject(name, parent);
    auto* rt = obj->AddComponent<RectTransform>();
    // One positive side is enough for the size to be used as given; with neither, the box fills
    // its parent. Image and Text pass their size on to here, so the same holds for them.
    if (size.x > 0 || size.y > 0)
        rt->sizeDelta = size;
    else
        rt->StretchToParent();
    return obj;
}

// ---------------------------------------------------------------- pieces

engine::UIImage* UiStyle::Image(GameObject* parent, const std::string& name,
                                const std::string& sprite, Vec2 size) {
    GameObject* obj = Box(parent, name, size);
    auto* image = obj->AddComponent<engine::UIImage>();
    image->sprite = sprite;
    return image;
}

void UiStyle::ApplyText(engine::UILabel& label, TextStyle style) {
    label.color = TextColorOf(style);
    // Caption is switched to bold again in its case below, so in the end only Body is not bold.
    label.bold = style != TextStyle::Body && style != TextStyle::Caption;
    // Text that does not fit its box is made smaller, down to 14, so the sizes below are upper
    // limits.
    label.shrinkToFit = true;
    label.minFontSize = 14;
    // Cleared before the switch, so a style that sets no shadow or outline does not keep those of
    // a style applied earlier.
    label.shadowColor = Color::Clear();
    label.outlineColor = Color::Clear();
    switch (style) {
        case TextStyle::Title:
            label.fontSize = 64;
            label.outlineColor = Color::Hex(0x6a1238);
            label.outlineWidth = 4;
            label.shadowColor = Color::Hex(0x2a0616, 0.45f);
            // y points up in the interface, so a negative offset puts the shadow below the
            // letters.
            label.shadowOffset = {0, -5};
            break;
        case TextStyle::Heading:
            label.fontSize = 46;
            break;
        case TextStyle::Body:
            label.fontSize = 34;
            label.wrap = true;
            break;
        case TextStyle::Caption:
            label.fontSize = 26;
            label.bold = true;
            break;
        case TextStyle::Number:
            label.fontSize = 72;
            label.shadowColor = Color::Hex(0xffffff, 0.7f);
            label.shadowOffset = {0, -3};
            break;
        case TextStyle::OnButton:
            label.fontSize = 44;
            label.outlineColor = Color::Hex(0x000000, 0.35f);
            label.outlineWidth = 3;
            label.shadowColor = Color::Hex(0x000000, 0.25f);
            label.shadowOffset = {0, -3};
            break;
        case TextStyle::HudNumber:
            label.fontSize = 56;
            label.shadowColor = Color::Hex(0x000000, 0.4f);
            label.shadowOffset = {0, -3};
            break;
        case TextStyle::HudCaption:
            label.fontSize = 22;
            break;
    }
}

engine::UILabel* UiStyle::Text(GameObject* parent, const std::string& name, const std::string& text,
                               TextStyle style, Vec2 size) {
    GameObject* obj = Box(parent, name, size);
    auto* label = obj->AddComponent<engine::UILabel>();
    // The style comes first and the label is returned, so callers can override single values
    // afterwards, as Button does with the font size.
    ApplyText(*label, style);
    label->text = text;
    return label;
}

engine::UIButton* UiStyle::Button(GameObject* parent, const std::string& name,
                                  const std::string& caption, ButtonStyle style, Vec2 size,
                                  Icon icon) {
    GameObject* obj = Box(parent, name, size);
    auto* image = obj->AddComponent<engine::UIImage>();
    image->sprite = ButtonSprite(style);
    auto* button = obj->AddComponent<engine::UIButton>();
    button->highlightedColor = {1.06f, 1.06f, 1.06f, 1};
    button->pressedColor = {0.85f, 0.85f, 0.85f, 1};
    // The caption sits on the body, above the lip.
    const float lip = size.y * 0.09f;
    GameObject* face = Box(obj, "Face");
    auto* faceRect = face->GetComponent<RectTransform>();
    faceRect->anchorMin = {0, 0};
    faceRect->anchorMax = {1, 1};
    // The lip is the same 0.09 of the height that PaintButton uses; change both together. At
    // height 110 the face is 33 narrower than the button and 23.1 lower (9.9 for the lip, 13.2 of
    // margin), and moves up by 4.95 to sit on the body.
    faceRect->sizeDelta = {-size.y * 0.3f, -lip - size.y * 0.12f};
    faceRect->SetAnchoredPosition({0, lip * 0.5f});
    float textLeft = 0;
    if (icon != Icon::None) {
        const float iconSize = size.y * 0.58f;
        auto* iconImage = Image(face, "Icon", IconSprite(icon), {iconSize, iconSize});
        // The icon is decoration: it must not catch the pointer in place of the button beneath it.
        iconImage->raycastTarget = false;
        Place(iconImage->gameObject(), {0, 0.5f}, {size.y * 0.12f, 0}, {iconSize, iconSize},
              {0, 0.5f});
        // The space the label gives up on the left: at height 110 an icon of 63.8 and a margin of
        // 13.2 make 77.
        textLeft = iconSize + size.y * 0.12f;
    }
    auto* label = Text(face, "Label", caption, TextStyle::OnButton);
    // Two fifths of the height, capped at 44: a button 80 high gets 32. It has to follow Text,
    // which applies the style's own size.
    label->fontSize = std::min(44.0f, size.y * 0.4f);
    auto* labelRect = label->gameObject().GetComponent<RectTransform>();
    labelRect->anchorMin = {0, 0};
    labelRect->anchorMax = {1, 1};
    // Narrower by textLeft and moved right by half of it, so the left edge moves by the full
    // amount while the right edge stays. With 77 the shift is 38.5; without an icon both are 0.
    labelRect->sizeDelta = {-textLeft, 0};
    labelRect->SetAnchoredPosition({textLeft / 2, 0});
    // White letters would be lost on the pale body, so cream buttons get dark text with a light
    // shadow and no outline.
    if (style == ButtonStyle::Cream) {
        label->color = UiColor::Ink;
        label->outlineColor = Color::Clear();
        label->shadowColor = Color::Hex(0xffffff, 0.8f);
    }
    return button;
}

engine::UIButton* UiStyle::RoundButton(GameObject* parent, const std::string& name, Icon icon,
                                       ButtonStyle style, float diameter) {
    // The ratio of 1.05 is that of the round sprites, 120 x 126; the extra height is room for the
    // lip.
    const Vec2 size{diameter, diameter * 1.05f};
    GameObject* obj = Box(parent, name, size);
    auto* image = obj->AddComponent<engine::UIImage>();
    image->sprite = RoundSprite(style);
    auto* button = obj->AddComponent<engine::UIButton>();
    button->highlightedColor = {1.06f, 1.06f, 1.06f, 1};
    button->pressedColor = {0.85f, 0.85f, 0.85f, 1};
    const float iconSize = diameter * 0.55f;
    auto* iconImage = Image(obj, "Icon", IconSprite(icon), {iconSize, iconSize});
    iconImage->raycastTarget = false;
    // Raised by 4 percent of the diameter, since the disc's middle lies above the middle of the
    // whole picture with its lip.
    Place(iconImage->gameObject(), {0.5f, 0.5f}, {0, diameter * 0.04f}, {iconSize, iconSize});
    return button;
}

engine::UIImage* UiStyle::Dim(GameObject* parent) {
    GameObject* obj = Box(parent, "Dim");
    // Reaches past the canvas edges so wide windows are covered too.
    obj->GetComponent<RectTransform>()->StretchToParent(-400);
    // No sprite is set: the image is a plain area in the dimming colour.
    auto* image = obj->AddComponent<engine::UIImage>();
    image->color = UiColor::Dim;
    return image;
}

engine::UIImage* UiStyle::Sky(GameObject* parent) {
    GameObject* obj = Box(parent, "Sky");
    // No extra reach here, unlike Dim: the sky's painter adds the margin past the screen edges
    // itself.
    obj->GetComponent<RectTransform>()->StretchToParent(0);
    auto* image = obj->AddComponent<engine::UIImage>();
    image->sprite = kSky;
    return image;
}

GameObject* UiStyle::Card(GameObject* parent, const std::string& name, Vec2 size,
                          const std::string& title) {
    // Returns the outer object; content belongs in its child "Body", which is inset by 36 on each
    // side. The shadow is made first and the ribbon last, following the order in which they lie on
    // each other.
    GameObject* card = Box(parent, name, size);
    auto* shadow = Image(card, "Shadow", kShadow, {size.x + 60, size.y + 60});
    shadow->raycastTarget = false;
    // The shadow is 60 larger each way and sits 18 lower, so it shows 30 at the sides, 48 at the
    // bottom and 12 at the top.
    Place(shadow->gameObject(), {0.5f, 0.5f}, {0, -18}, {size.x + 60, size.y + 60});
    auto* back = Image(card, "Back", kCard, size);
    // Replaces the fixed size with stretching, so the back follows the card if the card is resized
    // later.
    Stretch(back->gameObject());
    GameObject* body = Box(card, "Body");
    body->GetComponent<RectTransform>()->StretchToParent(36);
    if (!title.empty()) {
        // The ribbon sticks out 60 on each side until the cap: a card 500 wide gets 620, one of
        // 600 gets 700 rather than 720.
        const Vec2 ribbonSize{std::min(size.x + 120, 700.0f), 128};
        auto* ribbon = Image(card, "Ribbon", kRibbon, ribbonSize);
        ribbon->raycastTarget = false;
        // Anchored to the middle of the card's top edge and centred 34 above it, so of its 128
        // units 98 stand above the card and 30 overlap it.
        Place(ribbon->gameObject(), {0.5f, 1}, {0, 34}, ribbonSize, {0.5f, 0.5f});
        auto* label =
            Text(&ribbon->gameObject(), "Title", title, TextStyle::Title, {ribbonSize.x - 190, 84});
        label->fontSize = 52;
        // The band takes up only the upper 82 percent of the ribbon picture, so the title is
        // raised by 10 to look centred on it. The 190 taken off the width keeps it clear of the
        // tails.
        Place(label->gameObject(), {0.5f, 0.5f}, {0, 10}, {ribbonSize.x - 190, 84});
    }
    return card;
}

engine::UIImage* UiStyle::Star(GameObject* parent, const std::string& name, float size,
                               bool filled) {
    auto* image = Image(parent, name, filled ? kStar : kStarEmpty, {size, size});
    image->raycastTarget = false;
    return image;
}

// ---------------------------------------------------------------- widgets

engine::UISlider* UiStyle::Slider(GameObject* parent, const std::string& name, Vec2 size,
                                  float minValue, float maxValue) {
    GameObject* obj = Box(parent, name, size);
    auto* slider = obj->AddComponent<engine::UISlider>();
    slider->minValue = minValue;
    slider->maxValue = maxValue;
    const float track = size.y * 0.42f;
    GameObject* trackObj = Box(obj, "Track");
    auto* trackRect = trackObj->GetComponent<RectTransform>();
    // Anchored to the left and right ends at half height: the width follows the slider, so the
    // sizeDelta of 0 means full width, while the thickness is fixed.
    trackRect->anchorMin = {0, 0.5f};
    trackRect->anchorMax = {1, 0.5f};
    trackRect->sizeDelta = {0, track};
    auto* trackImage = trackObj->AddComponent<engine::UIImage>();
    trackImage->color = Color::Hex(0x5b3418, 0.25f);
    trackImage->cornerRadius = track / 2;
    GameObject* fillArea = Box(trackObj, "Fill Area");
    GameObject* fill = Box(fillArea, "Fill");
    auto* fillImage = fill->AddComponent<engine::UIImage>();
    fillImage->sprite = kBarFill;
    // The slider receives the rects of the fill and the handle, so the parts need no code of their
    // own.
    slider->fillRect = fill->GetComponent<RectTransform>();
    GameObject* handle = Box(obj, "Handle", {size.y, size.y});
    auto* handleImage = handle->AddComponent<engine::UIImage>();
    handleImage->sprite = RoundSprite(ButtonStyle::Cream);
    slider->handleRect = handle->GetComponent<RectTransform>();
    // Starts at the minimum once both rects are known, and without telling listeners, since the
    // player has changed nothing.
    slider->SetValueWithoutNotify(minValue);
    return slider;
}

engine::UIToggle* UiStyle::Switch(GameObject* parent, const std::string& name, Vec2 size) {
    GameObject* obj = Box(parent, name, size);
    auto* back = obj->AddComponent<engine::UIImage>();
    back->color = Color::Hex(0x8a7a9a);
    back->cornerRadius = size.y / 2;
    back->outlineWidth = 3;
    back->outlineColor = Color::Hex(0x000000, 0.25f);
    auto* toggle = obj->AddComponent<engine::UIToggle>();
    GameObject* on = Box(obj, "On");
    // Same size and corners as the grey back, so while it is shown it covers the back completely.
    auto* onImage = on->AddComponent<engine::UIImage>();
    onImage->color = UiColor::Good;
    onImage->cornerRadius = size.y / 2;
    onImage->outlineWidth = 3;
    onImage->outlineColor = Color::Hex(0x000000, 0.25f);
    onImage->raycastTarget = false;
    toggle->onGraphic = on->handle();
    // Five units of the background stay visible above and below the knob.
    const float knob = size.y - 10;
    GameObject* knobObj = Box(obj, "Knob", {knob, knob});
    auto* knobImage = knobObj->AddComponent<engine::UIImage>();
    knobImage->color = Color::Hex(0xfffaf0);
    knobImage->cornerRadius = knob / 2;
    knobImage->outlineWidth = 2;
    knobImage->outlineColor = Color::Hex(0x000000, 0.2f);
    knobImage->raycastTarget = false;
    toggle->knob = knobObj->GetComponent<RectTransform>();
    // The knob's positions are fractions of the width, so size.x must not be 0. Half a height from
    // each end puts the knob in the centre of the rounded end: at 120 x 60 the margin is 0.25, and
    // the knob moves between 0.25 and 0.75.
    const float margin = (size.y / 2) / size.x;
    toggle->knobOffX = margin;
    toggle->knobOnX = 1 - margin;
    toggle->SetIsOnWithoutNotify(false);
    return toggle;
}

engine::UIDropdown* UiStyle::Dropdown(GameObject* parent, const std::string& name, Vec2 size) {
    GameObject* obj = Box(parent, name, size);
    auto* back = obj->AddComponent<engine::UIImage>();
    back->color = Color::Hex(0xffffff);
    back->cornerRadius = 16;
    back->outlineWidth = 3;
    back->outlineColor = UiColor::CardEdge;
    auto* dropdown = obj->AddComponent<engine::UIDropdown>();
    auto* caption = Text(obj, "Caption", "", TextStyle::Heading);
    caption->fontSize = size.y * 0.42f;
    caption->alignment = engine::TextAnchor::MiddleLeft;
    Stretch(caption->gameObject(), 0);
    auto* captionRect = caption->gameObject().GetComponent<RectTransform>();
    // Narrower by 1.4 heights and moved left by 0.4, which leaves 0.3 of a height free on the left
    // and 1.1 on the right for the arrow. At height 60 that is 18 and 66.
    captionRect->sizeDelta = {-size.y * 1.4f, 0};
    captionRect->SetAnchoredPosition({-size.y * 0.4f, 0});
    dropdown->captionText = caption;
    auto* arrow = Text(obj, "Arrow", "\xe2\x96\xbc", TextStyle::Heading, {size.y, size.y});
    arrow->fontSize = size.y * 0.36f;
    arrow->color = UiColor::InkSoft;
    // Hung from the right edge, the arrow's box spans 0.2 to 1.0 heights from it, inside the space
    // the caption leaves free.
    Place(arrow->gameObject(), {1, 0.5f}, {-size.y * 0.2f, 0}, {size.y * 0.8f, size.y}, {1, 0.5f});
    dropdown->itemHeight = size.y;
    // Works on the list object passed in, which must already carry a UIImage, as it is used
    // without a check; the same goes for each item below.
    dropdown->styleList = [](GameObject& list) {
        auto* image = list.GetComponent<engine::UIImage>();
        image->color = UiColor::Cream;
        image->cornerRadius = 16;
        image->outlineWidth = 3;
        image->outlineColor = UiColor::CardEdge;
    };
    dropdown->styleItem = [](GameObject& item, const std::string&, bool selected) {
        auto* image = item.GetComponent<engine::UIImage>();
        // Items that are not selected are clear, so the list's cream shows through. The label is
        // optional: an item without one just gets its background.
        image->color = selected ? Color::Hex(0xffd9a0) : Color::Clear();
        if (GameObject* label = item.FindChild("Label"))
            if (auto* text = label->GetComponent<engine::UILabel>()) {
                text->color = UiColor::Ink;
                text->bold = selected;
            }
    };
    return dropdown;
}

engine::UIScrollList* UiStyle::List(GameObject* parent, const std::string& name, Vec2 size) {
    GameObject* obj = Box(parent, name, size);
    auto* list = obj->AddComponent<engine::UIScrollList>();
    GameObject* backObj = Box(obj, "Back");
    auto* back = backObj->AddComponent<engine::UIImage>();
    back->color = Color::Hex(0x5b3418, 0.08f);
    back->cornerRadius = 20;
    // Made without Box, which would stretch it over the whole list; only a bare RectTransform is
    // added and handed to the scroll list.
    GameObject* content = parent->runtime().CreateObject("Content", obj);
    list->content = content->AddComponent<RectTransform>();
    return list;
}

std::string UiStyle::Thousands(long long value) {
    const bool negative = value < 0;
    // The sign is taken off here and put back at the end, so it does not count as a digit: -1234
    // becomes "-1,234".
    std::string digits = std::to_string(negative ? -value : value);
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        out += digits[i];
        // A comma follows a digit when the number of digits left is a multiple of three, but not
        // after the last digit. For 1234567 that is after the 1 (six left) and the 4 (three left),
        // giving "1,234,567".
        if ((n - 1 - i) % 3 == 0 && i != n - 1) out += ',';
    }
    return negative ? "-" + out : out;
}

std::string UiStyle::Clock(float seconds) {
    // Rounds up, so 0:00 appears only when the time has practically run out: 59.2 shows as 1:00.
    // The small subtraction keeps a value just above a whole second, such as 5.0004, from showing
    // as 6. Negative times show as 0:00.
    const int total = std::max(0, static_cast<int>(std::ceil(seconds - 1e-3f)));
    const int m = total / 60, s = total % 60;
    // Only the seconds are padded: 65 gives "1:05". There is no hours part, so 3600 gives "60:00".
    return std::to_string(m) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}
