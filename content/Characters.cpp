/*
 * Paints cartoon avatars with Cairo from a table of face descriptions and registers them as
 * sprites. A portrait is built in a square of 100 x 100 units from back to front: badge, rear
 * hair, skin, front hair, features, extras. PaintFace draws it on a scratch surface, crops it to a
 * circle and puts a rim over the cut. The character list and the sprite registration both count
 * through the same table, so an entry and its picture get the same name.
 */
#include "content/Characters.h"

#include <cairo.h>

#include <cmath>
#include <string>
#include <utility>

#include "engine/Paint.h"
#include "engine/Sprite.h"
#include "screens/DuelTargetPanel.h"
#include "screens/Funstion.h"

namespace content {
namespace {

using engine::paint::Ellipse;

// Cairo takes radians, and with y pointing down the angles run clockwise: 0 to kPi is the lower
// half of a circle, kPi to 2 * kPi the upper half. The mouths, closed eyes and curls below rely on
// this.
constexpr double kPi = 3.14159265358979323846;

// Long, Pigtails, Bun and Curly are drawn in two parts, by HairBehind and HairFront; the other
// styles need only HairFront. A new style needs a case in HairFront, which has no default.
enum class Hair { Short, Long, Bun, Spiky, Curly, Pigtails, Bob, Cap, Mohawk, Bald };
enum class Eyes { Dots, Big, Happy, Wink };
enum class Mouth { Smile, Laugh, Oh, Grin };
// How the face looks in a duel; Own is the character's usual look.
enum class Mood { Own, Neutral, Happy, Angry, Sad };
// Bit flags, combined with | in the table and tested with & in PaintExtras, so a new extra takes
// the next free bit, 64. The plain enum lets the result go into Face::extras without a cast.
enum Extra : unsigned {
    kNone = 0,
    kGlasses = 1,
    kBlush = 2,
    kFreckles = 4,
    kBeard = 8,
    kBow = 16,
    kEarrings = 32,
};

// One row of kFaces. The rows are filled by position, so the order of the fields must match them.
// The name points to a string literal, which keeps copies of a Face valid for as long as the
// program runs.
struct Face {
    const char* name;
    unsigned ring;  // the badge behind the face
    unsigned skin;
    Hair hair;
    unsigned hairColor;
    Eyes eyes;
    Mouth mouth;
    unsigned extras;
    // Also the ties of the pigtails. Rows that draw none of these hold 0.
    unsigned accent;  // bow, cap, earrings
};

// Colours here are 0xRRGGBB without alpha; Rgb supplies the opacity separately.
constexpr unsigned kFair = 0xffe0c4, kLight = 0xf6cfa8, kTan = 0xe0a878, kMedium = 0xc68a5a,
                   kBrown = 0x9a6440, kDark = 0x6e4428;

// A row's position is its identity: SpriteOf turns the index into the sprite's name. Appending
// keeps the existing names, while inserting or reordering gives them to other faces.
constexpr Face kFaces[] = {
    {"Mia", 0xff7a8a, kFair, Hair::Long, 0x7a4a22, Eyes::Big, Mouth::Smile, kBlush | kBow,
     0xff4f8b},
    {"Leo", 0x4aa3ff, kTan, Hair::Spiky, 0xf2c84b, Eyes::Dots, Mouth::Grin, kNone, 0},
    {"Sofia", 0xffb347, kBrown, Hair::Curly, 0x2a1a10, Eyes::Big, Mouth::Laugh, kEarrings,
     0xffd23f},
    {"Noah", 0x5fd35a, kLight, Hair::Short, 0x6b4226, Eyes::Dots, Mouth::Smile, kGlasses, 0},
    {"Emma", 0xc27bff, kFair, Hair::Pigtails, 0xd4542a, Eyes::Happy, Mouth::Smile, kFreckles,
     0x4aa3ff},
    {"Lucas", 0x3fc1c9, kTan, Hair::Mohawk, 0x3fbf4a, Eyes::Wink, Mouth::Grin, kNone, 0},
    {"Olga", 0xff5a6a, kFair, Hair::Bun, 0xf4d27a, Eyes::Big, Mouth::Oh, kBlush, 0},
    {"Hugo", 0xffdd3c, kMedium, Hair::Cap, 0x3a2618, Eyes::Dots, Mouth::Smile, kBeard, 0x2f6fd6},
    {"Ines", 0x9b8cff, kMedium, Hair::Bob, 0x141018, Eyes::Big, Mouth::Smile, kEarrings, 0xff7aa8},
    {"Max", 0xff9ecb, kLight, Hair::Curly, 0xe0702a, Eyes::Dots, Mouth::Laugh, kFreckles, 0},
    {"Lina", 0x7ad37a, kDark, Hair::Long, 0x141018, Eyes::Happy, Mouth::Smile, kBow, 0xffd23f},
    {"Oscar", 0xf0a050, kMedium, Hair::Bald, 0xd8d8d8, Eyes::Dots, Mouth::Smile, kGlasses | kBeard,
     0},
    {"Zoe", 0x6ab0ff, kDark, Hair::Curly, 0x8a4dff, Eyes::Big, Mouth::Grin, kNone, 0},
    {"Ivan", 0xe07060, kLight, Hair::Short, 0x1e1a18, Eyes::Dots, Mouth::Smile, kBeard, 0},
    {"Clara", 0xb0e060, kTan, Hair::Bun, 0x7a4a22, Eyes::Dots, Mouth::Smile, kGlasses | kBlush, 0},
    {"Pablo", 0xd080f0, kTan, Hair::Spiky, 0x1e1a18, Eyes::Wink, Mouth::Laugh, kNone, 0},
    {"Nina", 0x60d0b0, kFair, Hair::Pigtails, 0xf2d060, Eyes::Big, Mouth::Oh, kFreckles, 0xff4f8b},
    {"Theo", 0xffc060, kDark, Hair::Cap, 0x141018, Eyes::Happy, Mouth::Grin, kNone, 0xe8464f},
};

// Filled shapes in the face's square of 100 x 100, and pairs of them mirrored across its
// middle (ears, cheeks, earrings).
void Disc(cairo_t* cr, double x, double y, double r) {
    // cairo_arc joins its start to the current point if a path is open, so callers must come here
    // with none. The fill clears the path for the next shape.
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_fill(cr);
}
void Oval(cairo_t* cr, double x, double y, double rx, double ry) {
    Ellipse(cr, x, y, rx, ry);
    cairo_fill(cr);
}
void TwoDiscs(cairo_t* cr, double x, double y, double r) {
    Disc(cr, x, y, r);
    // Mirroring is 100 - x: a disc at x = 24 gets its twin at x = 76.
    Disc(cr, 100 - x, y, r);
}
void TwoOvals(cairo_t* cr, double x, double y, double rx, double ry) {
    Oval(cr, x, y, rx, ry);
    Oval(cr, 100 - x, y, rx, ry);
}

// Sets the source colour, which stays in force for later shapes until it is set again. 0xff7a8a
// becomes about (1.0, 0.478, 0.541).
void Rgb(cairo_t* cr, unsigned v, double a = 1) {
    cairo_set_source_rgba(cr, ((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0,
                          (v & 0xff) / 255.0, a);
}

// Scales each channel by k, below 1 to darken and above 1 to lighten, and clamps it so that it
// cannot spill into its neighbour. Shade(0xff7a8a, 1.25) gives 0xff98ac: red would be 318 and
// stops at 255, green goes from 122 to 152, blue from 138 to 172.
unsigned Shade(unsigned v, double k) {
    auto c = [&](int shift) {
        const double x = ((v >> shift) & 0xff) * k;
        return static_cast<unsigned>(std::min(255.0, std::max(0.0, x))) << shift;
    };
    return c(16) | c(8) | c(0);
}

// Everything in a unit square of 100 x 100, the head's centre at (50, 54).
void HairBehind(cairo_t* cr, const Face& f) {
    Rgb(cr, f.hairColor);
    // Must run before the skin is painted, since the head then covers the middle of these shapes
    // and leaves only what sticks out.
    switch (f.hair) {
        case Hair::Long:
            cairo_move_to(cr, 22, 50);
            cairo_curve_to(cr, 18, 80, 22, 92, 30, 94);
            cairo_line_to(cr, 70, 94);
            cairo_curve_to(cr, 78, 92, 82, 80, 78, 50);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        case Hair::Pigtails:
            TwoOvals(cr, 18, 60, 9, 15);
            // The ties take the accent colour and lie over the tops of the tails.
            Rgb(cr, f.accent);
            TwoDiscs(cr, 24, 47, 4);
            break;
        case Hair::Bun:
            Disc(cr, 50, 18, 11);
            break;
        case Hair::Curly:
            for (int i = 0; i < 12; ++i) {
                // Twelve curls from 0.95 to 2.05 times kPi: the first sits slightly below the left
                // end of the arc, the row passes over the crown, and the last sits slightly below
                // the right end.
                const double a = kPi * (0.95 + 1.1 * i / 11.0);
                cairo_arc(cr, 50 + std::cos(a) * 30, 48 + std::sin(a) * 28, 11, 0, 2 * kPi);
                cairo_fill(cr);
            }
            break;
        default:
            break;
    }
}

void HairFront(cairo_t* cr, const Face& f) {
    Rgb(cr, f.hairColor);
    switch (f.hair) {
        // These four share one fringe; what sets the last three apart was already painted by
        // HairBehind.
        case Hair::Short:
        case Hair::Long:
        case Hair::Pigtails:
        case Hair::Bun:
            cairo_move_to(cr, 24, 52);
            cairo_curve_to(cr, 22, 24, 40, 18, 52, 20);
            cairo_curve_to(cr, 70, 20, 80, 32, 76, 52);
            cairo_curve_to(cr, 66, 38, 46, 40, 34, 34);
            cairo_curve_to(cr, 30, 40, 28, 46, 24, 52);
            cairo_fill(cr);
            break;
        case Hair::Spiky:
            cairo_move_to(cr, 24, 48);
            // Each step adds a tip and the valley after it: i = 0 gives (28, 14) and (32.7, 34), i
            // = 1 gives the lower tip (36.7, 22).
            for (int i = 0; i <= 6; ++i) {
                const double x = 24 + i * 8.7;
                cairo_line_to(cr, x + 4, 14 + (i % 2) * 8);
                cairo_line_to(cr, x + 8.7, 34);
            }
            cairo_line_to(cr, 76, 48);
            cairo_curve_to(cr, 60, 34, 40, 34, 24, 48);
            cairo_fill(cr);
            break;
        case Hair::Curly:
            for (int i = 0; i < 6; ++i) {
                // Every curl is filled on its own, otherwise the arcs would be joined by lines
                // into one shape.
                cairo_arc(cr, 30 + i * 8, 30 + (i % 2) * 3, 9, 0, 2 * kPi);
                cairo_fill(cr);
            }
            break;
        case Hair::Bob:
            // A single outline: over the crown and down to y = 70 on both sides, then back along
            // the inner edge, which leaves the face open between x = 28 and 72 below y = 42.
            cairo_move_to(cr, 20, 70);
            cairo_curve_to(cr, 14, 26, 36, 16, 50, 18);
            cairo_curve_to(cr, 64, 16, 86, 26, 80, 70);
            cairo_line_to(cr, 72, 70);
            cairo_line_to(cr, 72, 42);
            cairo_line_to(cr, 28, 42);
            cairo_line_to(cr, 28, 70);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        case Hair::Cap:
            // The cap replaces the front hair, so here the hair colour shows only in the brows
            // and, if there is one, the beard.
            Rgb(cr, f.accent);
            cairo_move_to(cr, 22, 44);
            cairo_curve_to(cr, 22, 18, 78, 18, 78, 44);
            cairo_close_path(cr);
            cairo_fill(cr);
            Rgb(cr, Shade(f.accent, 0.75));
            Oval(cr, 60, 44, 26, 5);
            Rgb(cr, 0xffffff);
            Disc(cr, 50, 22, 3);
            break;
        case Hair::Mohawk:
            cairo_move_to(cr, 42, 40);
            for (int i = 0; i < 5; ++i) {
                cairo_line_to(cr, 40 + i * 5, 8 + (i % 2) * 6);
                cairo_line_to(cr, 44 + i * 5, 30);
            }
            cairo_line_to(cr, 60, 40);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        case Hair::Bald:
            // A grey fringe above the ears.
            TwoOvals(cr, 26, 46, 5, 9);
            break;
    }
}

// The eye's shape comes from the face alone; the mood moves only the brows. The brows are a darker
// hair colour, with a deeper grey standing in for the pale 0xd8d8d8.
void PaintEyes(cairo_t* cr, const Face& f, Mood mood) {
    const double y = 55;
    for (int side : {-1, 1}) {
        const double x = 50 + side * 12;
        // Only the eye on the picture's right winks; the other one falls through to the plain dot.
        const bool wink = f.eyes == Eyes::Wink && side == 1;
        Rgb(cr, 0x2a1608);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        if (f.eyes == Eyes::Happy || wink) {
            cairo_set_line_width(cr, 3.2);
            // The upper part of a circle, so the closed eye curves upwards like a smile.
            cairo_arc(cr, x, y + 2, 5, kPi * 1.1, kPi * 1.9);
            cairo_stroke(cr);
        } else if (f.eyes == Eyes::Big) {
            Rgb(cr, 0xffffff);
            Oval(cr, x, y, 6.5, 7.5);
            Rgb(cr, 0x3a2010);
            Disc(cr, x + 0.5, y + 1, 4.4);
            Rgb(cr, 0xffffff);
            Disc(cr, x + 2, y - 1, 1.6);
        } else {
            Disc(cr, x, y, 3.4);
        }
        // Brows.
        Rgb(cr, Shade(f.hairColor == 0xd8d8d8 ? 0x9a9a9a : f.hairColor, 0.8));
        cairo_set_line_width(cr, 2.4);
        // The inner ends of the brows drop in anger and rise in sorrow.
        const double inner = mood == Mood::Angry ? 3 : (mood == Mood::Sad ? -3 : 0);
        const double outer = mood == Mood::Angry ? -1.5 : (mood == Mood::Sad ? 1.5 : 0);
        // The inner end is the right one for the left eye and the left one for the right eye. In
        // anger the left brow runs from y = 43.5 down to 47 at the nose, the right one from 48 at
        // the nose up to 42.5.
        const double left = side == -1 ? outer : inner, right = side == -1 ? inner : outer;
        cairo_move_to(cr, x - 5, y - 10 - (side == 1 && wink ? 1 : 0) + left);
        cairo_line_to(cr, x + 5, y - 11 + right);
        cairo_stroke(cr);
    }
}

// Any mood but Own draws its mouth and returns, so the face's own mouth is used only for Own. It
// sets its own colour, line cap and widths, which lets PaintExtras call it a second time.
void PaintMouth(cairo_t* cr, const Face& f, Mood mood) {
    Rgb(cr, 0x7a2418);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    switch (mood) {
        case Mood::Own:
            break;
        case Mood::Happy:
            cairo_move_to(cr, 40, 68);
            cairo_curve_to(cr, 42, 82, 58, 82, 60, 68);
            cairo_close_path(cr);
            cairo_fill(cr);
            return;
        case Mood::Neutral:
            cairo_set_line_width(cr, 3);
            cairo_move_to(cr, 43, 71);
            cairo_line_to(cr, 57, 71);
            cairo_stroke(cr);
            return;
        case Mood::Angry:
            cairo_set_line_width(cr, 3.4);
            // The top of a circle centred below the mouth: the middle is at y = 71 and the corners
            // hang to about 74.7, a frown. The smile further down uses the bottom of a circle
            // instead.
            cairo_arc(cr, 50, 80, 9, kPi * 1.2, kPi * 1.8);
            cairo_stroke(cr);
            return;
        case Mood::Sad:
            cairo_set_line_width(cr, 3);
            cairo_arc(cr, 50, 79, 7, kPi * 1.15, kPi * 1.85);
            cairo_stroke(cr);
            return;
    }
    switch (f.mouth) {
        case Mouth::Smile:
            cairo_set_line_width(cr, 3);
            cairo_arc(cr, 50, 66, 9, kPi * 0.2, kPi * 0.8);
            cairo_stroke(cr);
            break;
        case Mouth::Laugh:
            cairo_move_to(cr, 40, 68);
            cairo_curve_to(cr, 42, 82, 58, 82, 60, 68);
            cairo_close_path(cr);
            cairo_fill(cr);
            Rgb(cr, 0xff8a8a);
            Oval(cr, 50, 76, 5, 2.5);
            break;
        case Mouth::Oh:
            Oval(cr, 50, 73, 3.5, 4.5);
            break;
        case Mouth::Grin:
            cairo_move_to(cr, 38, 68);
            cairo_curve_to(cr, 42, 80, 58, 80, 62, 68);
            cairo_close_path(cr);
            // The path is kept because the clip below needs the same outline. The clip trims the
            // white teeth to the mouth, and the restore lifts it again; without that, everything
            // painted later would be cut to the mouth as well.
            cairo_fill_preserve(cr);
            cairo_save(cr);
            cairo_clip(cr);
            Rgb(cr, 0xffffff);
            cairo_rectangle(cr, 38, 67, 24, 4.5);
            cairo_fill(cr);
            cairo_restore(cr);
            break;
    }
}

// Runs after the eyes and mouth, so the extras lie on top of them. The order inside matters too:
// glasses come after the beard.
void PaintExtras(cairo_t* cr, const Face& f, Mood mood) {
    if (f.extras & kBlush) {
        Rgb(cr, 0xff6a7a, 0.35);
        TwoOvals(cr, 33, 66, 6, 3.5);
    }
    if (f.extras & kFreckles) {
        Rgb(cr, Shade(f.skin, 0.7));
        for (int side : {-1, 1})
            for (int i = 0; i < 3; ++i) {
                cairo_arc(cr, 50 + side * (14 + i * 3), 63 + (i % 2) * 2.5, 1.1, 0, 2 * kPi);
                cairo_fill(cr);
            }
    }
    if (f.extras & kBeard) {
        Rgb(cr, f.hairColor);
        cairo_move_to(cr, 28, 60);
        cairo_curve_to(cr, 30, 92, 70, 92, 72, 60);
        cairo_curve_to(cr, 64, 72, 36, 72, 28, 60);
        cairo_fill(cr);
        // Room for the mouth.
        Rgb(cr, f.skin);
        Oval(cr, 50, 70, 8, 4);
        // The beard and the skin patch have just covered the mouth painted earlier, so it is drawn
        // again with the same mood.
        PaintMouth(cr, f, mood);
    }
    if (f.extras & kGlasses) {
        Rgb(cr, 0x2a2a3a);
        cairo_set_line_width(cr, 2.2);
        // Each lens is stroked separately, which keeps a stray line from joining them. The bridge
        // spans the gap from 38 + 8 = 46 to 62 - 8 = 54.
        cairo_arc(cr, 38, 55, 8, 0, 2 * kPi);
        cairo_stroke(cr);
        cairo_arc(cr, 62, 55, 8, 0, 2 * kPi);
        cairo_stroke(cr);
        cairo_move_to(cr, 46, 54);
        cairo_line_to(cr, 54, 54);
        cairo_stroke(cr);
    }
    if (f.extras & kEarrings) {
        Rgb(cr, f.accent);
        TwoDiscs(cr, 24, 66, 3);
    }
    if (f.extras & kBow) {
        Rgb(cr, f.accent);
        // Two triangles in one path meet at (68, 26), where the knot then covers the joint.
        cairo_move_to(cr, 68, 26);
        cairo_line_to(cr, 58, 18);
        cairo_line_to(cr, 58, 34);
        cairo_close_path(cr);
        cairo_move_to(cr, 68, 26);
        cairo_line_to(cr, 78, 18);
        cairo_line_to(cr, 78, 34);
        cairo_close_path(cr);
        cairo_fill(cr);
        Disc(cr, 68, 26, 3.5);
    }
}

// The face as a square portrait: the badge's colour fills the square and long hair runs
// to its edges. The round avatar is cut out of it.
void PaintPortrait(cairo_t* cr, int w, int h, const Face& f, Mood mood) {
    cairo_scale(cr, w / 100.0, h / 100.0);
    cairo_rectangle(cr, 0, 0, 100, 100);
    // The light centre lies up and to the left of the middle. Beyond the outer circle Cairo
    // continues a gradient with its last colour, so the square's corners are filled too.
    cairo_pattern_t* p = cairo_pattern_create_radial(38, 30, 6, 50, 50, 60);
    const unsigned light = Shade(f.ring, 1.25), dark = Shade(f.ring, 0.8);
    cairo_pattern_add_color_stop_rgb(p, 0, ((light >> 16) & 0xff) / 255.0,
                                     ((light >> 8) & 0xff) / 255.0, (light & 0xff) / 255.0);
    cairo_pattern_add_color_stop_rgb(p, 1, ((dark >> 16) & 0xff) / 255.0,
                                     ((dark >> 8) & 0xff) / 255.0, (dark & 0xff) / 255.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so only ours is dropped here.
    cairo_pattern_destroy(p);
    HairBehind(cr, f);
    Rgb(cr, f.skin);
    TwoOvals(cr, 24, 58, 5, 7);  // ears
    Oval(cr, 50, 56, 26, 29);
    // Neck and shirt.
    cairo_rectangle(cr, 43, 80, 14, 12);
    cairo_fill(cr);
    Rgb(cr, Shade(f.ring, 0.6));
    // The shirt's top is at y = 88 and covers the lower end of the neck; the rest of the oval runs
    // off the square.
    Oval(cr, 50, 104, 34, 16);
    HairFront(cr, f);
    if (mood == Mood::Angry) {
        // Flushed cheeks.
        cairo_set_source_rgba(cr, 0.9, 0.15, 0.1, 0.3);
        TwoOvals(cr, 33, 66, 7, 4.5);
    }
    PaintEyes(cr, f, mood);
    Rgb(cr, Shade(f.skin, 0.82));
    Oval(cr, 50, 63, 3, 2.2);  // nose
    PaintMouth(cr, f, mood);
    PaintExtras(cr, f, mood);
    if (mood == Mood::Sad) {
        // A tear under the left eye.
        cairo_set_source_rgba(cr, 0.35, 0.7, 1, 0.95);
        cairo_move_to(cr, 37, 60);
        cairo_curve_to(cr, 33, 66, 33, 70, 37, 70);
        cairo_curve_to(cr, 41, 70, 41, 66, 37, 60);
        cairo_fill(cr);
    }
}

// The avatar: the portrait cropped to a circle, with a white rim over the cut.
void PaintFace(cairo_t* cr, int w, int h, const Face& f, Mood mood = Mood::Own) {
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* portrait = cairo_create(scratch);
    PaintPortrait(portrait, w, h, f, mood);
    cairo_destroy(portrait);
    // Pending drawing must reach the memory before the pixels are read directly.
    cairo_surface_flush(scratch);
    unsigned char* data = cairo_image_surface_get_data(scratch);
    const int stride = cairo_image_surface_get_stride(scratch);
    const engine::Image square = engine::SpriteLibrary::FromPremultipliedArgb(data, w, h, stride);
    // The crop's edge lies under the rim, which hides its steps. Pixel i's centre is at
    // i + 0.5, so the circle's centre is half a pixel before the middle index.
    const engine::Image round = Funstion::CornerRadiusTexture(
        h, w, 0.465f * static_cast<float>(w), static_cast<float>(w) / 2 - 0.5f,
        static_cast<float>(h) / 2 - 0.5f, square);
    // Writes the cropped picture back over the scratch pixels. The source is read as packed RGBA
    // bytes with straight alpha, while ARGB32 wants one native-endian word per pixel,
    // premultiplied, in rows that are stride bytes apart.
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const uint8_t* px = &round.rgba[(static_cast<size_t>(y) * w + x) * 4];
            const auto premultiply = [a = px[3]](uint8_t c) -> uint32_t {
                // Adding 127 rounds to the nearest value: c = 200 with a = 128 gives 25727 / 255 =
                // 100.
                return (c * a + 127) / 255;
            };
            row[x] = uint32_t{px[3]} << 24 | premultiply(px[0]) << 16 | premultiply(px[1]) << 8 |
                     premultiply(px[2]);
        }
    }
    // Tells Cairo that the pixels changed behind its back; it must come before the surface is used
    // as a source.
    cairo_surface_mark_dirty(scratch);
    // Painted before the scale below, because the scratch surface already has the full w x h
    // pixels and would otherwise be enlarged again.
    cairo_set_source_surface(cr, scratch, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(scratch);
    cairo_scale(cr, w / 100.0, h / 100.0);
    // In units of 100 the rim covers radii 45.25 to 48.75, and the crop at 46.5 falls inside that
    // band.
    cairo_arc(cr, 50, 50, 47, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
}

// Who has not picked a face yet: a soft silhouette with a question mark.
void PaintUnknown(cairo_t* cr, int w, int h) {
    cairo_scale(cr, w / 100.0, h / 100.0);
    cairo_arc(cr, 50, 50, 47, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 0.36, 0.25, 0.55, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    Oval(cr, 50, 44, 18, 20);
    Oval(cr, 50, 96, 32, 22);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_set_line_width(cr, 6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The hook starts at the left, goes over the top and ends at the lower right, from where the
    // line leads to the stem's foot at (50, 52).
    cairo_arc(cr, 50, 38, 8, kPi, kPi * 2.3);
    cairo_line_to(cr, 50, 52);
    cairo_stroke(cr);
    Disc(cr, 50, 62, 3.5);
}

// Row 0 becomes "avatar/0". Characters and RegisterCharacterArt must both number the rows from 0
// in table order.
std::string SpriteOf(int i) {
    return "avatar/" + std::to_string(i);
}

}  // namespace

const std::vector<BotPlayer>& Characters() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<BotPlayer> list = [] {
        std::vector<BotPlayer> out;
        int i = 0;
        for (const Face& f : kFaces) out.push_back({f.name, SpriteOf(i++), 0});
        return out;
    }();
    return list;
}

void RegisterCharacterArt() {
    if (!engine::SpriteLibrary::Has(kUnknownAvatar))
        engine::SpriteLibrary::Register(kUnknownAvatar, PaintUnknown, {80, 80}, 80);
    int i = 0;
    for (const Face& f : kFaces) {
        const std::string name = SpriteOf(i++);
        // The index has already moved on, so skipping a face does not shift the names after it.
        // The check on the plain picture stands for the four moods as well, which are registered
        // only together with it.
        if (engine::SpriteLibrary::Has(name)) continue;
        engine::SpriteLibrary::Register(
            name, [f](cairo_t* cr, int w, int h) { PaintFace(cr, w, h, f); }, {80, 80}, 80);
        // The duel panel's faces.
        const std::pair<const char*, Mood> moods[] = {{"neutral", Mood::Neutral},
                                                      {"happy", Mood::Happy},
                                                      {"angry", Mood::Angry},
                                                      {"sad", Mood::Sad}};
        // The painters run later, so they keep copies of the face and the mood. The mood is copied
        // by an initialiser because C++17 does not let a lambda capture a structured binding by
        // name.
        for (const auto& [word, mood] : moods)
            engine::SpriteLibrary::Register(
                DuelTargetPanel::FaceOf(name, word),
                [f, mood = mood](cairo_t* cr, int w, int h) { PaintFace(cr, w, h, f, mood); },
                {80, 80}, 80);
    }
}

}  // namespace content
