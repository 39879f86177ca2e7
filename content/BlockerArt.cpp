/*
 * Draws the board's blockers and coverings with cairo, defines their animation clips, and builds
 * the objects that use them. RegisterBlockerArt puts the painters and clips into the shared
 * libraries once, under string names. BlockerRecipe calls it first and then returns a function
 * that adds a renderer, clips and the game component to a new object, or a particle burst for the
 * crush effects. Recipes refer to sprites and clips by those names alone, so a name changed in one
 * place must be changed in the other.
 */
#include "content/BlockerArt.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "board/Blockers.h"
#include "board/Jam.h"
#include "board/Jelly.h"
#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/Object.h"
#include "engine/Paint.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "screens/ParticleEffect.h"

namespace content {
namespace {

using engine::paint::Rgb;
using engine::paint::RoundedRect;
using engine::paint::Source;

using engine::Color;
using engine::SpriteLibrary;
using engine::Vec3;

constexpr double kPi = 3.14159265358979323846;
constexpr int kPixels = 128;
constexpr float kCell = 0.7f;  // world units between slot centres
// 128 pixels over 0.7 units, about 183 per unit, so a picture spans exactly one cell.
constexpr float kPixelsPerUnit = kPixels / kCell;

// Leaves the gradient as the current source for the caller's next fill. The context holds its own
// reference to the pattern, so the local one can be dropped at once.
void VerticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double a = 1) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, a);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

// A zigzag crack from (x, y) along `angle` (radians) with `n` kinks.
void Crack(cairo_t* cr, double x, double y, double angle, double len, int n, double w) {
    cairo_move_to(cr, x, y);
    const double step = len / n;
    for (int i = 1; i <= n; ++i) {
        // Odd points go to one side of the straight line and even points to the other, by 0.35 of
        // a step: a length of 40 with 4 kinks gives steps of 10 and swings of 3.5. The end point
        // is off the line too.
        const double side = (i % 2 ? 1 : -1) * step * 0.35;
        const double px = x + std::cos(angle) * step * i - std::sin(angle) * side;
        const double py = y + std::sin(angle) * step * i + std::cos(angle) * side;
        cairo_line_to(cr, px, py);
    }
    cairo_set_line_width(cr, w);
    cairo_set_source_rgba(cr, 0.18, 0.12, 0.08, 0.9);
    cairo_stroke(cr);
}

// A wooden crate: planks and bolts while strong, more cracks as it weakens. Level 2
// is the strongest picture, level 0 the last before it breaks.
void PaintBlock(cairo_t* cr, int w, int h, int level) {
    const double s = std::min(w, h);
    const double m = s * 0.05;
    // Indexed by level, so the level must be 0, 1 or 2; the wood darkens as the level rises.
    const Rgb light[3] = {{0.86, 0.68, 0.45}, {0.78, 0.56, 0.32}, {0.62, 0.42, 0.24}};
    const Rgb dark[3] = {{0.66, 0.48, 0.28}, {0.56, 0.38, 0.20}, {0.42, 0.27, 0.14}};
    RoundedRect(cr, m, m, s - 2 * m, s - 2 * m, s * 0.12);
    VerticalGradient(cr, m, s - m, light[level], dark[level]);
    // The path is kept, so the outline follows the same rounded square as the fill.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.25, 0.15, 0.07);
    cairo_set_line_width(cr, s * 0.05);
    cairo_stroke(cr);
    // Planks.
    cairo_set_line_width(cr, s * 0.025);
    cairo_set_source_rgba(cr, 0.25, 0.15, 0.07, 0.7);
    // The two lines between three planks: at s = 128 the margin is 6.4 and they lie at y = 44.8
    // and 83.2. Both are gathered into one path and stroked together after the loop.
    for (int i = 1; i < 3; ++i) {
        const double y = m + (s - 2 * m) * i / 3.0;
        cairo_move_to(cr, m * 2, y);
        cairo_line_to(cr, s - m * 2, y);
    }
    cairo_stroke(cr);
    if (level == 2) {
        // Iron corner bolts: the strongest crate.
        const double r = s * 0.055, o = s * 0.18;
        for (double cx : {o, s - o})
            for (double cy : {o, s - o}) {
                // The stroke that ends each bolt also clears the path; without that, cairo would
                // join the next arc to this one with a line.
                cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
                cairo_set_source_rgb(cr, 0.55, 0.57, 0.62);
                cairo_fill_preserve(cr);
                cairo_set_source_rgb(cr, 0.2, 0.2, 0.24);
                cairo_set_line_width(cr, s * 0.015);
                cairo_stroke(cr);
            }
        // A diagonal brace.
        cairo_move_to(cr, s * 0.22, s * 0.78);
        cairo_line_to(cr, s * 0.78, s * 0.22);
        cairo_set_source_rgba(cr, 0.25, 0.15, 0.07, 0.8);
        cairo_set_line_width(cr, s * 0.07);
        cairo_stroke(cr);
    }
    // Level 2 has no cracks, level 1 has one and level 0 adds two more to it.
    if (level <= 1) Crack(cr, s * 0.2, s * 0.25, 0.6, s * 0.55, 4, s * 0.03);
    if (level == 0) {
        Crack(cr, s * 0.8, s * 0.2, 2.2, s * 0.5, 4, s * 0.03);
        // y grows downwards, so the negative angle sends this crack up from the bottom edge.
        Crack(cr, s * 0.5, s * 0.85, -1.4, s * 0.4, 3, s * 0.025);
    }
}

// Draws one pointed leaf that starts at (x, y) and reaches `len` along `angle`. Both curves are
// laid out along the x axis and turned into place by the transform.
void Leaf(cairo_t* cr, double x, double y, double angle, double len, Rgb c) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.3, -len * 0.35, len * 0.75, -len * 0.3, len, 0);
    cairo_curve_to(cr, len * 0.75, len * 0.3, len * 0.3, len * 0.35, 0, 0);
    // Restoring the transform does not lose the path: cairo keeps the path outside the saved
    // state, with its points already transformed.
    cairo_restore(cr);
    Source(cr, c);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.05, 0.25, 0.05, 0.8);
    // A fixed width, not scaled with the leaf, so small leaves get a relatively heavier edge.
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// Twigs wound around the cell; the middle stays open so the chip shows through.
void PaintBranch(cairo_t* cr, int w, int h) {
    const double s = std::min(w, h);
    const double c = s / 2;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 3; ++i) {
        // The same curve is turned by 0, 120 and 240 degrees, which closes a ring around the
        // centre.
        const double a = i * 2 * kPi / 3;
        cairo_save(cr);
        cairo_translate(cr, c, c);
        cairo_rotate(cr, a);
        cairo_move_to(cr, -s * 0.45, -s * 0.3);
        cairo_curve_to(cr, -s * 0.1, -s * 0.48, s * 0.25, -s * 0.42, s * 0.46, -s * 0.12);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0.30, 0.18, 0.08);
        cairo_set_line_width(cr, s * 0.085);
        // The wide dark stroke keeps the path for a narrower light one on top, which leaves a dark
        // rim of 0.02 * s on both sides of the twig.
        cairo_stroke_preserve(cr);
        cairo_set_source_rgb(cr, 0.55, 0.36, 0.18);
        cairo_set_line_width(cr, s * 0.045);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 6; ++i) {
        // Six leaves, 60 degrees apart, sit on a circle of 0.36 * s. The extra 0.8 radians tilt
        // them away from pointing straight outwards.
        const double a = i * kPi / 3 + 0.4;
        Leaf(cr, c + std::cos(a) * s * 0.36, c + std::sin(a) * s * 0.36, a + 0.8, s * 0.16,
             {0.35, 0.68, 0.22});
    }
}

// A leafy tuft that fills the cell.
void PaintWeed(cairo_t* cr, int w, int h) {
    const double s = std::min(w, h);
    const double c = s / 2;
    const Rgb leafs[2] = {{0.18, 0.52, 0.16}, {0.32, 0.70, 0.24}};
    // The long dark ring goes first so that the shorter, lighter one lies on top. The turn of 0.35
    // radians shifts the inner leaves against the outer ones.
    for (int ring = 0; ring < 2; ++ring) {
        const int n = ring == 0 ? 9 : 6;
        const double len = s * (ring == 0 ? 0.46 : 0.32);
        for (int i = 0; i < n; ++i) {
            const double a = i * 2 * kPi / n + ring * 0.35;
            Leaf(cr, c, c, a, len, leafs[ring]);
        }
    }
    cairo_arc(cr, c, c, s * 0.09, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 0.55, 0.42, 0.12);
    cairo_fill(cr);
}

// Translucent jelly; two layers look thicker and carry an inner rim.
void PaintJelly(cairo_t* cr, int w, int h, int layers) {
    // `layers` changes the opacity, 0.45 for one and 0.75 for two or more, and decides whether the
    // inner rim is drawn.
    const double s = std::min(w, h);
    const double m = s * 0.03;
    RoundedRect(cr, m, m, s - 2 * m, s - 2 * m, s * 0.16);
    VerticalGradient(cr, m, s - m, {0.98, 0.55, 0.78}, {0.80, 0.28, 0.60},
                     layers >= 2 ? 0.75 : 0.45);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.6, 0.1, 0.4, 0.8);
    cairo_set_line_width(cr, s * 0.035);
    cairo_stroke(cr);
    if (layers >= 2) {
        const double i = s * 0.14;
        RoundedRect(cr, i, i, s - 2 * i, s - 2 * i, s * 0.1);
        cairo_set_source_rgba(cr, 1, 0.85, 0.95, 0.7);
        cairo_set_line_width(cr, s * 0.03);
        // An empty dash list means a solid line, whatever dash was set before.
        cairo_set_dash(cr, nullptr, 0, 0);
        cairo_stroke(cr);
    }
}

void PaintJellyShine(cairo_t* cr, int w, int h) {
    const double s = std::min(w, h);
    cairo_save(cr);
    cairo_translate(cr, s * 0.32, s * 0.26);
    // Squashes the circle into a flat ellipse, 0.18 * s by 0.081 * s in radius. The scale is
    // undone before the fill, which still uses the squashed path.
    cairo_scale(cr, 1.0, 0.45);
    cairo_arc(cr, 0, 0, s * 0.18, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_fill(cr);
}

// A splat of jam: the player's is warm red with a plain edge, the opponent's cool
// blue with seeds, so the two read apart without colour.
void PaintJam(cairo_t* cr, int w, int h, bool typeB) {
    const double s = std::min(w, h);
    const double c = s / 2;
    const Rgb col = typeB ? Rgb{0.30, 0.40, 0.92} : Rgb{0.90, 0.22, 0.25};
    const int bumps = 10;
    cairo_new_path(cr);
    // Four points for each bump, so the sine runs through 0, 1, 0, -1 and the radius through 0.42,
    // 0.47, 0.42 and 0.37 of s. The last point falls on the first, and closing the path joins the
    // outline properly.
    for (int i = 0; i <= bumps * 4; ++i) {
        const double a = i * 2 * kPi / (bumps * 4);
        const double r = s * (0.42 + 0.05 * std::sin(a * bumps));
        const double x = c + std::cos(a) * r, y = c + std::sin(a) * r;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    Source(cr, col, 0.72);
    cairo_fill_preserve(cr);
    // The edge is the fill colour at 60 percent brightness and less transparent, so it follows any
    // change to `col`.
    Source(cr, {col.r * 0.6, col.g * 0.6, col.b * 0.6}, 0.9);
    cairo_set_line_width(cr, s * 0.03);
    cairo_stroke(cr);
    if (typeB) {
        for (int i = 0; i < 5; ++i) {
            const double a = i * 2 * kPi / 5 + 0.3;
            // Each seed is filled before the next arc begins, which keeps the five circles from
            // being joined by lines.
            cairo_arc(cr, c + std::cos(a) * s * 0.22, c + std::sin(a) * s * 0.22, s * 0.04, 0,
                      2 * kPi);
            cairo_set_source_rgba(cr, 0.95, 0.95, 1, 0.85);
            cairo_fill(cr);
        }
    } else {
        cairo_arc(cr, c - s * 0.12, c - s * 0.12, s * 0.08, 0, 2 * kPi);
        cairo_set_source_rgba(cr, 1, 0.9, 0.9, 0.6);
        cairo_fill(cr);
    }
}

// Gives the blocker sprites a common size and scale, so that they line up with the cells and with
// each other.
void Register(const std::string& name, engine::FunctionPainter::Function f) {
    SpriteLibrary::Register(name, std::move(f), {kPixels, kPixels}, kPixelsPerUnit);
}

// A clip has two names: the library key with its prefix, and the short name inside the clip. The
// prefix keeps "Block.BlockDestroy" and "Jelly.BlockDestroy" apart although both clips are called
// "BlockDestroy". An empty path stands in every track, and key times are in seconds.
void RegisterClips() {
    using engine::AnimationClip;
    using engine::AnimationLibrary;
    using engine::Interpolation;
    // Scale and rotation both end where they began, so the block is back in its resting pose after
    // the shake and can be hit again.
    AnimationLibrary::Register(
        "Block.BlockCrush",
        AnimationClip("BlockCrush", 0.25f)
            .Scale("",
                   {{0.0f, Vec3(1, 1, 1)},
                    {0.08f, Vec3(1.12f, 0.9f, 1)},
                    {0.16f, Vec3(0.95f, 1.05f, 1)},
                    {0.25f, Vec3(1, 1, 1)}},
                   Interpolation::Smooth)
            .Rotation("", {{0.0f, 0.0f}, {0.06f, 6.0f}, {0.14f, -4.0f}, {0.25f, 0.0f}}));
    // Swells a little before it shrinks, and fades to nothing over the full length.
    AnimationLibrary::Register("Block.BlockDestroy",
                               AnimationClip("BlockDestroy", 0.3f)
                                   .Scale("", {{0.0f, 1.0f}, {0.1f, 1.15f}, {0.3f, 0.3f}})
                                   .Alpha("", {{0.0f, 1.0f}, {0.3f, 0.0f}}));
    // Overshoots to 1.1 and settles at exactly 1, the normal size of the weed.
    AnimationLibrary::Register(
        "Weed.Appear",
        AnimationClip("Appear", 0.3f)
            .Scale("", {{0.0f, 0.1f}, {0.2f, 1.1f}, {0.3f, 1.0f}}, Interpolation::Smooth));
    AnimationLibrary::Register("Weed.JellyDestroy",
                               AnimationClip("JellyDestroy", 0.35f)
                                   .Scale("", {{0.0f, 1.0f}, {0.35f, 0.2f}})
                                   .Rotation("", {{0.0f, 0.0f}, {0.35f, 90.0f}})
                                   .Alpha("", {{0.0f, 1.0f}, {0.35f, 0.0f}}));
    AnimationLibrary::Register("Jelly.JellyCrush", AnimationClip("JellyCrush", 0.3f)
                                                       .Scale("",
                                                              {{0.0f, Vec3(1, 1, 1)},
                                                               {0.1f, Vec3(1.1f, 0.88f, 1)},
                                                               {0.2f, Vec3(0.94f, 1.06f, 1)},
                                                               {0.3f, Vec3(1, 1, 1)}},
                                                              Interpolation::Smooth));
    // Unlike the crate, the jelly grows while it fades.
    AnimationLibrary::Register("Jelly.BlockDestroy", AnimationClip("BlockDestroy", 0.3f)
                                                         .Scale("", {{0.0f, 1.0f}, {0.3f, 1.25f}})
                                                         .Alpha("", {{0.0f, 1.0f}, {0.3f, 0.0f}}));
    // The first and last alpha are both 0.25, so the loop has no visible jump where it starts
    // over.
    AnimationLibrary::Register(
        "Jelly.Idle",
        AnimationClip("Idle", 1.0f, engine::WrapMode::Loop)
            .Alpha("", {{0.0f, 0.25f}, {0.5f, 0.7f}, {1.0f, 0.25f}}, Interpolation::Smooth));
}

engine::SpriteRenderer* Picture(engine::GameObject& o, const std::string& sprite, const char* layer,
                                int order) {
    auto* r = o.AddComponent<engine::SpriteRenderer>();
    r->sprite = sprite;
    r->sortingLayer = layer;
    r->sortingOrder = order;
    return r;
}

// Takes full library keys such as "Weed.Appear", while the `clip` field is set by the recipes to
// the short name "Appear".
engine::Animation* Clips(engine::GameObject& o, std::initializer_list<const char*> keys) {
    auto* anim = o.AddComponent<engine::Animation>();
    for (const char* k : keys) anim->AddClip(k);
    return anim;
}

// Adds a single burst of `count` particles at time 0. Their speed lies between 0.4 * `speed` and
// `speed`, so 3 gives 1.2 to 3. The callers pass a `to` colour with alpha 0, which makes the
// sparks fade out.
void Burst(engine::GameObject& o, Color from, Color to, int count, float speed) {
    auto* p = o.AddComponent<engine::ParticleSystem>();
    p->bursts = {{0, count}};
    p->duration = 0.1f;
    p->lifetimeMin = 0.3f;
    p->lifetimeMax = 0.6f;
    p->speedMin = speed * 0.4f;
    p->speedMax = speed;
    p->emitRadius = 0.15f;
    p->gravity = {0, -3};
    p->drag = 1.5f;
    p->spinMin = -180;
    p->spinMax = 180;
    p->startColor = from;
    p->endColor = to;
    p->startSize = 0.14f;
    p->endSize = 0.03f;
    p->sizeVariation = 0.5f;
    p->playOnAwake = true;
    // The burst leaves as the effect wakes, before it is moved to the blocker: its sparks
    // go with the effect's object, or they would fly from where it was made.
    p->useWorldSpace = false;
    o.AddComponent<ParticleEffect>()->sortingLayer = "Effects";
}

}  // namespace

// May be called again at no cost: the flag lasts for the whole program, and later calls return
// before they register anything.
void RegisterBlockerArt() {
    static bool done = false;
    if (done) return;
    done = true;
    // The level is captured by value because the painter is called after the loop variable is
    // gone.
    for (int level = 0; level < 3; ++level)
        Register("Block_" + std::to_string(level),
                 [level](cairo_t* cr, int w, int h) { PaintBlock(cr, w, h, level); });
    Register("Branch", PaintBranch);
    Register("Weed", PaintWeed);
    Register("Jelly_1", [](cairo_t* cr, int w, int h) { PaintJelly(cr, w, h, 1); });
    Register("Jelly_2", [](cairo_t* cr, int w, int h) { PaintJelly(cr, w, h, 2); });
    Register("Jelly_Shine", PaintJellyShine);
    Register("Jam_A", [](cairo_t* cr, int w, int h) { PaintJam(cr, w, h, false); });
    Register("Jam_B", [](cairo_t* cr, int w, int h) { PaintJam(cr, w, h, true); });
    RegisterClips();
}

// Returns a function that furnishes a new object as the named blocker or effect. The names are
// matched exactly, including case.
engine::Templates::Recipe BlockerRecipe(const std::string& name) {
    // Comes first so that the sprites and clips named in the recipes exist before an object is
    // built from them.
    RegisterBlockerArt();
    if (name == "Block")
        return [](engine::GameObject& o) {
            // Starts with the picture of the strongest crate. The list below runs from weakest to
            // strongest, so its index equals the level that PaintBlock drew.
            Picture(o, "Block_2", "Chips", 5);
            Clips(o, {"Block.BlockCrush", "Block.BlockDestroy"});
            o.AddComponent<Block>()->sprites = {"Block_0", "Block_1", "Block_2"};
        };
    if (name == "Branch")
        return [](engine::GameObject& o) {
            // Over the chip it holds.
            Picture(o, "Branch", "Chips", 20);
            o.AddComponent<Branch>();
        };
    if (name == "Weed")
        return [](engine::GameObject& o) {
            Picture(o, "Weed", "Chips", 5);
            engine::Animation* anim = Clips(o, {"Weed.Appear", "Weed.JellyDestroy"});
            // A new weed grows into view by itself, without a call from the Weed component.
            anim->clip = "Appear";
            anim->playAutomatically = true;
            o.AddComponent<Weed>();
        };
    if (name == "Jelly" || name == "SingleLayerJelly") {
        // Both jelly names share one recipe and differ in the number of layers, which picks the
        // first picture and the starting level.
        const int layers = name == "Jelly" ? 2 : 1;
        return [layers](engine::GameObject& o) {
            Picture(o, "Jelly_" + std::to_string(layers), "Board", 3);
            Clips(o, {"Jelly.JellyCrush", "Jelly.BlockDestroy"});
            // The shine is a child with its own Animation, so its idle pulse changes its own alpha
            // and can run alongside the crush clips on the jelly. Order 4 puts it just above the
            // jelly's 3.
            engine::GameObject* shine = o.runtime().CreateObject("Shine", &o);
            Picture(*shine, "Jelly_Shine", "Board", 4);
            Clips(*shine, {"Jelly.Idle"})->clip = "Idle";
            Jelly* jelly = o.AddComponent<Jelly>();
            jelly->level = layers;
            // Both pictures are given even to a jelly with a single layer, listed from one layer
            // to two.
            jelly->sprites = {"Jelly_1", "Jelly_2"};
        };
    }
    if (name == "Jam")
        return [](engine::GameObject& o) {
            // Shows the first jam until the component chooses between the two sprites named below.
            // Order 2 keeps it under a jelly on the same layer.
            Picture(o, "Jam_A", "Board", 2);
            Jam* jam = o.AddComponent<Jam>();
            jam->jamAsprite = "Jam_A";
            jam->jamBsprite = "Jam_B";
        };
    // Crates and stones break with the same brown burst.
    if (name == "BlockCrush" || name == "StoneCrush")
        return [](engine::GameObject& o) {
            Burst(o, Color(0.75f, 0.55f, 0.32f, 1), Color(0.45f, 0.3f, 0.15f, 0), 16, 3.0f);
        };
    if (name == "BranchCrush")
        return [](engine::GameObject& o) {
            Burst(o, Color(0.55f, 0.36f, 0.18f, 1), Color(0.35f, 0.68f, 0.22f, 0), 12, 2.5f);
        };
    if (name == "WeedCrush")
        return [](engine::GameObject& o) {
            Burst(o, Color(0.32f, 0.7f, 0.24f, 1), Color(0.18f, 0.5f, 0.16f, 0), 14, 2.5f);
        };
    if (name == "JellyCrush")
        return [](engine::GameObject& o) {
            Burst(o, Color(0.98f, 0.55f, 0.78f, 0.9f), Color(0.8f, 0.28f, 0.6f, 0), 14, 2.0f);
        };
    // An unknown name yields a recipe that adds nothing, so the caller gets a callable function
    // and a bare object instead of an error.
    return [](engine::GameObject&) {};
}

}  // namespace content
