/*
 * Paints the pictures of the special chips and their blast effects with cairo, and moves those
 * pictures while the game runs. RegisterSpecialArt hands SpriteLibrary one paint function per
 * sprite, under names built by SpecialSprite, so code that wants a picture must build its name the
 * same way. The painters share the colour table, ColorShapePath and small helpers that build a
 * path and leave it for the next call to fill or stroke. SpecialChipView follows the clip its Chip
 * is playing: a change of clip may throw sparks, and each seen frame sets scale, turn and alpha
 * from the clip's time.
 */
#include "content/SpecialArt.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "board/Chip.h"
#include "board/Side.h"
#include "content/BoardArt.h"
#include "engine/Object.h"
#include "engine/Paint.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "screens/ParticleEffect.h"

namespace content {
namespace {

using engine::paint::Rgb;
using engine::paint::Source;

using engine::Color;
using engine::SpriteLibrary;

constexpr double kPi = 3.14159265358979323846;
constexpr int kPixels = 128;
// Every sprite here uses this one scale, so its world size follows from its pixels: 128 px gives
// 0.66 units, and the 64 px arrow 0.33.
constexpr float kPixelsPerUnit = kPixels / 0.66f;  // a chip is 0.66 world units wide

// The chip colours as the board paints them.
Rgb Paint(int id) {
    // The index is the colour id, in the same order as the shapes in ColorShapePath; reordering
    // one without the other would give a shape the wrong colour.
    static const Rgb table[6] = {{0.92, 0.22, 0.25}, {0.26, 0.78, 0.32}, {0.22, 0.52, 0.95},
                                 {0.99, 0.80, 0.18}, {0.70, 0.32, 0.88}, {0.99, 0.52, 0.14}};
    // An id out of range takes the nearest entry: -1 paints as 0 and 9 as 5.
    return table[std::clamp(id, 0, 5)];
}

Rgb Darker(Rgb c, double k) {
    return {c.r * (1 - k), c.g * (1 - k), c.b * (1 - k)};
}

// The colour's gem, exactly as the board paints its ordinary chip.
void Gem(cairo_t* cr, int id, double cx, double cy, double r) {
    PaintChipGem(cr, id, cx, cy, r);
}

void Shine(cairo_t* cr, double cx, double cy, double r) {
    // The squashed scale is needed only while the arc is added. Cairo keeps path points already
    // transformed, so the ellipse survives the restore and is filled under the caller's own
    // transform. The path must be empty on entry, or the arc would be joined to it by a line.
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.32, cy - r * 0.38);
    cairo_scale(cr, 1.0, 0.6);
    cairo_arc(cr, 0, 0, r * 0.26, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_fill(cr);
}

// A white arrow pointing right, its tip at (x, y).
void ArrowPath(cairo_t* cr, double x, double y, double len, double w) {
    // len runs from tip to tail and w is half the head's width; the shaft is 0.4 of that. With len
    // 10 the head takes the first 5.5 and the shaft the other 4.5. Only the path is made, so the
    // caller picks the colours.
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x - len * 0.55, y - w);
    cairo_line_to(cr, x - len * 0.55, y - w * 0.4);
    cairo_line_to(cr, x - len, y - w * 0.4);
    cairo_line_to(cr, x - len, y + w * 0.4);
    cairo_line_to(cr, x - len * 0.55, y + w * 0.4);
    cairo_line_to(cr, x - len * 0.55, y + w);
    cairo_close_path(cr);
}

void FillOutlined(cairo_t* cr, Rgb fill, Rgb line, double width) {
    // The first fill must preserve the path, as the outline is stroked along it; the stroke then
    // clears it for the next shape. The line is centred on the edge, so half its width covers the
    // fill.
    Source(cr, fill);
    cairo_fill_preserve(cr);
    Source(cr, line, 0.85);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// The round black bomb with a fuse and a spark, over the colour's gem, small enough
// that the gem's shape shows around it. The big bomb has a star on its belly and a
// white rim along the gem.
void PaintAreaBomb(cairo_t* cr, int id, double s, bool big) {
    const double cx = s / 2, cy = s / 2;
    Gem(cr, id, cx, cy, s * 0.45);
    if (big) {
        ColorShapePath(cr, id, cx, cy, s * 0.43);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
        cairo_set_line_width(cr, s * 0.045);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    // The triangle's middle sits low, the others' in the centre.
    const double r = s * (id == 2 ? 0.18 : 0.2);
    // y grows downwards in cairo, so a positive shift lowers the bomb. At 128 px the triangle's
    // bomb sits 12.8 px below the middle with radius 23.04, the others' 5.12 px below with radius
    // 25.6.
    const double by = cy + s * (id == 2 ? 0.1 : 0.04);
    cairo_arc(cr, cx, by, r, 0, 2 * kPi);
    // The small inner circle is set up and to the left of the ball's centre, which puts the light
    // there and makes the flat disc look round.
    cairo_pattern_t* p =
        cairo_pattern_create_radial(cx - r * 0.4, by - r * 0.4, r * 0.1, cx, by, r);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.45, 0.45, 0.5);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.08, 0.08, 0.1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // cairo_set_source took its own reference, so this only gives up ours; leaving it out would
    // leak a pattern on every painting.
    cairo_pattern_destroy(p);
    // Fuse and spark.
    cairo_set_line_width(cr, s * 0.035);
    cairo_set_source_rgb(cr, 0.55, 0.4, 0.25);
    cairo_move_to(cr, cx + r * 0.5, by - r * 0.85);
    cairo_curve_to(cr, cx + r * 0.8, by - r * 1.4, cx + r * 1.2, by - r * 1.2, cx + r * 1.3,
                   by - r * 1.6);
    cairo_stroke(cr);
    // The same point as the end of the fuse curve above; move both together or the spark comes
    // loose from the fuse.
    const double sx = cx + r * 1.3, sy = by - r * 1.6;
    // Eight rays, 45 degrees apart, long (0.09) and short (0.05) in turn. Each move_to starts a
    // new piece of the path, so the one stroke below draws them all.
    for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4;
        cairo_move_to(cr, sx, sy);
        cairo_line_to(cr, sx + std::cos(a) * s * (i % 2 ? 0.05 : 0.09),
                      sy + std::sin(a) * s * (i % 2 ? 0.05 : 0.09));
    }
    cairo_set_source_rgb(cr, 1, 0.85, 0.3);
    cairo_set_line_width(cr, s * 0.02);
    cairo_stroke(cr);
    if (big) {
        // A star on the big bomb's belly.
        cairo_save(cr);
        cairo_translate(cr, cx, by + r * 0.15);
        // Ten corners, 36 degrees apart, alternate between the outer radius and 0.4 of it, which
        // makes five points. The start at -90 degrees turns the first point up.
        for (int i = 0; i < 10; ++i) {
            const double a = -kPi / 2 + i * kPi / 5;
            const double rr = (i % 2 ? 0.4 : 1.0) * r * 0.45;
            if (i == 0)
                cairo_move_to(cr, std::cos(a) * rr, std::sin(a) * rr);
            else
                cairo_line_to(cr, std::cos(a) * rr, std::sin(a) * rr);
        }
        cairo_close_path(cr);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 1, 0.85, 0.3);
        cairo_fill(cr);
    }
    // The highlight goes on after the star, so it lies over everything on the ball.
    cairo_arc(cr, cx - r * 0.35, by - r * 0.35, r * 0.18, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_fill(cr);
}

// The gem with white arrows along its lines.
void PaintLineBomb(cairo_t* cr, int id, double s, bool across, bool down) {
    const double cx = s / 2, cy = s / 2;
    Gem(cr, id, cx, cy, s * 0.45);
    // A dark outline of no colour: a dark shade of the chip's would dull it.
    const Rgb line = {0.1, 0.08, 0.16};
    // The path is made in a turned frame with the origin at the gem's centre, so one arrow serves
    // all four directions; with y down, kPi / 2 points down. Tip at 0.36 s and length 0.3 s leave
    // the tail 0.06 s from the centre, so opposite arrows never touch: at 128 px the gap is 15.36
    // px.
    auto arrow = [&](double angle) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, angle);
        ArrowPath(cr, s * 0.36, 0, s * 0.3, s * 0.1);
        cairo_restore(cr);
        FillOutlined(cr, {1, 1, 1}, line, s * 0.02);
    };
    if (across) {
        arrow(0);
        arrow(kPi);
    }
    if (down) {
        arrow(kPi / 2);
        arrow(-kPi / 2);
    }
    Shine(cr, cx, cy, s * 0.45);
}

// A glass ball with a swirl of the six colours and the colour's gem at its heart.
void PaintColorBomb(cairo_t* cr, int id, double s) {
    const double cx = s / 2, cy = s / 2, r = s * 0.44;
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 0.12, 0.1, 0.2);
    cairo_fill(cr);
    // Six petals from the centre, 60 degrees apart, one per colour. Each is filled before the next
    // is built, so where they overlap the later colour lies on top, and the 0.9 alpha lets a
    // little of the dark disc through.
    for (int i = 0; i < 6; ++i) {
        const Rgb c = Paint(i);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, i * kPi / 3);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, r * 0.5, -r * 0.2, r * 0.8, r * 0.2, r * 0.95, r * 0.1);
        cairo_curve_to(cr, r * 0.6, r * 0.45, r * 0.25, r * 0.35, 0, 0);
        cairo_restore(cr);
        Source(cr, c, 0.9);
        cairo_fill(cr);
    }
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_set_line_width(cr, s * 0.03);
    cairo_stroke(cr);
    Shine(cr, cx, cy, r);
    // The gem last, so neither the glass nor its shine dulls it.
    Gem(cr, id, cx, cy, r * 0.46);
}

// Takes no colour id, as this picture holds all six colours and is registered once.
void PaintUltraColorBomb(cairo_t* cr, double s) {
    const double cx = s / 2, cy = s / 2, r = s * 0.45;
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r * 0.05, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
    for (int i = 0; i < 6; ++i) {
        const Rgb c = Paint(i);
        // The stops run from 0.25 to 0.25 + 5 * 0.13 = 0.9, so all six fit inside the radius. The
        // white core blends into the first colour, and the last colour holds from 0.9 to the rim.
        cairo_pattern_add_color_stop_rgb(p, 0.25 + i * 0.13, c.r, c.g, c.b);
    }
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // An eight-pointed white star.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Sixteen corners, 22.5 degrees apart, alternate between 0.75 r and 0.3 r; the first long
    // point is to the right.
    for (int i = 0; i < 16; ++i) {
        const double a = i * kPi / 8;
        const double rr = (i % 2 ? 0.3 : 0.75) * r;
        if (i == 0)
            cairo_move_to(cr, std::cos(a) * rr, std::sin(a) * rr);
        else
            cairo_line_to(cr, std::cos(a) * rr, std::sin(a) * rr);
    }
    cairo_close_path(cr);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 0.15, 0.1, 0.3, 0.9);
    cairo_set_line_width(cr, s * 0.035);
    cairo_stroke(cr);
}

void HeartPath(cairo_t* cr, double cx, double cy, double r) {
    // Starts and ends at the bottom tip, with the dip between the lobes at cy - 0.42 r. The two
    // curves mirror each other about cx, so a change to one side's control points needs the same
    // change, sign turned, on the other.
    cairo_move_to(cr, cx, cy + r * 0.85);
    cairo_curve_to(cr, cx - r * 1.3, cy + r * 0.05, cx - r * 0.75, cy - r * 1.05, cx,
                   cy - r * 0.42);
    cairo_curve_to(cr, cx + r * 0.75, cy - r * 1.05, cx + r * 1.3, cy + r * 0.05, cx,
                   cy + r * 0.85);
    cairo_close_path(cr);
}

void PaintRainbowHeart(cairo_t* cr, double s) {
    const double cx = s / 2, cy = s / 2 + s * 0.03, r = s * 0.44;
    HeartPath(cr, cx, cy, r);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, s * 0.1, 0, s * 0.95);
    for (int i = 0; i < 6; ++i) {
        const Rgb c = Paint(i);
        // Dividing by 5.0 keeps this out of integer arithmetic and spreads the stops over 0, 0.2
        // and so on to 1; with a plain 5 the first five would all land on 0.
        cairo_pattern_add_color_stop_rgb(p, i / 5.0, c.r, c.g, c.b);
    }
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgba(cr, 0.35, 0.05, 0.2, 0.9);
    cairo_set_line_width(cr, s * 0.035);
    cairo_stroke(cr);
    Shine(cr, cx - r * 0.1, cy - r * 0.05, r * 0.8);
}

// A ladybird seen from above, head up: the colour's shell with black spots.
void PaintLadybird(cairo_t* cr, int id, double s) {
    // The body sits 0.05 s below the middle to leave room for the head. At 128 px the head's top
    // is about 5.9 px from the upper edge, since it reaches 1.4 r above the centre.
    const double cx = s / 2, cy = s / 2 + s * 0.05, r = s * 0.36;
    const Rgb c = Paint(id);
    // Head.
    cairo_arc(cr, cx, cy - r * 0.95, r * 0.45, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
    cairo_fill(cr);
    cairo_arc(cr, cx - r * 0.2, cy - r * 1.05, r * 0.1, 0, 2 * kPi);
    // Both eyes are one path, and cairo joins the second arc to the first by a line. It encloses
    // no area, so the fill does not show it; a stroke would.
    cairo_arc(cr, cx + r * 0.2, cy - r * 1.05, r * 0.1, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    // Shell in the colour's shape, split down the middle.
    Gem(cr, id, cx, cy, r);
    cairo_move_to(cr, cx, cy - r);
    cairo_line_to(cr, cx, cy + r);
    Source(cr, Darker(c, 0.7));
    cairo_set_line_width(cr, s * 0.025);
    cairo_stroke(cr);
    const double spots[][3] = {{-0.45, -0.3, 0.16}, {0.45, -0.3, 0.16}, {-0.5, 0.3, 0.14},
                               {0.5, 0.3, 0.14},    {-0.2, 0.6, 0.1},   {0.2, 0.6, 0.1}};
    // The spots stay on the shell, so its outline stays the colour's shape.
    cairo_save(cr);
    // The clip uses 0.92 of the shell's radius, which leaves a rim free of spots. The restore
    // after the loop lifts it, so the shine is not cut.
    ColorShapePath(cr, id, cx, cy, r * 0.92);
    cairo_clip(cr);
    // Each row is x, y and radius as parts of r. The 1.4 enlarges only the radius, so 0.16 is
    // drawn as 0.224 r while the centres stay put.
    for (const auto& sp : spots) {
        cairo_arc(cr, cx + sp[0] * r, cy + sp[1] * r, sp[2] * r * 1.4, 0, 2 * kPi);
        cairo_set_source_rgb(cr, 0.08, 0.08, 0.1);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    Shine(cr, cx, cy, r);
}

void Register(const std::string& name, engine::FunctionPainter::Function f, int w = kPixels,
              int h = kPixels) {
    // w and h are the sprite's size in pixels. The chip painters are given only the width and
    // centre on half of it both ways, so their sprites must stay square.
    SpriteLibrary::Register(name, std::move(f), {static_cast<float>(w), static_cast<float>(h)},
                            kPixelsPerUnit);
}

}  // namespace

// Adds the outline of a colour to the current path and draws nothing; the caller fills, strokes or
// clips it. The id is clamped as in Paint, so colour and shape agree for ids out of range too.
void ColorShapePath(cairo_t* cr, int id, double cx, double cy, double r) {
    switch (std::clamp(id, 0, 5)) {
        case 0:  // circle
            // An arc is joined by a line to any current point, so the shapes that begin with an
            // arc open a new sub-path first; the others begin with a move_to.
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy, r * 0.95, 0, 2 * kPi);
            break;
        case 1: {  // rounded square
            // h is half the side and k the corner radius. For r = 100 the sides lie 82 from the
            // centre and the corner arcs are centred 52 from it. The arcs go clockwise from the
            // top right, and cairo draws the straight sides between them.
            const double h = r * 0.82, k = r * 0.3;
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + h - k, cy - h + k, k, -kPi / 2, 0);
            cairo_arc(cr, cx + h - k, cy + h - k, k, 0, kPi / 2);
            cairo_arc(cr, cx - h + k, cy + h - k, k, kPi / 2, kPi);
            cairo_arc(cr, cx - h + k, cy - h + k, k, kPi, 1.5 * kPi);
            cairo_close_path(cr);
            break;
        }
        case 2:  // triangle, point up
            cairo_move_to(cr, cx, cy - r);
            cairo_line_to(cr, cx + r * 0.95, cy + r * 0.72);
            cairo_line_to(cr, cx - r * 0.95, cy + r * 0.72);
            cairo_close_path(cr);
            break;
        case 3:  // diamond
            cairo_move_to(cr, cx, cy - r);
            cairo_line_to(cr, cx + r * 0.8, cy);
            cairo_line_to(cr, cx, cy + r);
            cairo_line_to(cr, cx - r * 0.8, cy);
            cairo_close_path(cr);
            break;
        case 4:  // hexagon
            for (int i = 0; i < 6; ++i) {
                // Starting at 30 degrees puts corners at 90 and 270, so the hexagon has a point at
                // top and bottom and upright sides.
                const double a = kPi / 6 + i * kPi / 3;
                if (i == 0)
                    cairo_move_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
                else
                    cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
            }
            cairo_close_path(cr);
            break;
        // After the clamp only id 5 comes here.
        default:  // five-pointed star
            for (int i = 0; i < 10; ++i) {
                const double a = -kPi / 2 + i * kPi / 5;
                const double rr = (i % 2 ? 0.55 : 1.0) * r;
                if (i == 0)
                    cairo_move_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
                else
                    cairo_line_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
            }
            cairo_close_path(cr);
            break;
    }
}

std::string SpecialSprite(const std::string& kind, int colorId) {
    // These two kinds have one picture for all colours, so colorId is ignored. For the rest the
    // colour's name is added at the end. The kind is not checked: an unknown one gives a name that
    // RegisterSpecialArt does not register.
    if (kind == "UltraColorBomb" || kind == "RainbowHeart") return "Special_" + kind;
    return "Special_" + kind + "_" + Chip::ColorName(colorId);
}

void RegisterSpecialArt() {
    // The arrow sprite stands for the whole set, so a second call returns at once. If the arrow
    // were renamed or dropped, this test would need another sprite from the set.
    if (SpriteLibrary::Has(kArrowSprite)) return;
    for (int id = 0; id < 6; ++id) {
        // The painters here capture id by value, because the stored function can be run after the
        // loop variable is gone.
        Register(SpecialSprite("SimpleBomb", id),
                 [id](cairo_t* cr, int w, int) { PaintAreaBomb(cr, id, w, false); });
        Register(SpecialSprite("BigBomb", id),
                 [id](cairo_t* cr, int w, int) { PaintAreaBomb(cr, id, w, true); });
        Register(SpecialSprite("CrossBomb", id),
                 [id](cairo_t* cr, int w, int) { PaintLineBomb(cr, id, w, true, true); });
        Register(SpecialSprite("HLineBomb", id),
                 [id](cairo_t* cr, int w, int) { PaintLineBomb(cr, id, w, true, false); });
        Register(SpecialSprite("VLineBomb", id),
                 [id](cairo_t* cr, int w, int) { PaintLineBomb(cr, id, w, false, true); });
        Register(SpecialSprite("ColorBomb", id),
                 [id](cairo_t* cr, int w, int) { PaintColorBomb(cr, id, w); });
        Register(SpecialSprite("Ladybird", id),
                 [id](cairo_t* cr, int w, int) { PaintLadybird(cr, id, w); });
    }
    Register(SpecialSprite("UltraColorBomb", 0),
             [](cairo_t* cr, int w, int) { PaintUltraColorBomb(cr, w); });
    Register(SpecialSprite("RainbowHeart", 0),
             [](cairo_t* cr, int w, int) { PaintRainbowHeart(cr, w); });
    // The arrow that rides ahead of a line bomb's sweep, pointing right.
    Register(
        kArrowSprite,
        [](cairo_t* cr, int w, int h) {
            // At 64 px the tip is at 60.8 and the tail at 3.2, which keeps the outline inside the
            // picture.
            ArrowPath(cr, w * 0.95, h / 2.0, w * 0.9, h * 0.42);
            FillOutlined(cr, {1, 1, 0.85}, {0.9, 0.5, 0.1}, w * 0.04);
        },
        64, 64);
    // The shock ring of an area blast.
    Register(kRingSprite, [](cairo_t* cr, int w, int h) {
        cairo_pattern_t* p =
            cairo_pattern_create_radial(w / 2.0, h / 2.0, w * 0.2, w / 2.0, h / 2.0, w * 0.5);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.9, 0.6, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.7, 1, 0.85, 0.4, 0.9);
        cairo_pattern_add_color_stop_rgba(p, 0.85, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.6, 0.2, 0);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
    });
    // A light beam, for the eight-way sweep.
    Register(
        kRaySprite,
        [](cairo_t* cr, int w, int h) {
            // The gradient runs across the height: brightest along the middle line, clear at both
            // long edges and even along the length.
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
            cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.8, 0);
            cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.95);
            cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 0.8, 0);
            cairo_set_source(cr, p);
            cairo_rectangle(cr, 0, 0, w, h);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        },
        256, 32);
    // A three-cell-wide wave front, for the band sweep.
    Register(
        kWaveSprite,
        [](cairo_t* cr, int w, int h) {
            // Alpha climbs slowly to 0.8 at 36 of the 48 px and drops to 0 over the last 12, which
            // gives a soft tail on the left and a sharp front on the right.
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
            cairo_pattern_add_color_stop_rgba(p, 0, 0.6, 0.9, 1, 0);
            cairo_pattern_add_color_stop_rgba(p, 0.75, 0.8, 0.95, 1, 0.8);
            cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
            cairo_set_source(cr, p);
            cairo_rectangle(cr, 0, 0, w, h);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        },
        48, 192);
}

// --- SpecialChipView

void SpecialChipView::Start() {
    // Looked up once; LateUpdate and IsIdle both allow for there being no Chip.
    chip_ = gameObject().GetComponent<Chip>();
}

void SpecialChipView::LateUpdate() {
    const Chip* chip = chip_.get();
    engine::GameObject* pic = gameObject().FindChild(picture);
    // Leaves before lastClip_ is touched, so a clip that changes while the picture is missing is
    // still noticed once it is there.
    if (!chip || !pic) return;
    const std::string& clip = chip->playingClip();
    // True once per change of clip name, so the sparks are thrown once. A clip restarted under the
    // same name is not seen here. lastClip_ must be set before the unseen return below, as IsIdle
    // compares against it.
    if (clip != lastClip_) {
        lastClip_ = clip;
        time_ = 0;
        if (clip == "Destroying" && burst) {
            engine::GameObject* fx = runtime().CreateObject("Sparks");
            fx->SetPosition(gameObject().position());
            auto* p = fx->AddComponent<engine::ParticleSystem>();
            p->startColor = Color(1, 0.85f, 0.4f);
            p->endColor = Color(1, 0.3f, 0.1f, 0);
            p->speedMin = 1.5f;
            p->speedMax = 4;
            p->lifetimeMin = 0.25f;
            p->lifetimeMax = 0.6f;
            p->startSize = 0.16f;
            p->endSize = 0.02f;
            p->drag = 2;
            p->duration = 0;  // one burst, emitted here
            auto* effect = fx->AddComponent<ParticleEffect>();
            effect->sortingLayer = "Effects";
            p->Emit(28);
        }
    }
    // Unseen, the pose is for nobody; the sparks above stay, as they take the game's
    // random numbers.
    if (runtime().unseen()) return;
    // Counts from the last change of clip, and only over seen frames; the poses that must keep
    // step with the clip use clipTime instead.
    time_ += engine::Time::deltaTime();
    const float t = chip->clipTime();
    float scale = 1, alpha = 1, turn = 0;
    if (clip == "Awake") {
        // Pops in over 0.3 s: from 0 to 1.15 at 0.21 s, then back to 1. At t = 0.255, k is 0.85
        // and the scale 1.075.
        const float k = std::min(1.0f, t / 0.3f);
        scale = k < 0.7f ? k / 0.7f * 1.15f : 1.15f - (k - 0.7f) / 0.3f * 0.15f;
    } else if (clip == "Hit") {
        // One half sine wave: down to 0.92 at 0.1 s and back to 1 at 0.2 s, where the min holds
        // it.
        scale = 1 - 0.08f * std::sin(std::min(1.0f, t / 0.2f) * engine::kPi);
    } else if (clip == "Flashing" || clip == "Match") {
        // Swings between 0.88 and 1.12 every 0.4 s for as long as the clip lasts.
        scale = 1 + 0.12f * std::sin(t * 2 * engine::kPi / 0.4f);
    } else if (clip == "Destroying") {
        // Grows to 1.5 while fading out; from 0.3 s on k stays 1, so the picture stays invisible
        // if the clip runs longer.
        const float k = std::min(1.0f, t / 0.3f);
        scale = 1 + 0.5f * k;
        alpha = 1 - k;
    } else if (clip == "Flying") {
        scale = 1.1f + 0.06f * std::sin(time_ * 40);
    } else {
        // Specials glow gently at rest so the eye finds them.
        const float idle = static_cast<float>(engine::Time::time()) * 3 + idlePhase;
        // The turn runs at half the speed of the scale, up to 4 either way. The shared game time
        // plus idlePhase sets the moment, so chips with different phases do not move in step.
        scale = 1 + 0.04f * std::sin(idle);
        turn = 4 * std::sin(idle * 0.5f);
    }
    pic->localScale = engine::Vec3(scale, scale, 1);
    // The ladybird's body gets the scale and alpha, but its rotation is left as it is.
    if (picture != "LadybirdBody") pic->localRotation = turn;
    for (engine::SpriteRenderer* r : pic->GetComponents<engine::SpriteRenderer>())
        r->color = r->color.WithAlpha(alpha);

    // The arrows lean out along their lines, and shoot off when the bomb goes.
    static const struct {
        const char* name;
        // Local directions with y up, unlike the painters, where y grows downwards.
        float dx, dy;
    } arrows[] = {
        {"SideLeft", -1, 0}, {"SideRight", 1, 0}, {"SideTop", 0, 1}, {"SideBottom", 0, -1}};
    for (const auto& a : arrows) {
        engine::GameObject* arrow = gameObject().FindChild(a.name);
        // An arrow that is not there is skipped, so a bomb needs only the arrows of its own lines.
        if (!arrow) continue;
        float out = 0.2f + 0.03f * std::sin(time_ * 6);
        float fade = 1;
        if (clip == "Destroying") {
            // At t = 0.1 an arrow is 3.2 units out with alpha about 0.67; at 0.3 it is 9.2 out and
            // gone.
            out = 0.2f + t * 30;
            fade = std::max(0.0f, 1 - t / 0.3f);
        }
        arrow->localPosition = engine::Vec3(a.dx * out, a.dy * out, 0);
        for (engine::SpriteRenderer* r : arrow->GetComponents<engine::SpriteRenderer>())
            r->color = r->color.WithAlpha(fade);
    }
}

// Must mirror LateUpdate: unseen, its only work is to react to a new clip, and without a chip or
// picture it does nothing. A changed clip is not idle, since it may have sparks to throw. Work
// added there before the unseen return has to be counted here too.
bool SpecialChipView::IsIdle() const {
    // Seen, it poses the picture every frame.
    if (!runtime().unseen()) return false;
    const Chip* chip = chip_.get();
    return !chip || !gameObject().FindChild(picture) || chip->playingClip() == lastClip_;
}

}  // namespace content
