/*
 * Paints the item icons and the boosters' board pieces with cairo and registers each picture under
 * its sprite name. RegisterBoosterArt hands the painters to Register, which wraps each in a scale,
 * so a glyph is drawn on a 128 x 128 grid whatever the sprite's pixel size. A glyph builds a path,
 * then fills or strokes it, which leaves the path empty for the next shape; later shapes cover
 * earlier ones, so the drawing order matters. An item icon is a Roundel with a glyph from kItems
 * on top, while the board pieces go without the disc.
 */
#include "content/BoosterArt.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "engine/Paint.h"
#include "engine/Sprite.h"

namespace content {
namespace {

using engine::paint::Circle;
using engine::paint::Hex;
using engine::paint::Mix;
using engine::paint::Rgb;
using engine::paint::RoundedRect;
using engine::paint::Source;
using engine::paint::StarPath;

// The default edge of Shaded, also used directly for strokes such as the clock's hands. A change
// here recolours every outline that names no colour of its own.
constexpr Rgb kInk = Hex(0x2a1408);
constexpr Rgb kWhite = Hex(0xffffff);

// Fills the current path with `fill` lit from the top left, then outlines it.
void Shaded(cairo_t* cr, Rgb fill, double line = 4, Rgb edge = kInk) {
    // The extents must be read while the path is still there. They are in the current user space,
    // so the gradient turns with a rotated glyph: the light follows the tilted hammer instead of
    // staying at the picture's top left.
    double x0, y0, x1, y1;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1 * 0.3 + x0 * 0.7, y1);
    const Rgb light = Mix(fill, kWhite, 0.45), dark = Mix(fill, Hex(0), 0.25);
    cairo_pattern_add_color_stop_rgb(p, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the source pattern, so dropping ours here leaks
    // nothing and leaves the source usable.
    cairo_pattern_destroy(p);
    // A width of 0 means no outline, as the rocket's flame uses it. Otherwise the edge is stroked
    // over the fill, half of its width falling inside the shape.
    if (line > 0) {
        Source(cr, edge, 0.85);
        cairo_set_line_width(cr, line);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    // Both paint calls above preserve the path, so it has to be cleared here or the next shape
    // would be joined to this one.
    cairo_new_path(cr);
}

// Fills the path in one colour without an outline and consumes it; a caller that needs the shape
// again has to build it again.
void Flat(cairo_t* cr, Rgb fill, double a = 1) {
    Source(cr, fill, a);
    cairo_fill(cr);
}

// A gloss spot: a unit circle stretched to the radii rx and ry. The path keeps its device shape
// across cairo_restore, so the fill happens back in the caller's space. Neither radius may be 0,
// as cairo puts a context with a degenerate matrix into an error state.
void Shine(cairo_t* cr, double cx, double cy, double rx, double ry, double a = 0.55) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    Circle(cr, 0, 0, 1);
    cairo_restore(cr);
    Flat(cr, kWhite, a);
}

// Two mirrored curves that run from the lower tip, at cy + 0.95 r, to the notch at cy - 0.45 r and
// back. With cy 66 and r 44 the tip is at about y 108 and the notch at about y 46.
void HeartPath(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy + r * 0.95);
    cairo_curve_to(cr, cx - r * 1.5, cy - r * 0.1, cx - r * 0.8, cy - r * 1.25, cx, cy - r * 0.45);
    cairo_curve_to(cr, cx + r * 0.8, cy - r * 1.25, cx + r * 1.5, cy - r * 0.1, cx, cy + r * 0.95);
    cairo_close_path(cr);
}

// A sparkle of four points.
void Sparkle(cairo_t* cr, double cx, double cy, double r, Rgb c = Hex(0xfff6b0)) {
    // The inner radius of 0.28 r gives the thin, pointed arms; a larger share would turn the star
    // into a blunt square.
    StarPath(cr, cx, cy, r, r * 0.28, 4);
    Flat(cr, c);
}

// The roundel behind an item's glyph: a disc of the item's own colour, a lighter rim
// and a soft gloss. The glyph carries the meaning; the colour helps.
void Roundel(cairo_t* cr, Rgb c) {
    // The shadow disc sits 4 units lower and is 1 unit larger than the coloured one, so it shows
    // mainly as a crescent below, ending at y 124 and still inside the grid.
    Circle(cr, 64, 66, 58);
    Flat(cr, Hex(0), 0.25);
    Circle(cr, 64, 62, 57);
    // The small start circle is moved up and left to place the gloss. The end circle's radius of
    // 60 is larger than the disc's 57, so the gradient covers the disc up to its edge.
    cairo_pattern_t* p = cairo_pattern_create_radial(48, 40, 6, 64, 62, 60);
    const Rgb light = Mix(c, kWhite, 0.5), dark = Mix(c, Hex(0), 0.3);
    cairo_pattern_add_color_stop_rgb(p, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // A 4 wide stroke at radius 54 covers 52 to 56, just inside the disc's edge at 57.
    Circle(cr, 64, 62, 54);
    Source(cr, kWhite, 0.55);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// --- glyphs (a 128 x 128 design grid)

void Hammer(cairo_t* cr) {
    // Drawn upright around the origin and turned 45 degrees counterclockwise, which puts the head
    // at the top left. The head comes after the handle because the two overlap by 4 units and the
    // head has to hide the joint.
    cairo_save(cr);
    cairo_translate(cr, 64, 64);
    cairo_rotate(cr, -M_PI / 4);
    RoundedRect(cr, -7, -8, 14, 60, 6);
    Shaded(cr, Hex(0xc27a3c));
    RoundedRect(cr, -34, -36, 68, 32, 9);
    Shaded(cr, Hex(0x9aa6b8));
    RoundedRect(cr, -34, -36, 10, 32, 4);
    Flat(cr, Hex(0x5d6777), 0.8);
    RoundedRect(cr, 24, -36, 10, 32, 4);
    Flat(cr, Hex(0x5d6777), 0.8);
    Shine(cr, -8, -28, 16, 4);
    cairo_restore(cr);
}

// Places the hand by the point where the finger leaves the fist. At angle 0 the finger points up,
// its tip 46 units away before scaling; M_PI points it down. The scale also applies to line
// widths, so outlines thicken with the hand.
void PointingFinger(cairo_t* cr, double x, double y, double scale, double angle) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, scale, scale);
    // The index finger points up from a closed fist; a cuff below.
    RoundedRect(cr, -9, -46, 18, 46, 9);
    Shaded(cr, Hex(0xffd2a8), 3.5);
    RoundedRect(cr, -24, -8, 48, 38, 14);
    Shaded(cr, Hex(0xffd2a8), 3.5);
    // Two short lines, at x -6 and 6, part the folded fingers. They are collected in one path and
    // stroked together below.
    for (int i = 0; i < 2; ++i) {
        cairo_move_to(cr, -6 + i * 12, -4);
        cairo_line_to(cr, -6 + i * 12, 6);
    }
    Source(cr, kInk, 0.4);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // The thumb folded across the fist.
    RoundedRect(cr, -26, 4, 34, 14, 7);
    Shaded(cr, Hex(0xffc391), 3);
    RoundedRect(cr, -20, 28, 40, 14, 5);
    Shaded(cr, Hex(0x4f8df0), 3.5);
    Shine(cr, -3, -36, 3, 6, 0.6);
    cairo_restore(cr);
}

void Finger(cairo_t* cr) {
    // The finger touches a candy, which sparkles into something special.
    Circle(cr, 40, 88, 16);
    Shaded(cr, Hex(0x3fa8f5), 3);
    // At 1.25 pi the finger points down and left. Its tip lands 46 * 0.95 units away, at about
    // (53, 79), on the rim of the candy centred at (40, 88).
    PointingFinger(cr, 84, 48, 0.95, M_PI * 1.25);
    Sparkle(cr, 22, 62, 12);
    Sparkle(cr, 60, 108, 9);
}

// Every offset and line width is a share of r, so a bomb keeps its proportions at any size. The
// fuse, spark and cap are drawn before the ball, which then covers the cap's lower part.
void Bomb(cairo_t* cr, double cx, double cy, double r, Rgb body = Hex(0x2b2b3a),
          bool stripe = false) {
    // The fuse and its spark.
    cairo_move_to(cr, cx + r * 0.55, cy - r * 0.75);
    cairo_curve_to(cr, cx + r * 0.9, cy - r * 1.2, cx + r * 1.15, cy - r * 0.9, cx + r * 1.1,
                   cy - r * 1.35);
    Source(cr, Hex(0xc9a46a));
    cairo_set_line_width(cr, r * 0.14);
    cairo_stroke(cr);
    Sparkle(cr, cx + r * 1.1, cy - r * 1.4, r * 0.45, Hex(0xffd23a));
    RoundedRect(cr, cx + r * 0.25, cy - r * 0.98, r * 0.55, r * 0.42, r * 0.1);
    Shaded(cr, Hex(0x8a8a9a), r * 0.08);
    Circle(cr, cx, cy, r);
    Shaded(cr, body, r * 0.1);
    // The band is a plain rectangle as wide as the ball, clipped to the circle to give it round
    // ends. The circle is built again because Shaded cleared it, and the save and restore keep the
    // clip from cutting off what follows.
    if (stripe) {
        cairo_save(cr);
        Circle(cr, cx, cy, r);
        cairo_clip(cr);
        cairo_rectangle(cr, cx - r, cy - r * 0.18, 2 * r, r * 0.36);
        Flat(cr, Hex(0xffd23a), 0.9);
        cairo_restore(cr);
    }
    Shine(cr, cx - r * 0.35, cy - r * 0.4, r * 0.3, r * 0.18);
}

void XBomb(cairo_t* cr) {
    Bomb(cr, 58, 72, 36, Hex(0x33264a));
    // "Big": rays around it.
    for (int i = 0; i < 5; ++i) {
        // The angles run from 153 to about 383 degrees in steps of 57.6. With y pointing down this
        // fans the rays over the top of the bomb and leaves its underside free.
        const double a = M_PI * (0.85 + i * 0.32);
        cairo_move_to(cr, 58 + 44 * std::cos(a), 72 + 44 * std::sin(a));
        cairo_line_to(cr, 58 + 54 * std::cos(a), 72 + 54 * std::sin(a));
    }
    Source(cr, Hex(0xffe27a), 0.9);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// A rocket pointing up, centred on (cx, cy), `h` tall.
void Rocket(cairo_t* cr, double cx, double cy, double h, Rgb body, bool flame = true) {
    // The body reaches from 0.5 h above the centre to 0.34 h below it, but the flame goes on to
    // 0.72 h. A caller must leave room for it: the rocket icon with cy 58 and h 92 spans y 12 to
    // 124.
    const double w = h * 0.36;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    if (flame) {
        cairo_move_to(cr, -w * 0.38, h * 0.32);
        cairo_curve_to(cr, -w * 0.3, h * 0.6, 0, h * 0.72, 0, h * 0.72);
        cairo_curve_to(cr, 0, h * 0.72, w * 0.3, h * 0.6, w * 0.38, h * 0.32);
        cairo_close_path(cr);
        // No outline, so that the flame looks soft. It starts at 0.32 h, slightly above the body's
        // lower end at 0.34 h, and the body drawn later hides the seam.
        Shaded(cr, Hex(0xffa22a), 0);
        cairo_move_to(cr, -w * 0.2, h * 0.32);
        cairo_curve_to(cr, -w * 0.15, h * 0.5, 0, h * 0.58, 0, h * 0.58);
        cairo_curve_to(cr, 0, h * 0.58, w * 0.15, h * 0.5, w * 0.2, h * 0.32);
        cairo_close_path(cr);
        Flat(cr, Hex(0xfff2a0));
    }
    // Fins.
    cairo_move_to(cr, -w * 0.5, h * 0.05);
    cairo_line_to(cr, -w * 0.95, h * 0.38);
    cairo_line_to(cr, -w * 0.5, h * 0.3);
    cairo_close_path(cr);
    cairo_move_to(cr, w * 0.5, h * 0.05);
    cairo_line_to(cr, w * 0.95, h * 0.38);
    cairo_line_to(cr, w * 0.5, h * 0.3);
    cairo_close_path(cr);
    // Both fins are in one path, so a single gradient runs across the pair and lights the left fin
    // more than the right.
    Shaded(cr, Hex(0xe8464f), h * 0.03);
    // Body and nose.
    cairo_move_to(cr, 0, -h * 0.5);
    cairo_curve_to(cr, w * 0.55, -h * 0.32, w * 0.55, h * 0.1, w * 0.45, h * 0.34);
    cairo_line_to(cr, -w * 0.45, h * 0.34);
    cairo_curve_to(cr, -w * 0.55, h * 0.1, -w * 0.55, -h * 0.32, 0, -h * 0.5);
    cairo_close_path(cr);
    Shaded(cr, body, h * 0.03);
    // A window.
    Circle(cr, 0, -h * 0.12, w * 0.2);
    Shaded(cr, Hex(0x7fd0ff), h * 0.025);
    cairo_restore(cr);
}

void RocketIcon(cairo_t* cr) {
    Rocket(cr, 64, 58, 92, Hex(0xf2f2f6));
}

void BigRocketIcon(cairo_t* cr) {
    // The side rockets come first, as the larger middle one overlaps their inner fins and has to
    // lie in front.
    Rocket(cr, 34, 66, 62, Hex(0xffd23a));
    Rocket(cr, 94, 66, 62, Hex(0xffd23a));
    Rocket(cr, 64, 56, 80, Hex(0xffd23a));
}

// An arrow along an arc around (cx, cy), from angle a0 to a1, with its head at a1.
void ArcArrow(cairo_t* cr, double cx, double cy, double r, double a0, double a1, Rgb c) {
    cairo_new_path(cr);
    // cairo_arc raises an end angle that is below the start by full turns, which would draw the
    // long way round. A falling angle therefore needs cairo_arc_negative.
    if (a1 > a0)
        cairo_arc(cr, cx, cy, r, a0, a1);
    else
        cairo_arc_negative(cr, cx, cy, r, a0, a1);
    // The same arc is stroked twice: 16 wide in ink, then 9 wide in colour, which leaves an ink
    // rim of 3.5 on either side.
    Source(cr, kInk, 0.8);
    cairo_set_line_width(cr, 16);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    Source(cr, c);
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    const double dir = a1 > a0 ? 1 : -1;
    const double hx = cx + r * std::cos(a1), hy = cy + r * std::sin(a1);
    // The tangent at a1, turned round by `dir` for a falling angle so that the head always points
    // the way the arc runs. The tip lies 16 beyond the arc's end, and the base is 13 to either
    // side of it.
    const double tx = -std::sin(a1) * dir, ty = std::cos(a1) * dir;  // along the arc
    const double nx = std::cos(a1), ny = std::sin(a1);
    cairo_move_to(cr, hx + tx * 16, hy + ty * 16);
    cairo_line_to(cr, hx + nx * 13, hy + ny * 13);
    cairo_line_to(cr, hx - nx * 13, hy - ny * 13);
    cairo_close_path(cr);
    Shaded(cr, c, 3);
}

void Switch(cairo_t* cr) {
    // Two candies trading places.
    Circle(cr, 38, 82, 17);
    Shaded(cr, Hex(0xe8464f), 3);
    RoundedRect(cr, 74, 26, 32, 32, 8);
    Shaded(cr, Hex(0x3fa8f5), 3);
    // The two arcs are half a turn apart, which makes the pair symmetric about the centre. This
    // one starts on the round candy and its head ends on the square one; the other leads back.
    ArcArrow(cr, 64, 64, 36, M_PI * 0.9, M_PI * 1.6, Hex(0xfff4d6));
    ArcArrow(cr, 64, 64, 36, -M_PI * 0.1, M_PI * 0.6, Hex(0xfff4d6));
}

void Shaker(cairo_t* cr) {
    // A cocktail shaker, tilted, with motion marks.
    cairo_save(cr);
    cairo_translate(cr, 66, 68);
    cairo_rotate(cr, 0.35);
    cairo_move_to(cr, -22, -18);
    cairo_line_to(cr, 22, -18);
    cairo_line_to(cr, 16, 40);
    cairo_line_to(cr, -16, 40);
    cairo_close_path(cr);
    Shaded(cr, Hex(0xd7dde8));
    RoundedRect(cr, -24, -30, 48, 14, 5);
    Shaded(cr, Hex(0xb3bccb));
    cairo_move_to(cr, -12, -30);
    cairo_line_to(cr, -6, -46);
    cairo_line_to(cr, 6, -46);
    cairo_line_to(cr, 12, -30);
    cairo_close_path(cr);
    Shaded(cr, Hex(0xb3bccb));
    RoundedRect(cr, -18, 4, 36, 12, 4);
    Flat(cr, Hex(0xff7aa8));
    Shine(cr, -9, 14, 4, 16, 0.5);
    cairo_restore(cr);
    // Drawn after the restore, so the marks stand upright beside the tilted shaker. `side` mirrors
    // them and makes each curve bulge outwards, at 42 and 51 units from the middle.
    for (int side = -1; side <= 1; side += 2)
        for (int i = 0; i < 2; ++i) {
            const double x = 64 + side * (42 + i * 9);
            cairo_move_to(cr, x, 44 + i * 10);
            cairo_curve_to(cr, x + side * 6, 56 + i * 10, x + side * 6, 70 + i * 10, x,
                           82 + i * 10);
        }
    Source(cr, kWhite, 0.9);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// The striped bomb is drawn second because the two balls overlap: their centres are about 43 apart
// while the radii add up to 52.
void BombPair(cairo_t* cr) {
    Bomb(cr, 42, 80, 24, Hex(0x2b2b3a));
    Bomb(cr, 82, 64, 28, Hex(0x2b2b3a), true);
}

void RainbowHeart(cairo_t* cr) {
    HeartPath(cr, 64, 66, 44);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    const unsigned bands[6] = {0xff4a5a, 0xff9a2a, 0xffe04a, 0x4fd06a, 0x3fa8f5, 0xa86af0};
    for (int i = 0; i < 6; ++i) {
        // Each band is 17 tall but only 16 below the last, an overlap of 1 that keeps smoothed
        // edges from showing a gap. Together they cover y 20 to 117, past the heart's tip.
        cairo_rectangle(cr, 0, 20 + i * 16, 128, 17);
        Flat(cr, Hex(bands[i]));
    }
    cairo_restore(cr);
    // The outline needs the path once more, and it is stroked after the clip is gone; inside the
    // clip its outer half would be cut away.
    HeartPath(cr, 64, 66, 44);
    Source(cr, kInk, 0.85);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    Shine(cr, 44, 44, 10, 6);
}

void LadybirdGlyph(cairo_t* cr) {
    // The head goes first so that the body covers its lower half.
    Circle(cr, 64, 34, 15);
    Shaded(cr, Hex(0x2b2b3a), 3);
    Circle(cr, 64, 72, 40);
    Shaded(cr, Hex(0xe8303f));
    cairo_move_to(cr, 64, 34);
    cairo_line_to(cr, 64, 112);
    Source(cr, kInk);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Each row is x, y and radius. The rows come in pairs mirrored about x 64, the line between
    // the wings.
    const double spots[6][3] = {{46, 58, 8}, {82, 58, 8}, {40, 82, 7},
                                {88, 82, 7}, {54, 98, 6}, {74, 98, 6}};
    for (const auto& s : spots) {
        Circle(cr, s[0], s[1], s[2]);
        Flat(cr, Hex(0x2b2b3a));
    }
    Shine(cr, 48, 46, 8, 4);
}

void Footprint(cairo_t* cr, double x, double y, double s) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, s);
    // The sole is a circle stretched 1.45 times in height. The inner restore comes before Shaded
    // so that the stretch affects the shape and not the outline's thickness.
    cairo_save(cr);
    cairo_scale(cr, 1, 1.45);
    Circle(cr, 0, 4, 12);
    cairo_restore(cr);
    Shaded(cr, kWhite, 3);
    for (int i = 0; i < 4; ++i) {
        // The two middle toes sit 4 units higher than the outer ones, giving heights of -20, -24,
        // -24 and -20.
        Circle(cr, -12 + i * 8, -20 - (i == 1 || i == 2 ? 4 : 0), 4.5);
        Shaded(cr, kWhite, 2.5);
    }
    cairo_restore(cr);
}

// Centres the text on x by its inked width, taking off the bearing that cairo puts before the
// first glyph; y is the baseline, not the middle.
void PlusText(cairo_t* cr, const char* text, double x, double y, double size) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    cairo_move_to(cr, x - e.width / 2 - e.x_bearing, y);
    cairo_text_path(cr, text);
    // The outline is stroked before the fill, which then covers the stroke's inner half and keeps
    // the letters from getting thinner. Round joins prevent spikes at sharp corners.
    Source(cr, kInk, 0.9);
    cairo_set_line_width(cr, size * 0.16);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    Flat(cr, Hex(0xfff4d6));
}

void Moves(cairo_t* cr) {
    Footprint(cr, 44, 62, 1.05);
    Footprint(cr, 82, 46, 1.05);
    // The amount is fixed text in the picture, like the clock's "+15"; it doesn't follow any
    // setting.
    PlusText(cr, "+5", 64, 112, 34);
}

void Clock(cairo_t* cr) {
    Circle(cr, 64, 54, 34);
    Shaded(cr, Hex(0xfff7e8));
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        cairo_move_to(cr, 64 + 26 * std::cos(a), 54 + 26 * std::sin(a));
        cairo_line_to(cr, 64 + 30 * std::cos(a), 54 + 30 * std::sin(a));
    }
    Source(cr, kInk, 0.6);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_move_to(cr, 64, 54);
    cairo_line_to(cr, 64, 32);
    cairo_move_to(cr, 64, 54);
    cairo_line_to(cr, 80, 62);
    Source(cr, kInk);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    PlusText(cr, "+15", 64, 114, 30);
}

void Wheel(cairo_t* cr) {
    const unsigned segments[8] = {0xff4a5a, 0xffe04a, 0x3fa8f5, 0x4fd06a,
                                  0xff9a2a, 0xa86af0, 0xff7aa8, 0x3fd0c8};
    for (int i = 0; i < 8; ++i) {
        // Starting at the centre makes cairo_arc add the straight edge to the rim, and closing the
        // path adds the other, so each slice spans 45 degrees.
        cairo_move_to(cr, 64, 66);
        cairo_arc(cr, 64, 66, 42, i * M_PI / 4, (i + 1) * M_PI / 4);
        cairo_close_path(cr);
        Flat(cr, Hex(segments[i]));
    }
    Circle(cr, 64, 66, 42);
    Source(cr, kInk, 0.85);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    Circle(cr, 64, 66, 9);
    Shaded(cr, Hex(0xffd23a), 3);
    // The pointer is drawn last, over the wheel: its tip at y 32 reaches 8 units inside the rim,
    // whose top is at y 24.
    cairo_move_to(cr, 56, 16);
    cairo_line_to(cr, 72, 16);
    cairo_line_to(cr, 64, 32);
    cairo_close_path(cr);
    Shaded(cr, Hex(0xfff4d6), 3);
}

void Life(cairo_t* cr) {
    HeartPath(cr, 64, 66, 42);
    Shaded(cr, Hex(0xff3d6e), 4.5);
    Shine(cr, 46, 46, 10, 6);
}

void Coin(cairo_t* cr) {
    Circle(cr, 64, 64, 40);
    Shaded(cr, Hex(0xffc928), 5, Hex(0x8a5200));
    Circle(cr, 64, 64, 27);
    Source(cr, Hex(0x8a5200), 0.6);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    StarPath(cr, 64, 66, 17, 7);
    Flat(cr, Hex(0xfff2a0));
}

void Padlock(cairo_t* cr) {
    // The shackle is an open arc over the top, so a leftover current point would add a line to it.
    // Its ends, at y 56, meet the upper edge of the body drawn next.
    cairo_new_path(cr);
    cairo_arc(cr, 64, 56, 22, M_PI, 2 * M_PI);
    Source(cr, kInk, 0.85);
    cairo_set_line_width(cr, 15);
    cairo_stroke_preserve(cr);
    Source(cr, Hex(0xb3bccb));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    RoundedRect(cr, 34, 56, 60, 46, 10);
    Shaded(cr, Hex(0xffc928), 4, Hex(0x8a5200));
    Circle(cr, 64, 74, 7);
    Flat(cr, kInk, 0.8);
    RoundedRect(cr, 61, 76, 6, 14, 3);
    Flat(cr, kInk, 0.8);
}

// A row of the icon table: the item key without its "item/" prefix, the disc's colour as 0xrrggbb,
// and the painter called on top of the disc.
struct Item {
    const char* key;
    unsigned roundel;
    void (*glyph)(cairo_t*);
};

// RegisterBoosterArt makes one icon per row, so a new item needs only a row and a glyph here. Keys
// must be unique, as each becomes a sprite name.
const Item kItems[] = {
    {"spoon", 0xff9a2a, Hammer},
    {"finger", 0xff7aa8, Finger},
    {"xbomb", 0xe8464f, XBomb},
    {"rocket", 0x3f7cf0, RocketIcon},
    {"xrocket", 0x8d4fe0, BigRocketIcon},
    {"hand", 0x35b83c, Switch},
    {"shaker", 0x1fb3a8, Shaker},
    {"bombs", 0xb8245a, BombPair},
    {"rainbow", 0xfff0c2, RainbowHeart},
    {"ladybird", 0x7bc043, LadybirdGlyph},
    {"move", 0x2f8ef0, Moves},
    {"time", 0x29b6d8, Clock},
    {"spin", 0xffc928, Wheel},
    {"life", 0xffb3c8, Life},
    {"seed", 0xffe9a0, Coin},
};

// Adapts a painter of the 128 grid to the library's callback, which passes the real size. `pixels`
// sets only the sprite's size; the painter's coordinates stay the same.
void Register(const std::string& name, std::function<void(cairo_t*)> paint, int pixels = 128) {
    engine::SpriteLibrary::Register(
        name,
        [paint = std::move(paint)](cairo_t* cr, int w, int h) {
            // The smaller side decides the scale and the rest is split evenly. On 256 x 128 the
            // scale is 1 and the picture moves 64 to the right; on 64 x 64 it is 0.5.
            const double s = std::min(w, h) / 128.0;
            cairo_translate(cr, (w - 128 * s) / 2, (h - 128 * s) / 2);
            cairo_scale(cr, s, s);
            paint(cr);
        },
        {static_cast<float>(pixels), static_cast<float>(pixels)}, static_cast<float>(pixels));
}

// --- the pieces on the board

void BoardHammer(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 64, 64);
    // Drawn upright: the clip swings it about its handle's end.
    RoundedRect(cr, -6, -20, 12, 78, 6);
    Shaded(cr, Hex(0xc27a3c));
    RoundedRect(cr, -36, -52, 72, 34, 10);
    Shaded(cr, Hex(0x9aa6b8));
    Shine(cr, -10, -44, 18, 5);
    cairo_restore(cr);
}

// The fingertip ends at about y 109 and the cuff near the top, so the hand fills the height of the
// picture.
void BoardHand(cairo_t* cr) {
    // A finger pushing the chip along, pointing down the picture; the clip turns it
    // towards the side of the swap.
    PointingFinger(cr, 64, 56, 1.15, M_PI);
}

void Target(cairo_t* cr) {
    for (int i = 0; i < 2; ++i) {
        Circle(cr, 64, 64, 50 - i * 22);
        Source(cr, Hex(0xff3d4f), 0.95);
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 4; ++i) {
        const double a = i * M_PI / 2;
        cairo_move_to(cr, 64 + 36 * std::cos(a), 64 + 36 * std::sin(a));
        cairo_line_to(cr, 64 + 62 * std::cos(a), 64 + 62 * std::sin(a));
    }
    // The cross lines reuse the red that the rings left as the source; only the width changes.
    // They run from 36 to 62, which leaves the middle free for the dot.
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    Circle(cr, 64, 64, 7);
    Flat(cr, Hex(0xff3d4f));
}

void Spark(cairo_t* cr) {
    cairo_pattern_t* p = cairo_pattern_create_radial(64, 64, 0, 64, 64, 60);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.85, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.35, 1, 0.85, 0.3, 0.8);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.5, 0.1, 0);
    // The paint covers the whole canvas, yet the corners stay clear: the last stop has alpha 0,
    // and a radial gradient goes on with its last colour beyond the outer circle.
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    StarPath(cr, 64, 64, 60, 10, 4);
    Flat(cr, kWhite, 0.9);
}

void Glow(cairo_t* cr) {
    // Constant up to radius 10, then fading to nothing at 64, the edge of the picture, so no
    // square border shows.
    cairo_pattern_t* p = cairo_pattern_create_radial(64, 64, 10, 64, 64, 64);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.6, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.8, 0.3, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

}  // namespace

// The one place that forms an icon's name, so registration and lookup agree. It doesn't check that
// the key exists.
std::string ItemIcon(const std::string& itemKey) {
    return "item/" + itemKey;
}

void RegisterBoosterArt() {
    // One sprite stands for the whole set, so a second call returns before registering anything.
    if (engine::SpriteLibrary::Has(kTargetSprite)) return;
    for (const Item& item : kItems) {
        const Item it = item;
        // The closure keeps its own copy of the row, as the library holds it after the loop has
        // ended.
        Register(ItemIcon(it.key), [it](cairo_t* cr) {
            Roundel(cr, Hex(it.roundel));
            it.glyph(cr);
        });
    }
    Register(kLockedSprite, [](cairo_t* cr) {
        Roundel(cr, Hex(0x6d6a86));
        Padlock(cr);
    });
    Register(kHammerSprite, BoardHammer);
    // Pointing down at the chip under it.
    Register(kFingerSprite, [](cairo_t* cr) {
        PointingFinger(cr, 64, 58, 1.2, M_PI);
        Sparkle(cr, 26, 100, 12);
        Sparkle(cr, 100, 96, 9);
    });
    Register(kHandSprite, BoardHand);
    Register(kRocketSprite, [](cairo_t* cr) { Rocket(cr, 64, 52, 100, Hex(0xf2f2f6)); });
    Register(kBigRocketSprite, [](cairo_t* cr) { Rocket(cr, 64, 52, 100, Hex(0xffd23a)); });
    Register(kTargetSprite, Target);
    Register(kSparkSprite, Spark, 64);
    Register(kBoosterGlowSprite, Glow, 64);
}

}  // namespace content
