/*
 * Paints the pictures of the level map and of the board backgrounds with cairo, and works out
 * where the level buttons sit on the winding path. One curve serves all of this: the painted path,
 * the button positions and the distance test that keeps decorations off the path are all taken
 * from it. A theme is an index shared by the theme list, the palettes and the switches that choose
 * shapes, so their orders must agree. Registration hands the sprite library a painter for each
 * picture. Random scenery restarts from fixed seeds in each painting, which lets separately
 * painted bands of one location fit together.
 */
#include "content/MapArt.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/Paint.h"
#include "engine/Sprite.h"

namespace content {
namespace {

using engine::paint::Hex;
using engine::paint::Mix;
using engine::paint::Rgb;
using engine::paint::Source;

constexpr double kPi = 3.14159265358979323846;
constexpr double kAmplitude = 300;  // how far the path swings from the middle, map px
// The three strokes of the path are derived from this: 92 px for the surface, 110 for the edge and
// 126 for the shadow.
constexpr double kPathWidth = 92;

// A small deterministic generator: the same scenery on every machine and every run.
struct Dice {
    // Must not be zero: shifts and xors of zero give zero, so the generator would stay there.
    uint32_t state;
    // The arithmetic wraps modulo 2^32. As the multiplier is odd, different seeds give different
    // states, and just one seed gives the zero state.
    explicit Dice(uint32_t seed) : state(seed * 2654435761u + 12345u) {}
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The low 24 bits divided by 2^24 give a value from 0 up to but not including 1.
        return (state & 0xffffff) / double(0x1000000);
    }
    // Takes one draw even when lo equals hi, so the draws after it keep their places in the
    // sequence.
    double Range(double lo, double hi) { return lo + (hi - lo) * Next(); }
};

// The colours of a theme: sky or ground from top to bottom, the path and its edge,
// and the accents of its decorations.
struct Palette {
    // The palettes are filled by position, so a change to the order of these fields changes the
    // meaning of every row below.
    Rgb top, bottom, path, pathEdge, pathDots, accent1, accent2, accent3;
};

// Rows are in the order of MapThemes, and callers index them directly with the theme, which must
// be 0 to 7.
const std::array<Palette, 8>& Palettes() {
    static const std::array<Palette, 8> p = {{
        // candy meadow
        {Hex(0x9be37a), Hex(0x4fb84a), Hex(0xfff1c9), Hex(0xc98a4b), Hex(0xff7aa8), Hex(0xff5f8f),
         Hex(0x7ad3ff), Hex(0xffd23f)},
        // chocolate river
        {Hex(0xd9a066), Hex(0x8a5230), Hex(0xffe0a8), Hex(0x5b3418), Hex(0xff9fc4), Hex(0x5a2e17),
         Hex(0xf4c9e0), Hex(0xffffff)},
        // frosted forest
        {Hex(0xeaf6ff), Hex(0xa9d3f0), Hex(0xffffff), Hex(0x6b9cc4), Hex(0x9fd8ff), Hex(0x2f7d5a),
         Hex(0xff6b8a), Hex(0xd7ecff)},
        // caramel dunes
        {Hex(0xffd98a), Hex(0xe89a3c), Hex(0xfff3d6), Hex(0xb0642a), Hex(0xff7a59), Hex(0x4f9e4a),
         Hex(0xc4512d), Hex(0xffe9a6)},
        // lagoon
        {Hex(0x5fe0e6), Hex(0x1d8fc4), Hex(0xd9a66b), Hex(0x7a4a22), Hex(0xf3d3a0), Hex(0xffe6a6),
         Hex(0x3fa84a), Hex(0xff8a5c)},
        // cloud kingdom
        {Hex(0xa8d8ff), Hex(0xf4c6ff), Hex(0xffffff), Hex(0xb9a4e8), Hex(0xffd3f0), Hex(0xffffff),
         Hex(0xff6b6b), Hex(0xffd84d)},
        // autumn orchard
        {Hex(0xf6c86a), Hex(0xc4622d), Hex(0xe7c49a), Hex(0x7a3f1c), Hex(0xffefc9), Hex(0xe2452f),
         Hex(0xf0a030), Hex(0x7a3f1c)},
        // candy volcano at night
        {Hex(0x2a1650), Hex(0x120a2e), Hex(0xffb347), Hex(0xff5a1f), Hex(0xfff0a0), Hex(0xff5a1f),
         Hex(0x8a4dff), Hex(0xfff7c2)},
    }};
    return p;
}

// --- the path

double PathX(int theme, double s) {
    // Sideways offset at share s of the height. The waves are whole numbers, so the sine is zero
    // at s = 0 and s = 1 and each location's path enters and leaves in the middle; a fractional
    // value would break the joint with the next location. With side -1 and two waves, s = 0.25
    // gives -300.
    const MapTheme& t = MapThemes()[theme];
    return t.side * kAmplitude * std::sin(kPi * t.waves * s);
}

// Points along the path, evenly spaced along its length: the slots sit on them.
std::vector<engine::Vec2> EvenPoints(int theme, int count, double startShare) {
    // Equal steps in s are not equal steps along the curve, because the sideways swing adds
    // length. The curve is therefore measured as 512 short chords, and the wanted lengths are then
    // looked up in the table.
    constexpr int kSamples = 512;
    // length[i] is the distance along the path from the bottom to sample i. It never decreases,
    // which the binary search below relies on.
    std::vector<double> length(kSamples + 1, 0);
    for (int i = 1; i <= kSamples; ++i) {
        const double s0 = double(i - 1) / kSamples, s1 = double(i) / kSamples;
        const double dx = PathX(theme, s1) - PathX(theme, s0);
        const double dy = (s1 - s0) * kLocationHeight;
        length[i] = length[i - 1] + std::sqrt(dx * dx + dy * dy);
    }
    std::vector<engine::Vec2> out;
    // Clear of both ends, so the first and last buttons show when the camera is on the
    // middle of the location.
    constexpr double kEnd = 0.11;
    // With count 5 and a start share of 0.11 the shares are 0.11, 0.305, 0.5, 0.695 and 0.89. The
    // last one stays at 0.89 whatever the start, and a single point goes to the middle, which also
    // avoids dividing by zero.
    for (int k = 0; k < count; ++k) {
        const double share =
            count > 1 ? startShare + (1 - kEnd - startShare) * k / (count - 1) : 0.5;
        const double want = share * length[kSamples];
        const auto it = std::lower_bound(length.begin(), length.end(), want);
        // At least 1, because the chord used below runs from sample i - 1 to sample i.
        const int i = std::max(1, static_cast<int>(it - length.begin()));
        const double span = length[i] - length[i - 1];
        // The part of the chord still to go. For lengths 10 and 14 around a wanted 11 it is 0.25,
        // so the point lies a quarter of the way between the two samples.
        const double f = span > 0 ? (want - length[i - 1]) / span : 0;
        const double s = (i - 1 + f) / kSamples;
        out.push_back(
            {static_cast<float>(PathX(theme, s)), static_cast<float>(s * kLocationHeight)});
    }
    return out;
}

// Cairo works from the top-left with y down; the map from the bottom centre, y up.
double X(double mapX) {
    // Map x 0 is the vertical middle line of the picture.
    return kLocationWidth / 2 + mapX;
}
// Map y 0 becomes the bottom edge, at kLocationHeight in cairo space.
double Y(double mapY) {
    return kLocationHeight - mapY;
}

// Only adds the line to the current path. A plain stroke uses the path up, so PaintPath calls this
// again before each of its strokes.
void TracePath(cairo_t* cr, int theme) {
    constexpr int kSteps = 96;
    for (int i = 0; i <= kSteps; ++i) {
        // A little past both ends, so the path runs on into the next location.
        const double s = -0.02 + 1.04 * i / kSteps;
        // Beyond the ends x is held at its end value while y runs on, so the overshoot is a short
        // straight piece instead of more of the wave.
        const double x = X(PathX(theme, std::clamp(s, 0.0, 1.0))), y = Y(s * kLocationHeight);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
}

// Strokes the same line from widest to narrowest, so each layer leaves only a rim of the one below
// it: shadow, edge, then surface. Another order would bury the narrower layers.
void PaintPath(cairo_t* cr, int theme, const Palette& p) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    TracePath(cr, theme);
    Source(cr, {0, 0, 0}, 0.18);
    cairo_set_line_width(cr, kPathWidth + 34);
    cairo_stroke(cr);
    TracePath(cr, theme);
    Source(cr, p.pathEdge);
    cairo_set_line_width(cr, kPathWidth + 18);
    cairo_stroke(cr);
    TracePath(cr, theme);
    Source(cr, p.path);
    cairo_set_line_width(cr, kPathWidth);
    cairo_stroke(cr);
    // A dotted line down the middle, like sprinkles.
    TracePath(cr, theme);
    Source(cr, p.pathDots, 0.85);
    cairo_set_line_width(cr, 12);
    // Dashes of almost no length with round caps show as dots as wide as the line: 12 px across,
    // one about every 38 px.
    const double dash[] = {0.1, 38};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    // The dash pattern stays in the context after the stroke, so without this the next outlines
    // drawn would be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);
}

// How far a point (map px) is from the path, roughly: across at its height.
double FromPath(int theme, double x, double y) {
    // Tries 13 heights from 144 px below the point to 144 px above and keeps the nearest. Looking
    // only straight across would overstate the distance where the path runs at a slant.
    double best = 1e9;
    for (int i = -6; i <= 6; ++i) {
        const double yy = y + i * 24;
        // Heights outside the location use the path's end point, as TracePath does.
        const double s = std::clamp(yy / kLocationHeight, 0.0, 1.0);
        const double dx = x - PathX(theme, s), dy = y - yy;
        best = std::min(best, std::sqrt(dx * dx + dy * dy));
    }
    return best;
}

// --- decorations (centred at cx, cy in cairo space, of size r)

void Shadow(cairo_t* cr, double cx, double cy, double r) {
    // The circle is squashed while it is added to the path. Cairo keeps the points already
    // transformed, so restoring before the fill leaves the ellipse flat and gives the caller its
    // own scale back.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1, 0.35);
    cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
    cairo_restore(cr);
    Source(cr, {0, 0, 0}, 0.16);
    cairo_fill(cr);
}

void Blob(cairo_t* cr, double cx, double cy, double r, Rgb c) {
    // The inner circle of the gradient sits up and to the left of the centre, which puts the
    // highlight there and makes the disc look round.
    cairo_pattern_t* g =
        cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r);
    const Rgb light = Mix(c, {1, 1, 1}, 0.45), dark = Mix(c, {0, 0, 0}, 0.25);
    cairo_pattern_add_color_stop_rgb(g, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference to the source pattern, so ours can be dropped here;
    // without this each blob would leak one.
    cairo_pattern_destroy(g);
}

// (cx, cy) is the foot of the stick, where the shadow lies; the sweet is centred 1.9 r above it.
// Spacing between decorations is thus measured from foot to foot.
void Lollipop(cairo_t* cr, double cx, double cy, double r, Rgb c) {
    Shadow(cr, cx, cy, r * 0.5);
    Source(cr, Hex(0xfff7e8));
    cairo_rectangle(cr, cx - r * 0.08, cy - r * 1.6, r * 0.16, r * 1.6);
    cairo_fill(cr);
    Blob(cr, cx, cy - r * 1.9, r * 0.75, c);
    cairo_set_line_width(cr, r * 0.12);
    Source(cr, {1, 1, 1}, 0.8);
    cairo_arc(cr, cx, cy - r * 1.9, r * 0.42, 0, 1.5 * kPi);
    cairo_stroke(cr);
}

void Pine(cairo_t* cr, double cx, double cy, double r, Rgb c, bool snow) {
    Shadow(cr, cx, cy, r * 0.7);
    Source(cr, Hex(0x6b4226));
    cairo_rectangle(cr, cx - r * 0.12, cy - r * 0.5, r * 0.24, r * 0.5);
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        // Each tier starts 0.55 r above the last and is 0.95 r tall, so neighbours overlap by 0.4
        // r. The half widths shrink from 0.95 r to 0.73 r to 0.51 r.
        const double base = cy - r * (0.4 + i * 0.55), w = r * (0.95 - i * 0.22);
        cairo_move_to(cr, cx - w, base);
        cairo_line_to(cr, cx + w, base);
        cairo_line_to(cr, cx, base - r * 0.95);
        cairo_close_path(cr);
        Source(cr, Mix(c, {0, 0, 0}, 0.08 * i));
        cairo_fill(cr);
        if (snow) {
            // The cap begins 0.52 r up a tier 0.95 r tall, where the tier has narrowed to about
            // 0.45 of its base. That is why 0.45 w makes the snow meet the sloping sides; change
            // these numbers together.
            cairo_move_to(cr, cx - w * 0.45, base - r * 0.52);
            cairo_line_to(cr, cx + w * 0.45, base - r * 0.52);
            cairo_line_to(cr, cx, base - r * 0.95);
            cairo_close_path(cr);
            Source(cr, {1, 1, 1}, 0.9);
            cairo_fill(cr);
        }
    }
}

void Cactus(cairo_t* cr, double cx, double cy, double r, Rgb c) {
    Shadow(cr, cx, cy, r * 0.5);
    Source(cr, c);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, r * 0.42);
    cairo_move_to(cr, cx, cy - r * 0.1);
    cairo_line_to(cr, cx, cy - r * 1.7);
    cairo_stroke(cr);
    cairo_set_line_width(cr, r * 0.28);
    // Both arms start on the trunk as separate pieces of one path and share the stroke that
    // follows.
    cairo_move_to(cr, cx, cy - r * 0.8);
    cairo_curve_to(cr, cx - r * 0.7, cy - r * 0.8, cx - r * 0.6, cy - r * 1.1, cx - r * 0.6,
                   cy - r * 1.35);
    cairo_move_to(cr, cx, cy - r * 1.0);
    cairo_curve_to(cr, cx + r * 0.65, cy - r * 1.0, cx + r * 0.55, cy - r * 1.3, cx + r * 0.55,
                   cy - r * 1.55);
    cairo_stroke(cr);
    Blob(cr, cx, cy - r * 1.8, r * 0.18, Hex(0xff6b9a));
}

void Palm(cairo_t* cr, double cx, double cy, double r, Rgb leaf) {
    Shadow(cr, cx, cy, r * 0.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Source(cr, Hex(0x9a6a3a));
    cairo_set_line_width(cr, r * 0.2);
    cairo_move_to(cr, cx, cy);
    cairo_curve_to(cr, cx + r * 0.1, cy - r * 0.8, cx + r * 0.35, cy - r * 1.4, cx + r * 0.3,
                   cy - r * 1.9);
    cairo_stroke(cr);
    Source(cr, leaf);
    for (int i = 0; i < 5; ++i) {
        // Five leaves at 18, 54, 90, 126 and 162 degrees. The angle is negative because y grows
        // downward, so the leaves fan out above the trunk.
        const double a = -kPi * (0.1 + 0.2 * i);
        const double tx = cx + r * 0.3, ty = cy - r * 1.9;
        cairo_move_to(cr, tx, ty);
        // The amounts added to y, up to 0.5 r at the tip, pull the leaf down so that it droops;
        // the second curve brings the outline back to the top of the trunk.
        cairo_curve_to(cr, tx + std::cos(a - 0.4) * r * 0.7, ty + std::sin(a - 0.4) * r * 0.7,
                       tx + std::cos(a) * r * 1.1, ty + std::sin(a) * r * 0.9 + r * 0.3,
                       tx + std::cos(a) * r * 1.2, ty + std::sin(a) * r * 0.6 + r * 0.5);
        cairo_curve_to(cr, tx + std::cos(a) * r * 0.8, ty + std::sin(a) * r * 0.5,
                       tx + std::cos(a + 0.3) * r * 0.5, ty + std::sin(a + 0.3) * r * 0.5, tx, ty);
        cairo_fill(cr);
    }
    Blob(cr, cx + r * 0.25, cy - r * 1.75, r * 0.13, Hex(0x7a4a22));
}

// One outline filled once: a see-through cloud shows no darker overlaps of its puffs.
void Cloud(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
    cairo_save(cr);
    Source(cr, c, alpha);
    // Without a new sub-path cairo_arc would join itself to the end of the previous shape with a
    // straight line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx - r * 0.6, cy, r * 0.5, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy - r * 0.25, r * 0.7, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx + r * 0.65, cy, r * 0.45, 0, 2 * kPi);
    cairo_rectangle(cr, cx - r * 0.6, cy, r * 1.25, r * 0.5);
    // The circles and the rectangle all run in the same direction, so under the winding rule their
    // overlaps count as inside. The even-odd rule would cut holes there. The restore below puts
    // the caller's rule back.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Mushroom(cairo_t* cr, double cx, double cy, double r, Rgb cap) {
    Shadow(cr, cx, cy, r * 0.5);
    Source(cr, Hex(0xfff3dc));
    cairo_rectangle(cr, cx - r * 0.22, cy - r * 0.7, r * 0.44, r * 0.7);
    cairo_fill(cr);
    // With y down, the angles from pi to 2 pi are the upper half of the circle; closing the path
    // gives the cap its flat underside.
    cairo_arc(cr, cx, cy - r * 0.7, r * 0.75, kPi, 2 * kPi);
    cairo_close_path(cr);
    Source(cr, cap);
    cairo_fill(cr);
    Source(cr, {1, 1, 1}, 0.9);
    for (double dx : {-0.4, 0.05, 0.38}) {
        cairo_arc(cr, cx + dx * r, cy - r * (1.0 + 0.1 * std::fabs(dx)), r * 0.12, 0, 2 * kPi);
        cairo_fill(cr);
    }
}

// (cx, cy) is the middle of the flower, not a foot on the ground as for the lollipop or the trees.
void Flower(cairo_t* cr, double cx, double cy, double r, Rgb petal) {
    Source(cr, petal);
    for (int i = 0; i < 5; ++i) {
        const double a = 2 * kPi * i / 5;
        cairo_arc(cr, cx + std::cos(a) * r * 0.45, cy + std::sin(a) * r * 0.45, r * 0.35, 0,
                  2 * kPi);
        cairo_fill(cr);
    }
    Blob(cr, cx, cy, r * 0.3, Hex(0xffd23f));
}

void CandyCane(cairo_t* cr, double cx, double cy, double r) {
    Shadow(cr, cx, cy, r * 0.35);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, r * 0.28);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy - r * 1.4);
    // The arc starts exactly where the stem ends and runs with falling angles, over the top and
    // down on the left. The plain cairo_arc would sweep through the bottom instead.
    cairo_arc_negative(cr, cx - r * 0.35, cy - r * 1.4, r * 0.35, 0, kPi);
    Source(cr, {1, 1, 1});
    // Keeps the path, so the red stroke follows the very same line as the white one.
    cairo_stroke_preserve(cr);
    Source(cr, Hex(0xff3b5c));
    const double dash[] = {r * 0.22, r * 0.22};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

void Rock(cairo_t* cr, double cx, double cy, double r, Rgb c) {
    cairo_move_to(cr, cx - r, cy);
    cairo_curve_to(cr, cx - r, cy - r * 0.8, cx - r * 0.2, cy - r * 0.9, cx + r * 0.2,
                   cy - r * 0.7);
    cairo_curve_to(cr, cx + r * 0.8, cy - r * 0.6, cx + r, cy - r * 0.3, cx + r, cy);
    cairo_close_path(cr);
    Source(cr, c);
    cairo_fill(cr);
}

void Twinkle(cairo_t* cr, double cx, double cy, double r, Rgb c) {
    Source(cr, c, 0.9);
    cairo_move_to(cr, cx, cy - r);
    cairo_line_to(cr, cx + r * 0.25, cy - r * 0.25);
    cairo_line_to(cr, cx + r, cy);
    cairo_line_to(cr, cx + r * 0.25, cy + r * 0.25);
    cairo_line_to(cr, cx, cy + r);
    cairo_line_to(cr, cx - r * 0.25, cy + r * 0.25);
    cairo_line_to(cr, cx - r, cy);
    cairo_line_to(cr, cx - r * 0.25, cy - r * 0.25);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void RoundTree(cairo_t* cr, double cx, double cy, double r, Rgb leaves, Rgb fruit) {
    Shadow(cr, cx, cy, r * 0.7);
    Source(cr, Hex(0x7a4a22));
    cairo_rectangle(cr, cx - r * 0.14, cy - r * 0.9, r * 0.28, r * 0.9);
    cairo_fill(cr);
    Blob(cr, cx - r * 0.35, cy - r * 1.2, r * 0.55, leaves);
    Blob(cr, cx + r * 0.35, cy - r * 1.25, r * 0.55, leaves);
    Blob(cr, cx, cy - r * 1.6, r * 0.65, leaves);
    // Four fruits at -0.48, -0.16, 0.16 and 0.48 r across, alternating between 1.2 r and 1.45 r
    // above the foot.
    for (int i = 0; i < 4; ++i)
        Blob(cr, cx + (i - 1.5) * r * 0.32, cy - r * (1.2 + 0.25 * (i % 2)), r * 0.11, fruit);
}

// One decoration of a theme at (x, y) in cairo space.
void Decoration(cairo_t* cr, int theme, Dice& dice, double x, double y, const Palette& p) {
    // Each call takes exactly two draws, the size and then the kind, whichever theme is painted. A
    // further draw in one case would change the decorations painted after it from the same dice.
    const double r = dice.Range(34, 58);
    const double pick = dice.Next();
    switch (theme) {
        case 0:
            // One draw picks both shape and colour: below 0.2 a lollipop in accent1, up to 0.45
            // one in accent2, up to 0.6 a flower in accent1, up to 0.75 one in accent3, and the
            // rest are mushrooms.
            if (pick < 0.45)
                Lollipop(cr, x, y, r, pick < 0.2 ? p.accent1 : p.accent2);
            else if (pick < 0.75)
                Flower(cr, x, y, r * 0.6, pick < 0.6 ? p.accent1 : p.accent3);
            else
                Mushroom(cr, x, y, r * 0.8, p.accent1);
            break;
        case 1:
            if (pick < 0.4)
                CandyCane(cr, x, y, r);
            else if (pick < 0.75)
                Blob(cr, x, y - r * 0.4, r * 0.5, p.accent1);
            else
                Flower(cr, x, y, r * 0.5, p.accent2);
            break;
        case 2:
            if (pick < 0.7)
                Pine(cr, x, y, r * 1.1, p.accent1, true);
            else
                CandyCane(cr, x, y, r * 0.9);
            break;
        case 3:
            if (pick < 0.55)
                Cactus(cr, x, y, r, p.accent1);
            else
                Rock(cr, x, y, r * 0.7, p.accent2);
            break;
        case 4:
            if (pick < 0.6)
                Palm(cr, x, y, r * 1.1, p.accent2);
            else
                Rock(cr, x, y, r * 0.6, Hex(0x9a8a7a));
            break;
        case 5:
            if (pick < 0.7)
                Cloud(cr, x, y, r * 1.2, p.accent1, 0.95);
            else
                Twinkle(cr, x, y, r * 0.5, p.accent3);
            break;
        case 6:
            // The inner test splits the trees evenly between the two leaf colours, as 0.3 is half
            // of 0.6.
            if (pick < 0.6)
                RoundTree(cr, x, y, r * 1.1, pick < 0.3 ? p.accent2 : p.accent1, Hex(0xd42a1e));
            else
                Mushroom(cr, x, y, r * 0.7, p.accent1);
            break;
        default:
            if (pick < 0.6)
                Twinkle(cr, x, y, r * 0.35, p.accent3);
            else
                Rock(cr, x, y, r * 0.8, Hex(0x3a2466));
            break;
    }
}

// The big shapes of a theme: hills, rivers, dunes, islands, clouds, lava.
void Landscape(cairo_t* cr, int theme, const Palette& p) {
    const double W = kLocationWidth, H = kLocationHeight;
    // Separate from the dice of the decorations, so changing how many shapes are drawn here does
    // not move the spots chosen in PaintLocation.
    Dice dice(100 + theme);
    switch (theme) {
        case 1: {  // a river of chocolate across the location, twice
            for (double y0 : {H * 0.3, H * 0.72}) {
                // The upper bank runs left to right and the lower one back again, which leaves the
                // river 130 px deep at the left edge and 150 px at the right.
                cairo_move_to(cr, 0, y0);
                cairo_curve_to(cr, W * 0.3, y0 - 120, W * 0.6, y0 + 140, W, y0 - 40);
                cairo_line_to(cr, W, y0 + 110);
                cairo_curve_to(cr, W * 0.6, y0 + 250, W * 0.3, y0 + 20, 0, y0 + 130);
                cairo_close_path(cr);
                Source(cr, Hex(0x5a2e17));
                cairo_fill_preserve(cr);
                Source(cr, Hex(0x3a1d0c), 0.6);
                cairo_set_line_width(cr, 10);
                cairo_stroke(cr);
            }
            break;
        }
        case 4: {  // sand islands in the lagoon, with foam
            for (int i = 0; i < 5; ++i) {
                // Islands at 0.1, 0.3, 0.5, 0.7 and 0.9 of the height, alternating between right
                // and left.
                const double cy = H * (0.1 + 0.2 * i), cx = W * (i % 2 ? 0.3 : 0.7);
                cairo_save(cr);
                cairo_translate(cr, cx, cy);
                cairo_scale(cr, 1.4, 0.8);
                cairo_arc(cr, 0, 0, 300, 0, 2 * kPi);
                // Restored before the stroke so that the foam line has an even width; under the
                // 1.4 by 0.8 scale it would be thicker at the sides.
                cairo_restore(cr);
                Source(cr, {1, 1, 1}, 0.5);
                cairo_set_line_width(cr, 24);
                // The foam is stroked first and the sand filled over its inner half, so 12 of the
                // 24 px remain visible around the island.
                cairo_stroke_preserve(cr);
                Source(cr, p.accent1);
                cairo_fill(cr);
            }
            break;
        }
        case 5: {  // banks of cloud and a rainbow
            cairo_set_line_width(cr, 26);
            const Rgb bands[] = {Hex(0xff6b6b), Hex(0xffb347), Hex(0xffe66b),
                                 Hex(0x7ed957), Hex(0x6bb8ff), Hex(0xb58cff)};
            for (int i = 0; i < 6; ++i) {
                Source(cr, bands[i], 0.55);
                // The radius falls by 26 px per band, the same as the line width, so the bands
                // touch without gaps or overlaps. The radii run from 560 down to 430.
                cairo_arc(cr, W * 0.5, H * 0.58, 560 - i * 26, kPi * 1.05, kPi * 1.95);
                cairo_stroke(cr);
            }
            for (int i = 0; i < 9; ++i)
                Cloud(cr, dice.Range(0, W), dice.Range(0, H), dice.Range(120, 220), {1, 1, 1}, 0.5);
            break;
        }
        case 7: {  // glowing lava streams and a starry sky
            for (int i = 0; i < 90; ++i)
                Twinkle(cr, dice.Range(0, W), dice.Range(0, H), dice.Range(3, 9), p.accent3);
            for (double x0 : {W * 0.12, W * 0.88}) {
                // x0 also enters the sine, so the two streams bend differently; their corners stay
                // within 60 px of x0.
                cairo_move_to(cr, x0, 0);
                for (int k = 1; k <= 8; ++k)
                    cairo_line_to(cr, x0 + std::sin(k * 1.3 + x0) * 60, H * k / 8);
                // The wide faint stroke is the glow and goes first; the narrow bright one on the
                // same path lies over it.
                Source(cr, p.accent1, 0.35);
                cairo_set_line_width(cr, 70);
                cairo_stroke_preserve(cr);
                Source(cr, Hex(0xffb347), 0.9);
                cairo_set_line_width(cr, 22);
                cairo_stroke(cr);
            }
            break;
        }
        default: {  // rolling hills in two shades
            const Rgb shade = Mix(p.bottom, {0, 0, 0}, 0.12), light = Mix(p.top, {1, 1, 1}, 0.18);
            for (int i = 0; i < 7; ++i) {
                // Seven hills at fixed heights, from 0.07 to 0.97 of the location, so the whole
                // height is covered while only their sideways place and size are random.
                const double cy = H * (0.07 + 0.15 * i), cx = dice.Range(0, W);
                cairo_save(cr);
                cairo_translate(cr, cx, cy);
                cairo_scale(cr, 2.2, 0.7);
                cairo_arc(cr, 0, 0, dice.Range(200, 300), 0, 2 * kPi);
                cairo_restore(cr);
                Source(cr, i % 2 ? shade : light, 0.55);
                cairo_fill(cr);
            }
            // Themes 2 and 3 add their details with the same dice after the hills, so the number
            // of draws taken by the hills affects where the details land.
            if (theme == 3)  // ripples across the dunes
                for (int i = 0; i < 26; ++i) {
                    const double y = dice.Range(0, H), x = dice.Range(0, W);
                    cairo_move_to(cr, x - 90, y);
                    cairo_curve_to(cr, x - 30, y - 22, x + 30, y - 22, x + 90, y);
                    Source(cr, Hex(0xb0642a), 0.25);
                    cairo_set_line_width(cr, 8);
                    cairo_stroke(cr);
                }
            if (theme == 2)  // snowflakes
                for (int i = 0; i < 70; ++i)
                    Twinkle(cr, dice.Range(0, W), dice.Range(0, H), dice.Range(4, 10), {1, 1, 1});
            break;
        }
    }
}

// A whole location of a theme in cairo space (kLocationWidth x kLocationHeight).
void PaintLocation(cairo_t* cr, int theme) {
    // The layers go from back to front: gradient, big shapes, path, decorations. The path must
    // follow Landscape, whose rivers and islands would otherwise cover it.
    const Palette& p = Palettes()[theme];
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, kLocationHeight);
    cairo_pattern_add_color_stop_rgb(g, 0, p.top.r, p.top.g, p.top.b);
    const Rgb mid = Mix(p.top, p.bottom, 0.5);
    cairo_pattern_add_color_stop_rgb(g, 0.5, mid.r, mid.g, mid.b);
    cairo_pattern_add_color_stop_rgb(g, 1, p.bottom.r, p.bottom.g, p.bottom.b);
    // The gradient repeats per location: the joints match, bottom to top.
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    Landscape(cr, theme, p);
    PaintPath(cr, theme, p);
    // Decorations on both sides of the path, drawn top to bottom so nearer ones overlap.
    Dice dice(7 + theme * 31);
    struct Spot {
        double x, y;
    };
    std::vector<Spot> spots;
    // Picks random spots and drops the unsuitable ones. It ends at 46 spots or after 400 tries, so
    // a theme may get fewer, but the loop cannot run on for ever.
    for (int tries = 0; tries < 400 && spots.size() < 46; ++tries) {
        const double x = dice.Range(-470, 470), y = dice.Range(60, kLocationHeight - 60);
        // The painted edge reaches 55 px from the path's middle line, so this leaves about 95 px
        // between the edge and the foot of a decoration.
        if (FromPath(theme, x, y) < 150) continue;
        bool crowded = false;
        for (const Spot& s : spots) crowded |= std::hypot(s.x - x, s.y - y) < 120;
        if (!crowded) spots.push_back({x, y});
    }
    // A larger map y is higher in the picture, hence the descending order.
    std::sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.y > b.y; });
    // Goes on with the dice used for the spots, so a change to the tests above also changes the
    // sizes and kinds chosen here.
    for (const Spot& s : spots) Decoration(cr, theme, dice, X(s.x), Y(s.y), p);
}

// The picture behind a theme's boards: the theme's colours and a few of its shapes,
// soft and dark enough for the chips to stand out.
void PaintBoardBackground(cairo_t* cr, int w, int h, int theme) {
    const Palette& p = Palettes()[theme];
    // From here on everything is laid out on a 720 by 1280 canvas, whatever the picture's size.
    // The scale is not undone, so the context belongs to this picture alone.
    cairo_scale(cr, w / 720.0, h / 1280.0);
    const Rgb top = Mix(p.top, {0.05, 0.04, 0.12}, 0.45),
              bottom = Mix(p.bottom, {0.05, 0.04, 0.12}, 0.6);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 1280);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    Dice dice(900 + theme);
    // Silhouettes of the theme's decorations along the bottom and the top.
    cairo_push_group(cr);
    for (int i = 0; i < 7; ++i) {
        // Seven columns 105 px apart, each moved by up to 20 px. The feet stand 20 to 90 px above
        // the bottom edge here, and 150 to 230 px below the top edge in the second row.
        Decoration(cr, theme, dice, 50 + i * 105 + dice.Range(-20, 20), 1280 - dice.Range(20, 90),
                   p);
        Decoration(cr, theme, dice, 50 + i * 105 + dice.Range(-20, 20), dice.Range(150, 230), p);
    }
    cairo_pop_group_to_source(cr);
    // The silhouettes were painted opaque into a group and are faded together. Fading each shape
    // by itself would let overlapping parts show through one another.
    cairo_paint_with_alpha(cr, 0.4);
    // A soft light in the middle, where the board lies.
    cairo_pattern_t* glow = cairo_pattern_create_radial(360, 640, 60, 360, 640, 620);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0.14);
    // The glow is fully clear at its rim, and the gradient keeps that last stop further out, so
    // painting the whole surface brightens only the disc.
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
}

void PaintButton(cairo_t* cr, int w, int h, bool locked) {
    // In a 128 px picture r is about 56, which leaves room for the outer half of the white rim and
    // for the shadow set 0.08 r lower.
    const double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) * 0.44;
    cairo_arc(cr, cx, cy + r * 0.08, r, 0, 2 * kPi);
    Source(cr, {0, 0, 0}, 0.3);
    cairo_fill(cr);
    const Rgb face = locked ? Hex(0x9a93a8) : Hex(0xff4f8b);
    const Rgb light = Mix(face, {1, 1, 1}, 0.5), dark = Mix(face, {0, 0, 0}, 0.3);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    cairo_pattern_add_color_stop_rgb(g, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_set_source(cr, g);
    // The outline is kept for the white rim stroked below.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    Source(cr, {1, 1, 1}, 0.9);
    cairo_set_line_width(cr, r * 0.12);
    cairo_stroke(cr);
    // The shine of a sweet.
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.25, cy - r * 0.45);
    cairo_scale(cr, 1, 0.55);
    cairo_arc(cr, 0, 0, r * 0.42, 0, 2 * kPi);
    cairo_restore(cr);
    Source(cr, {1, 1, 1}, 0.35);
    cairo_fill(cr);
    // Both kinds of button share everything above; they differ there only in the face colour.
    if (!locked) return;
    // A small padlock at the bottom.
    const double lx = cx, ly = cy + r * 0.62, lw = r * 0.5;
    Source(cr, Hex(0x4a4458));
    cairo_set_line_width(cr, r * 0.09);
    cairo_arc(cr, lx, ly - lw * 0.35, lw * 0.32, kPi, 2 * kPi);
    cairo_stroke(cr);
    // The top of the body is level with the ends of the shackle's half circle, and being filled
    // later it covers them.
    cairo_rectangle(cr, lx - lw * 0.5, ly - lw * 0.35, lw, lw * 0.62);
    Source(cr, Hex(0xffc928));
    cairo_fill(cr);
}

void PaintGlow(cairo_t* cr, int w, int h) {
    const double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) * 0.5;
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, r * 0.5, cx, cy, r);
    // Both stops have the same colour and differ only in alpha, so the glow fades without changing
    // tint. Inside half the radius it keeps the full 0.9.
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.55, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.95, 0.55, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

void StarShape(cairo_t* cr, double cx, double cy, double r) {
    // Ten corners 36 degrees apart, alternating between the points at r and the notches at 0.45 r,
    // starting from the top point. The closed path is left in the context for the caller to fill
    // and stroke.
    for (int i = 0; i < 10; ++i) {
        const double a = -kPi / 2 + i * kPi / 5, rr = i % 2 ? r * 0.45 : r;
        const double x = cx + std::cos(a) * rr, y = cy + std::sin(a) * rr;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void PaintStars(cairo_t* cr, int w, int h, int earned) {
    const double r = h * 0.36;
    for (int i = 0; i < 3; ++i) {
        // The stars stand at 0.2, 0.5 and 0.8 of the width, with the middle one higher.
        const double cx = w * (0.2 + 0.3 * i), cy = h * (i == 1 ? 0.42 : 0.56);
        StarShape(cr, cx, cy, r);
        // Stars are lit from the left: with 2 earned, stars 0 and 1 are gold and star 2 is grey
        // and slightly see-through.
        Source(cr, i < earned ? Hex(0xffc928) : Hex(0x6a6278), i < earned ? 1 : 0.75);
        cairo_fill_preserve(cr);
        Source(cr, i < earned ? Hex(0xb86e00) : Hex(0x3a3448));
        cairo_set_line_width(cr, r * 0.16);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
}

void PaintAvatarFrame(cairo_t* cr, int w, int h) {
    // A map pin: a white ring and a point down to the button.
    const double cx = w / 2.0, r = w * 0.44, cy = r + w * 0.04;
    cairo_move_to(cr, cx - r * 0.45, cy + r * 0.8);
    cairo_line_to(cr, cx, h - 2.0);
    cairo_line_to(cr, cx + r * 0.45, cy + r * 0.8);
    cairo_close_path(cr);
    Source(cr, {1, 1, 1});
    cairo_fill(cr);
    // The white disc goes over the top of the triangle, hiding its flat edge so the two read as
    // one pin.
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    Source(cr, {1, 1, 1});
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r * 0.86, 0, 2 * kPi);
    Source(cr, Hex(0xff4f8b));
    cairo_set_line_width(cr, r * 0.1);
    cairo_stroke(cr);
}

void PaintBonus(cairo_t* cr, int w, int h) {
    // Everything is measured from the top left corner by the shorter side, so a picture that is
    // not square would leave its spare room on the right or at the bottom.
    const double s = std::min(w, h);
    cairo_rectangle(cr, s * 0.15, s * 0.4, s * 0.7, s * 0.5);
    Source(cr, Hex(0x7ad3ff));
    cairo_fill(cr);
    cairo_rectangle(cr, s * 0.1, s * 0.3, s * 0.8, s * 0.16);
    Source(cr, Hex(0x4aa3ff));
    cairo_fill(cr);
    cairo_rectangle(cr, s * 0.44, s * 0.3, s * 0.12, s * 0.6);
    Source(cr, Hex(0xff4f8b));
    cairo_fill(cr);
}

}  // namespace

// The position in this list is the theme number everywhere, so a new or moved theme also needs its
// row in Palettes and its cases in Landscape and Decoration. The names become part of sprite names
// and must differ.
const std::vector<MapTheme>& MapThemes() {
    static const std::vector<MapTheme> themes = {
        {"meadow", 1, 1}, {"chocolate", 2, -1}, {"frost", 1, -1},   {"caramel", 3, 1},
        {"lagoon", 2, 1}, {"clouds", 1, 1},     {"orchard", 3, -1}, {"volcano", 2, -1},
    };
    return themes;
}

engine::Vec2 MapSlot(int theme, int slot, bool bottomOfMap) {
    // The bottom of the map keeps its first button above the menus' banner.
    static std::vector<std::vector<engine::Vec2>> cache[2];
    // The flag picks one of two tables: 0 for ordinary locations, 1 for the lowest one, whose
    // first button starts at 0.17 of the path instead of 0.11. Each is filled once, on its first
    // use.
    std::vector<std::vector<engine::Vec2>>& table = cache[bottomOfMap];
    if (table.empty())
        for (size_t t = 0; t < MapThemes().size(); ++t)
            table.push_back(
                EvenPoints(static_cast<int>(t), kLocationLevels, bottomOfMap ? 0.17 : 0.11));
    // Theme numbers past the end start over, so with eight themes number 9 uses the slots of theme
    // 1. A slot out of range gives the nearest valid one.
    const auto& slots = table[static_cast<size_t>(theme) % table.size()];
    return slots[static_cast<size_t>(std::clamp(slot, 0, kLocationLevels - 1))];
}

// Theme 2, tile 1, mirrored gives "map/frost/1/mirrored". The theme indexes the list directly and
// is not wrapped as in MapSlot, so it must be 0 to 7.
std::string SceneryTileSprite(int theme, int tile, bool mirrored) {
    return "map/" + std::string(MapThemes()[theme].name) + "/" + std::to_string(tile) +
           (mirrored ? "/mirrored" : "");
}

std::string BoardBackgroundSprite(int theme) {
    return "map/" + std::string(MapThemes()[theme].name) + "/board";
}

// RegisterMapArt registers pictures for 1 to 3 stars only.
std::string MapStarsSprite(int stars) {
    return "map/stars" + std::to_string(stars);
}

void RegisterMapArt() {
    using engine::SpriteLibrary;
    // One name stands for the whole set: it is registered in the same pass as the rest, so a
    // repeated call does nothing.
    if (SpriteLibrary::Has(kLevelButtonSprite)) return;
    const float tileHeight = kLocationHeight / kSceneryTiles;
    for (int t = 0; t < static_cast<int>(MapThemes().size()); ++t) {
        // The mirrored bands are pictures of their own: a flipped sprite costs the
        // software renderer several times a plain one.
        for (int k = 0; k < kSceneryTiles; ++k)
            for (const bool mirrored : {false, true})
                SpriteLibrary::Register(
                    SceneryTileSprite(t, k, mirrored),
                    [t, k, tileHeight, mirrored](cairo_t* cr, int w, int h) {
                        if (mirrored) {
                            // Maps x to w - x. The shift is needed because the flip alone would
                            // put the picture left of the surface, and it comes before the scaling
                            // below because w is in picture pixels.
                            cairo_translate(cr, w, 0);
                            cairo_scale(cr, -1, 1);
                        }
                        // Turns location units into picture pixels so that one band fills the
                        // picture. The shift after it is in location units: with four tiles, tile
                        // 0 moves the location up by three bands and tile 3 not at all.
                        cairo_scale(cr, w / kLocationWidth, h / tileHeight);
                        // Tile 0 is the bottom band of the location.
                        cairo_translate(cr, 0, -(kSceneryTiles - 1 - k) * tileHeight);
                        // Paints the entire location for each band, and what lies outside the band
                        // falls off the picture. The bands meet only because each run repeats the
                        // same scenery, so the painting must not depend on the tile.
                        PaintLocation(cr, t);
                    },
                    {kLocationWidth, tileHeight}, 100);
        // The painter holds its own copy of t and so does not depend on the loop variable still
        // being there when it runs.
        SpriteLibrary::Register(
            BoardBackgroundSprite(t),
            [t](cairo_t* cr, int w, int h) { PaintBoardBackground(cr, w, h, t); }, {720, 1280},
            100);
    }
    SpriteLibrary::Register(
        kLevelButtonSprite, [](cairo_t* cr, int w, int h) { PaintButton(cr, w, h, false); },
        {128, 128}, 100);
    SpriteLibrary::Register(
        kLevelButtonLockedSprite, [](cairo_t* cr, int w, int h) { PaintButton(cr, w, h, true); },
        {128, 128}, 100);
    SpriteLibrary::Register(kLevelButtonGlowSprite, PaintGlow, {128, 128}, 100);
    SpriteLibrary::Register(kAvatarFrameSprite, PaintAvatarFrame, {100, 120}, 100);
    SpriteLibrary::Register(kBonusSprite, PaintBonus, {48, 48}, 100);
    for (int s = 1; s <= 3; ++s)
        SpriteLibrary::Register(
            MapStarsSprite(s), [s](cairo_t* cr, int w, int h) { PaintStars(cr, w, h, s); },
            {120, 48}, 100);
}

}  // namespace content
