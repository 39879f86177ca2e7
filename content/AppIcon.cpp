/*
 * Paints a two by two group of chip sprites on a rounded dark blue square and offers it as a
 * sprite and as a PNG. WriteAppIcon registers the sprite first, and PaintIcon then borrows the
 * painters of the registered chips.
 */
#include "content/AppIcon.h"

#include <cairo.h>

#include <cmath>

#include "content/BoardArt.h"
#include "engine/Paint.h"
#include "engine/Sprite.h"

namespace content {
namespace {

using engine::paint::RoundedRect;

void PaintIcon(cairo_t* cr, int w, int h) {
    const double side = std::min(w, h);
    RoundedRect(cr, 0, 0, side, side, side * 0.18);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, side);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.20, 0.30, 0.58);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.08, 0.10, 0.26);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Red and yellow over blue and green: four colours, four shapes.
    const int colours[] = {0, 3, 2, 1};
    const double cell = side * 0.42, margin = side * 0.07;
    for (int i = 0; i < 4; ++i) {
        const engine::SpriteInfo* chip = engine::SpriteLibrary::Find(ChipSprite(colours[i]));
        // A chip without a painter leaves its quarter as bare background.
        if (!chip || !chip->painter) continue;
        const int px = static_cast<int>(cell);
        cairo_save(cr);
        const int column = i % 2, row = i / 2;
        cairo_translate(cr, margin + column * (cell + margin), margin + row * (cell + margin));
        cairo_rectangle(cr, 0, 0, px, px);
        // The clip keeps a painter inside its cell; the restore lifts it together with the shift.
        cairo_clip(cr);
        chip->painter->Paint(cr, px, px);
        cairo_restore(cr);
    }
}

}  // namespace

void RegisterAppIcon() {
    if (engine::SpriteLibrary::Has("AppIcon")) return;
    // PaintIcon looks the chips up by name, so the board art must be registered before the icon is
    // painted.
    RegisterBoardArt();
    engine::SpriteLibrary::Register("AppIcon", PaintIcon, {256, 256}, 256);
}

bool WriteAppIcon(const std::string& path, int pixels) {
    RegisterAppIcon();
    return engine::SpriteLibrary::WritePng("AppIcon", pixels, pixels, path);
}

}  // namespace content
