/*
 * Paints the board's pictures with cairo and hangs them on slots, chips, walls, exits and score
 * bubbles. RegisterBoardArt puts each painter into the SpriteLibrary under a name, and the Dress
 * functions create renderers that refer to the pictures by those names, so a name must be spelt
 * alike in both places. The Dress functions that use pictures register them first, so callers need
 * no setup. Two views then follow the game in LateUpdate: they read the Slot or ScoreBubble on
 * their own object and write to children found by name. Painters measure in fractions of the
 * picture size.
 */
#include "content/BoardArt.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "board/Chip.h"
#include "board/ScoreBubble.h"
#include "board/Slot.h"
#include "board/SlotGravity.h"
#include "board/SlotTeleport.h"
#include "board/Utils.h"
#include "content/SpecialArt.h"
#include "engine/Object.h"
#include "engine/Paint.h"
#include "engine/Sprite.h"
#include "engine/TextRenderer.h"

using engine::Color;
using engine::SpriteLibrary;
using engine::SpriteRenderer;

namespace content {
namespace {

using engine::paint::Mix;
using engine::paint::Rgb;
using engine::paint::RoundedRect;
using engine::paint::Source;

constexpr double kPi = 3.14159265358979323846;
// Pixels across a chip picture; Register derives the density of the other pictures from it.
constexpr int kPixels = 128;
constexpr float kChip = 0.66f;  // world units, as the special chips
constexpr float kCell = 0.7f;   // the slot spacing

// Brighter, richer versions of the chip tints, one per colour id.
const Rgb kChipColors[6] = {{0.92, 0.22, 0.25}, {0.26, 0.78, 0.32}, {0.22, 0.52, 0.95},
                            {0.99, 0.80, 0.18}, {0.70, 0.32, 0.88}, {0.99, 0.52, 0.14}};

// Gives every picture the same density, so line widths and edges look alike side by side: 128 /
// 0.66 is about 194 pixels per world unit, which makes a chip 128 pixels wide and a 0.7 cell about
// 136.
void Register(const std::string& name, engine::FunctionPainter::Function f, float worldW,
              float worldH) {
    const float ppu = kPixels / kChip;
    SpriteLibrary::Register(name, std::move(f), {worldW * ppu, worldH * ppu}, ppu);
}

// The radius of 0.44 of the picture is the ratio PaintChipGem divides by to get the picture size
// back, so the two numbers must change together.
void PaintChip(cairo_t* cr, int w, int h, int id) {
    const double s = std::min(w, h);
    PaintChipGem(cr, id, w / 2.0, h / 2.0, s * 0.44);
}

// Draws one eight-cornered outline twice, first shifted and dark as the shadow, then in place as
// the stone, and lays the cracks and a light spot on top.
void PaintStone(cairo_t* cr, int w, int h) {
    const double s = std::min(w, h), cx = w / 2.0, cy = h / 2.0, r = s * 0.43;
    // Corners in units of r around the centre, in drawing order, with y pointing down.
    const double pts[][2] = {{-0.9, -0.2}, {-0.55, -0.85}, {0.2, -0.95}, {0.85, -0.5},
                             {0.95, 0.25}, {0.5, 0.85},    {-0.3, 0.92}, {-0.85, 0.5}};
    // Leaves the closed outline as cairo's current path, shifted by (dx, dy) and scaled by k; the
    // caller fills or strokes it.
    auto path = [&](double dx, double dy, double k) {
        for (int i = 0; i < 8; ++i) {
            const double x = cx + dx + pts[i][0] * r * k, y = cy + dy + pts[i][1] * r * k;
            i ? cairo_line_to(cr, x, y) : cairo_move_to(cr, x, y);
        }
        cairo_close_path(cr);
    };
    path(s * 0.015, s * 0.035, 1);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    path(0, 0, 1);
    cairo_pattern_t* g = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.72, 0.72, 0.76);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.36, 0.36, 0.42);
    cairo_set_source(cr, g);
    // The preserved path is stroked below as the rim; a plain fill would drop it and leave the
    // stroke nothing to draw.
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern while it is the source, so ours can be
    // released here.
    cairo_pattern_destroy(g);
    cairo_set_source_rgb(cr, 0.22, 0.22, 0.27);
    cairo_set_line_width(cr, s * 0.035);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // cracks
    cairo_set_source_rgba(cr, 0.2, 0.2, 0.25, 0.7);
    cairo_set_line_width(cr, s * 0.02);
    cairo_move_to(cr, cx - r * 0.2, cy - r * 0.6);
    cairo_line_to(cr, cx, cy - r * 0.1);
    cairo_line_to(cr, cx - r * 0.25, cy + r * 0.3);
    // Starts a second line at the bend of the first, so the crack forks there.
    cairo_move_to(cr, cx, cy - r * 0.1);
    cairo_line_to(cr, cx + r * 0.45, cy + r * 0.05);
    cairo_stroke(cr);
    cairo_arc(cr, cx - r * 0.45, cy - r * 0.35, r * 0.12, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
    cairo_fill(cr);
}

// Leaves a closed drop as the current path: from the tip down the right side, round the bottom and
// back up the left. The curves meet the half circle at (cx ± 0.85r, cy + 0.35r), so a change to
// one end must be made to the other as well. The tip lies 1.05r above the centre and the bottom
// 0.35r + 0.85r = 1.2r below it.
void DropPath(cairo_t* cr, double cx, double cy, double r) {
    cairo_move_to(cr, cx, cy - r * 1.05);
    cairo_curve_to(cr, cx + r * 0.35, cy - r * 0.5, cx + r * 0.85, cy - r * 0.05, cx + r * 0.85,
                   cy + r * 0.35);
    // With y pointing down, the angles 0 to pi run from the right through the bottom to the left.
    cairo_arc(cr, cx, cy + r * 0.35, r * 0.85, 0, kPi);
    cairo_curve_to(cr, cx - r * 0.85, cy - r * 0.05, cx - r * 0.35, cy - r * 0.5, cx,
                   cy - r * 1.05);
    cairo_close_path(cr);
}

// Shared body of the drops: shadow, vertical gradient, rim and a slanted highlight. The centre
// sits 0.02s above the middle to make room for the shadow: at s = 128, r is 51.2 and cy 61.44, so
// the drop ends at 122.88 and its shadow at 127.36, just inside the picture.
void PaintDrop(cairo_t* cr, int w, int h, Rgb top, Rgb bottom, Rgb rim) {
    const double s = std::min(w, h), cx = w / 2.0, cy = h / 2.0 - s * 0.02, r = s * 0.4;
    DropPath(cr, cx + s * 0.015, cy + s * 0.035, r);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.28);
    cairo_fill(cr);
    DropPath(cr, cx, cy, r);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - r, 0, cy + r * 1.2);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    Source(cr, rim);
    cairo_set_line_width(cr, s * 0.04);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.35, cy + r * 0.05);
    cairo_rotate(cr, -0.5);
    cairo_scale(cr, 0.45, 1);
    cairo_arc(cr, 0, 0, r * 0.35, 0, 2 * kPi);
    // Points are transformed as they are added to the path, so the ellipse keeps its tilt and
    // squash after the restore. Restoring before the fill leaves the context as it was for
    // whatever the caller draws next.
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.65);
    cairo_fill(cr);
}

void PaintSugar(cairo_t* cr, int w, int h) {
    PaintDrop(cr, w, h, {1, 0.97, 0.99}, {0.93, 0.72, 0.86}, {0.72, 0.38, 0.6});
    // sugar sparkles
    const double s = std::min(w, h), cx = w / 2.0, cy = h / 2.0;
    const double dots[][2] = {{0.1, 0.12}, {-0.05, 0.25}, {0.18, 0.3}, {0.02, 0.02}};
    for (const auto& d : dots) {
        cairo_arc(cr, cx + d[0] * s, cy + d[1] * s, s * 0.025, 0, 2 * kPi);
        cairo_set_source_rgba(cr, 0.85, 0.4, 0.7, 0.8);
        // Each dot is filled by itself, which also empties the path; otherwise cairo_arc would
        // join the next dot to this one with a line.
        cairo_fill(cr);
    }
}

void PaintHoney(cairo_t* cr, int w, int h) {
    PaintDrop(cr, w, h, {1, 0.86, 0.35}, {0.86, 0.48, 0.05}, {0.55, 0.28, 0.02});
    // a hexagon cell on its front
    const double s = std::min(w, h), cx = w / 2.0, cy = h / 2.0 + s * 0.1, r = s * 0.12;
    for (int i = 0; i < 6; ++i) {
        // Starting at 30 degrees puts corners at 90 and 270 degrees, so the hexagon stands on a
        // point.
        const double a = kPi / 6 + i * kPi / 3;
        i ? cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r)
          : cairo_move_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    }
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0.6, 0.3, 0.0, 0.55);
    cairo_set_line_width(cr, s * 0.025);
    cairo_stroke(cr);
}

void PaintLucky(cairo_t* cr, int w, int h) {
    const double s = std::min(w, h), cx = w / 2.0, cy = h / 2.0, r = s * 0.42;
    cairo_arc(cr, cx + s * 0.015, cy + s * 0.035, r, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.28);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    // The inner circle lies up and to the left of the centre, which makes the coin look lit from
    // there.
    cairo_pattern_t* g =
        cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.4, r * 0.1, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.97, 0.75);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.95, 0.75, 0.25);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_source_rgb(cr, 0.65, 0.45, 0.08);
    cairo_set_line_width(cr, s * 0.035);
    cairo_stroke(cr);
    // a four-leaf clover
    for (int i = 0; i < 4; ++i) {
        // The leaves sit on the diagonals, 0.3r from the middle. Neighbours are about 0.42r apart
        // and each has a radius of 0.27r, so they overlap and read as one clover.
        const double a = i * kPi / 2 + kPi / 4;
        cairo_arc(cr, cx + std::cos(a) * r * 0.3, cy + std::sin(a) * r * 0.3 - r * 0.05, r * 0.27,
                  0, 2 * kPi);
        cairo_set_source_rgb(cr, 0.2, 0.62, 0.25);
        cairo_fill(cr);
    }
    // The stem comes after the leaves, so it lies over them where they meet.
    cairo_move_to(cr, cx, cy);
    cairo_curve_to(cr, cx + r * 0.1, cy + r * 0.4, cx + r * 0.3, cy + r * 0.6, cx + r * 0.35,
                   cy + r * 0.7);
    cairo_set_source_rgb(cr, 0.2, 0.5, 0.2);
    cairo_set_line_width(cr, s * 0.04);
    cairo_stroke(cr);
}

// A cell: a translucent rounded tile, light or dark in a checker pattern.
void PaintCell(cairo_t* cr, int w, int h, bool light) {
    // The margin leaves a thin gap between neighbours: 2% on each side of a 0.7 cell is 0.028
    // world units between two tiles.
    const double m = w * 0.02;
    RoundedRect(cr, m, m, w - 2 * m, h - 2 * m, w * 0.12);
    cairo_set_source_rgba(cr, light ? 0.32 : 0.22, light ? 0.40 : 0.29, light ? 0.72 : 0.58, 0.72);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.75, 0.85, 1, 0.16);
    cairo_set_line_width(cr, w * 0.025);
    cairo_stroke(cr);
}

// A wall: an upright bar of wood with a light edge (turned for top and bottom walls).
void PaintWall(cairo_t* cr, int w, int h) {
    RoundedRect(cr, w * 0.1, 0, w * 0.8, h, w * 0.35);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.55, 0.33, 0.15);
    cairo_pattern_add_color_stop_rgb(g, 0.5, 0.85, 0.6, 0.32);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.45, 0.26, 0.12);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_source_rgb(cr, 0.3, 0.16, 0.06);
    cairo_set_line_width(cr, w * 0.12);
    cairo_stroke(cr);
}

// Chevrons pointing down (the picture is turned with the gravity of the cell).
void PaintChevrons(cairo_t* cr, int w, int h, Rgb c, int count) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int i = 0; i < count; ++i) {
        // Chevrons are 0.25h apart and 0.2h deep: with a count of 2 the tips are at 0.5h and
        // 0.75h. A third would have its tip on the bottom edge, where the stroke is cut off.
        const double y = h * (0.3 + 0.25 * i);
        cairo_move_to(cr, w * 0.2, y);
        cairo_line_to(cr, w * 0.5, y + h * 0.2);
        cairo_line_to(cr, w * 0.8, y);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_set_line_width(cr, w * 0.2);
        // The wide dark stroke stays under the narrower coloured one as an outline, so the path
        // has to survive the first stroke.
        cairo_stroke_preserve(cr);
        Source(cr, c, 0.95);
        cairo_set_line_width(cr, w * 0.11);
        cairo_stroke(cr);
    }
}

// A portal ring: swirl of violet arcs.
void PaintPortal(cairo_t* cr, int w, int h, bool entry) {
    const double cx = w / 2.0, cy = h / 2.0;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Squashes the circle to an ellipse 0.44w by about 0.17w in half-axes. The gradient is set
    // after the restore, so it stays round and the ellipse cuts a flat slice out of it.
    cairo_scale(cr, 1, 0.38);
    cairo_arc(cr, 0, 0, w * 0.44, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, w * 0.45);
    // An entry has a dark middle, like a hole; an exit has a bright one. The outer colours are the
    // same for both.
    cairo_pattern_add_color_stop_rgba(g, 0, entry ? 0.1 : 0.95, 0.05, entry ? 0.25 : 0.95, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 0.7, 0.55, 0.25, 0.95, 0.85);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.85, 0.6, 1, 0.9);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// The exit: a glowing gate under the cell with an arrow out of the board.
void PaintExit(cairo_t* cr, int w, int h) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, h * 0.55, 0, h);
    // The upper edge starts fully transparent, so the glow rises out of the cell picture without a
    // visible border.
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.85, 0.35, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.85, 0.35, 0.55);
    RoundedRect(cr, w * 0.06, h * 0.55, w * 0.88, h * 0.43, w * 0.1);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, w * 0.32, h * 0.84);
    cairo_line_to(cr, w * 0.5, h * 0.97);
    cairo_line_to(cr, w * 0.68, h * 0.84);
    cairo_set_source_rgba(cr, 0.45, 0.25, 0.0, 0.6);
    cairo_set_line_width(cr, w * 0.1);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 1, 0.93, 0.55);
    cairo_set_line_width(cr, w * 0.055);
    cairo_stroke(cr);
}

// Turns a mark so that "down" in its picture points along `gravity`.
float AngleFor(Side gravity) {
    // The pictures point down, a direction of -90 degrees, so a side with that angle needs no turn
    // and one at 0 degrees is turned by 90.
    return Utils::SideToAngle(gravity) + 90;
}

// Keeps a cell's marks in step with what the board made of it: checker shade by
// coordinate, a generator mark on the upstream edge, portal rings at teleports.
class SlotView : public engine::Component {
  protected:
    void LateUpdate() override {
        if (runtime().unseen()) {
            Component::LateUpdate();  // leaves the frame
            return;
        }
        // Looked up on first need and kept; while there is no Slot, the view does nothing and
        // tries again next frame.
        if (!slot_) slot_ = gameObject().GetComponent<Slot>();
        const Slot* s = slot_.get();
        if (!s) return;
        // A slot without SlotGravity is shown as if its gravity pointed down.
        const Side g = s->slotGravity ? s->slotGravity->gravityDirection : Side::Bottom;
        // Having the SlotTeleport component is not enough for the entry ring, as SlotEmpty adds
        // one to each slot; it must also have a target.
        const bool teleport = static_cast<bool>(s->slotTeleport) && s->slotTeleport->target;
        // Everything the marks depend on is compared with the last values shown, so an unchanged
        // cell costs no work. A new property that affects the look must be added to this test as
        // well as to the copies below, or its changes would not show.
        if (s->coord == coord_ && g == gravity_ && s->generator == generator_ &&
            teleport == teleport_ && s->teleportTarget == target_)
            return;
        coord_ = s->coord;
        gravity_ = g;
        generator_ = s->generator;
        teleport_ = teleport;
        target_ = s->teleportTarget;
        // Cells sharing an edge differ by one in x + y and so get different shades: (2, 3) gives 5
        // and is light, (2, 4) gives 6 and is dark.
        if (auto* cell = Renderer("Cell"))
            cell->sprite = (coord_.x + coord_.y) % 2 == 0 ? "Board_CellDark" : "Board_CellLight";
        // Chips come in upstream and leave downstream, so the generator and the teleport exit sit
        // on the upstream edge and the teleport entry on the downstream one.
        Mark("Generator", generator_, g, -1);
        Mark("TeleportEntry", teleport_, g, 1);
        Mark("TeleportExit", target_, g, -1);
    }

  private:
    engine::Handle<Slot> slot_;
    SpriteRenderer* Renderer(const char* child) {
        engine::GameObject* o = gameObject().FindChild(child);
        return o ? o->GetComponent<SpriteRenderer>() : nullptr;
    }
    // Shows a mark on the upstream (-1) or downstream (+1) edge of the cell.
    void Mark(const char* child, bool on, Side gravity, int edge) {
        engine::GameObject* o = gameObject().FindChild(child);
        if (!o) return;
        o->SetActive(on);
        const int2 d = Utils::SideOffset(gravity);
        // Half a cell from the centre along gravity: an offset of (0, -1) with edge -1 gives (0,
        // 0.35), the upper edge.
        o->localPosition = engine::Vec3(d.x * edge * kCell * 0.5f, d.y * edge * kCell * 0.5f, 0);
        o->localRotation = AngleFor(gravity);
    }

    // The state last shown. Side::Null differs from any real gravity, so the first pass with a
    // Slot goes through and sets up the marks.
    int2 coord_ = int2::Null;
    Side gravity_ = Side::Null;
    bool generator_ = false, teleport_ = false, target_ = false;
};

// Rises, swells a little and fades, in the colour of the chip that scored.
class ScoreBubbleView : public engine::Component {
  protected:
    void LateUpdate() override {
        // Only drawn: where nobody sees the game, the bubble's own clock is enough.
        if (runtime().unseen()) return engine::Component::LateUpdate();
        const ScoreBubble* b = gameObject().GetComponent<ScoreBubble>();
        engine::GameObject* label = gameObject().FindChild("Text");
        auto* text = label ? label->GetComponent<engine::TextRenderer>() : nullptr;
        if (!b || !text) return;
        // Progress from 0 to 1 through the bubble's life; a length of zero counts as finished
        // instead of dividing by it.
        const float k = b->length > 0 ? std::clamp(b->time / b->length, 0.0f, 1.0f) : 1;
        text->text = b->text;
        // Fully opaque for the first 60% of the time, then fading evenly: at k = 0.8 the alpha is
        // 0.5, at 1 it is 0.
        text->color = b->TextColor().WithAlpha(k < 0.6f ? 1 : 1 - (k - 0.6f) / 0.4f);
        // The square root makes the rise fast at first and slow later: a quarter of the way
        // through, the text has covered half of its 0.55. The label moves, not the bubble object.
        label->localPosition = {0, 0.55f * std::sqrt(k), 0};
        // Grows from 0.6 to 1.1 by k = 0.15, then settles to 1.0 by k = 0.25. Both branches give
        // 1.1 at the switch, so the size does not jump.
        const float pop = k < 0.15f ? 0.6f + k / 0.15f * 0.5f : 1.1f - std::min(0.1f, (k - 0.15f));
        label->localScale = engine::Vec3(pop, pop, 1);
    }
};

// Adds a child with a picture and returns it, so that the caller can switch it off at once.
engine::GameObject* Child(engine::GameObject& o, const char* name, const std::string& sprite,
                          const char* layer, int order = 0) {
    engine::GameObject* c = o.runtime().CreateObject(name, &o);
    auto* r = c->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    r->sortingLayer = layer;
    r->sortingOrder = order;
    return c;
}

}  // namespace

// Builds the gem from the back forwards: shadow, dark rim, shaded face, a small facet and two
// glints. Each later layer covers part of the one before, so the order matters.
void PaintChipGem(cairo_t* cr, int id, double cx, double cy, double r) {
    // For the colour, an id below 0 counts as 0 and one above 5 as 5.
    const Rgb base = kChipColors[std::clamp(id, 0, 5)];
    // The size of the picture whose chip has this radius, so that shadow and offsets keep their
    // proportions when special chips draw the gem at another size.
    const double s = r / 0.44;
    // shadow
    ColorShapePath(cr, id, cx + s * 0.015, cy + s * 0.035, r);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.28);
    cairo_fill(cr);
    // rim
    ColorShapePath(cr, id, cx, cy, r);
    Source(cr, Mix(base, {0, 0, 0}, 0.45));
    cairo_fill(cr);
    // face
    ColorShapePath(cr, id, cx, cy - s * 0.01, r * 0.88);
    cairo_pattern_t* g =
        cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.45, r * 0.05, cx, cy, r);
    const Rgb light = Mix(base, {1, 1, 1}, 0.45), dark = Mix(base, {0, 0, 0}, 0.2);
    cairo_pattern_add_color_stop_rgb(g, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(g, 0.55, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // inner facet: the same shape, smaller, slightly lighter
    ColorShapePath(cr, id, cx, cy + r * 0.05, r * 0.45);
    Source(cr, Mix(base, {1, 1, 1}, 0.18), 0.55);
    cairo_fill(cr);
    // shine
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.32, cy - r * 0.42);
    cairo_scale(cr, 1.0, 0.55);
    cairo_arc(cr, 0, 0, r * 0.28, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_fill(cr);
    cairo_arc(cr, cx + r * 0.35, cy + r * 0.3, r * 0.06, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
}

std::string ChipSprite(int colorId) {
    return std::string("Chip_") + Chip::ColorName(colorId);
}

std::string DropSprite(const std::string& kind) {
    return "Chip_" + kind;
}

void RegisterBoardArt() {
    // One picture stands for the whole set, so the name tested here must be one that is registered
    // below.
    if (SpriteLibrary::Has("Board_CellDark")) return;
    // The id is captured by value, so each painter keeps its own colour after the loop has moved
    // on.
    for (int id = 0; id < 6; ++id)
        Register(
            ChipSprite(id), [id](cairo_t* cr, int w, int h) { PaintChip(cr, w, h, id); }, kChip,
            kChip);
    Register("Chip_Stone", PaintStone, kChip, kChip);
    Register(DropSprite("Sugar"), PaintSugar, kChip, kChip);
    Register(DropSprite("Honey"), PaintHoney, kChip, kChip);
    Register(DropSprite("Lucky"), PaintLucky, kChip, kChip);
    Register(
        "Board_CellDark", [](cairo_t* cr, int w, int h) { PaintCell(cr, w, h, false); }, kCell,
        kCell);
    Register(
        "Board_CellLight", [](cairo_t* cr, int w, int h) { PaintCell(cr, w, h, true); }, kCell,
        kCell);
    // The wall is 0.08 longer than a cell, so walls in a row overlap and show no gap at the
    // corners.
    Register("Board_Wall", PaintWall, 0.1f, kCell + 0.08f);
    Register(
        "Board_Generator",
        [](cairo_t* cr, int w, int h) {
            PaintChevrons(cr, w, h, {0.75, 1, 0.8}, 2);
        },
        0.3f, 0.3f);
    Register(
        "Board_TeleportEntry", [](cairo_t* cr, int w, int h) { PaintPortal(cr, w, h, true); },
        0.62f, 0.3f);
    Register(
        "Board_TeleportExit", [](cairo_t* cr, int w, int h) { PaintPortal(cr, w, h, false); },
        0.62f, 0.3f);
    Register("Board_Exit", PaintExit, kCell, kCell);
}

// The child names are the ones SlotView looks up; a mark under another name would stay hidden. The
// marks start switched off and SlotView shows those that apply.
void DressSlot(engine::GameObject& slot) {
    RegisterBoardArt();
    Child(slot, "Cell", "Board_CellDark", "Board", 0);
    Child(slot, "Generator", "Board_Generator", "Foreground", 1)->SetActive(false);
    Child(slot, "TeleportEntry", "Board_TeleportEntry", "Board", 2)->SetActive(false);
    Child(slot, "TeleportExit", "Board_TeleportExit", "Board", 2)->SetActive(false);
    slot.AddComponent<SlotView>();
}

// An existing "Body" is reused, otherwise one is made. The chip clips address their target by that
// name, so it cannot be changed here alone.
void DressChip(engine::GameObject& chip, const std::string& sprite) {
    RegisterBoardArt();
    engine::GameObject* body = chip.FindChild("Body");
    if (!body) body = chip.runtime().CreateObject("Body", &chip);
    auto* r = body->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    r->sortingLayer = "Chips";
}

void DressWall(engine::GameObject& wall) {
    RegisterBoardArt();
    auto* r = wall.AddComponent<SpriteRenderer>();
    r->sprite = "Board_Wall";
    r->sortingLayer = "Foreground";
}

void DressExit(engine::GameObject& exit) {
    RegisterBoardArt();
    auto* r = exit.AddComponent<SpriteRenderer>();
    r->sprite = "Board_Exit";
    r->sortingLayer = "Board";
    // Places the exit above the cell (0) and the teleport rings (2) of the same layer.
    r->sortingOrder = 3;
}

// Needs no pictures, so nothing is registered here. ScoreBubbleView finds the label by the name
// "Text" and replaces its text, colour, place and scale each frame it draws; font, outline and
// sorting set here stay.
void DressScoreBubble(engine::GameObject& bubble) {
    engine::GameObject* label = bubble.runtime().CreateObject("Text", &bubble);
    auto* t = label->AddComponent<engine::TextRenderer>();
    t->fontSize = 0.42f;
    t->bold = true;
    t->outlineColor = Color::Black().WithAlpha(0.65f);
    t->outlineWidth = 0.035f;
    t->sortingLayer = "Effects";
    t->sortingOrder = 10;
    bubble.AddComponent<ScoreBubbleView>();
}

}  // namespace content
