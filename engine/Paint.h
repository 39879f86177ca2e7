#pragma once
// The small Cairo vocabulary every painter of the game's art shares: colours as
// 0..1 triples, paths of rounded rectangles, circles, ellipses and stars.
typedef struct _cairo cairo_t;

namespace engine::paint {

struct Rgb {
    double r, g, b;
};

// 0xRRGGBB as a colour.
constexpr Rgb Hex(unsigned v) {
    return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}

// From a (t = 0) to b (t = 1).
Rgb Mix(Rgb a, Rgb b, double t);

// Sets the source colour, `a` its opacity.
void Source(cairo_t* cr, Rgb c, double a = 1);

// Adds a closed rectangle with corners of radius r (at most half the shorter side)
// as a new sub-path.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Adds a circle as a new sub-path.
void Circle(cairo_t* cr, double cx, double cy, double r);
// Adds an ellipse (radii rx, ry) to the path, joined to the current point as
// cairo_arc joins.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// Starts a new path: a star of `points` points, the first one straight up.
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5);

}  // namespace engine::paint
