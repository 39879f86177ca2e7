#include "content/Characters.h"

#include <cairo.h>

#include <cmath>
#include <string>

#include "engine/Sprite.h"

namespace content {
namespace {

struct Face {
    const char* name;
    unsigned rgb;
};

constexpr Face kFaces[] = {
    {"Mia", 0xff7a8a},  {"Leo", 0x4aa3ff},   {"Sofia", 0xffb347}, {"Noah", 0x5fd35a},
    {"Emma", 0xc27bff}, {"Lucas", 0x3fc1c9}, {"Olga", 0xff5a6a},  {"Hugo", 0xffdd3c},
    {"Ines", 0x9b8cff}, {"Max", 0xff9ecb},   {"Lina", 0x7ad37a},  {"Oscar", 0xf0a050},
    {"Zoe", 0x6ab0ff},  {"Ivan", 0xe07060},  {"Clara", 0xb0e060}, {"Pablo", 0xd080f0},
    {"Nina", 0x60d0b0}, {"Theo", 0xffc060},  {"user", 0xfff0d0}};

std::string SpriteOf(int i) {
    return "avatar/" + std::to_string(i);
}

void PaintFace(cairo_t* cr, int w, int h, unsigned rgb) {
    const double r = ((rgb >> 16) & 0xff) / 255.0, g = ((rgb >> 8) & 0xff) / 255.0,
                 b = (rgb & 0xff) / 255.0;
    const double cx = w / 2.0, cy = h / 2.0, rad = std::min(w, h) * 0.46;
    cairo_arc(cr, cx, cy, rad, 0, 2 * M_PI);
    cairo_pattern_t* p =
        cairo_pattern_create_radial(cx - rad * 0.3, cy - rad * 0.4, rad * 0.1, cx, cy, rad);
    cairo_pattern_add_color_stop_rgb(p, 0, std::min(1.0, r + 0.25), std::min(1.0, g + 0.25),
                                     std::min(1.0, b + 0.25));
    cairo_pattern_add_color_stop_rgb(p, 1, r * 0.8, g * 0.8, b * 0.8);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgba(cr, 0.23, 0.11, 0.05, 0.6);
    cairo_set_line_width(cr, rad * 0.08);
    cairo_stroke(cr);
    // eyes and a smile
    cairo_set_source_rgb(cr, 0.23, 0.11, 0.05);
    for (int side : {-1, 1}) {
        cairo_arc(cr, cx + side * rad * 0.35, cy - rad * 0.12, rad * 0.11, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_set_line_width(cr, rad * 0.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_arc(cr, cx, cy + rad * 0.05, rad * 0.45, M_PI * 0.2, M_PI * 0.8);
    cairo_stroke(cr);
}

}  // namespace

const std::vector<BotPlayer>& Characters() {
    static const std::vector<BotPlayer> list = [] {
        std::vector<BotPlayer> out;
        int i = 0;
        for (const Face& f : kFaces) out.push_back({f.name, SpriteOf(i++), 0});
        return out;
    }();
    return list;
}

void RegisterCharacterArt() {
    int i = 0;
    for (const Face& f : kFaces) {
        const std::string name = SpriteOf(i++);
        if (engine::SpriteLibrary::Has(name)) continue;
        const unsigned rgb = f.rgb;
        engine::SpriteLibrary::Register(
            name, [rgb](cairo_t* cr, int w, int h) { PaintFace(cr, w, h, rgb); }, {96, 96}, 96);
    }
}

}  // namespace content
