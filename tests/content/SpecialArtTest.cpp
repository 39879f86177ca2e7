#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/BoardArt.h"
#include "content/SpecialArt.h"
#include "engine/Sprite.h"

namespace {

int OpaquePixels(const engine::Image& img) {
    int n = 0;
    for (size_t i = 3; i < img.rgba.size(); i += 4) n += img.rgba[i] > 128;
    return n;
}

std::vector<bool> Mask(const engine::Image& img) {
    std::vector<bool> m;
    for (size_t i = 3; i < img.rgba.size(); i += 4) m.push_back(img.rgba[i] > 128);
    return m;
}

TEST(SpecialArt, EveryKindPaintsASolidPictureInEveryColour) {
    content::RegisterSpecialArt();
    for (const char* kind : {"SimpleBomb", "CrossBomb", "HLineBomb", "VLineBomb", "ColorBomb",
                             "BigBomb", "Ladybird", "UltraColorBomb", "RainbowHeart"})
        for (int id = 0; id < 6; ++id) {
            const std::string name = content::SpecialSprite(kind, id);
            ASSERT_TRUE(engine::SpriteLibrary::Has(name)) << name;
            const engine::Image img = engine::SpriteLibrary::Paint(name, 64, 64);
            EXPECT_GT(OpaquePixels(img), 64 * 64 / 5) << name;
        }
}

TEST(SpecialArt, EachColourHasItsOwnShape) {
    content::RegisterSpecialArt();
    std::vector<std::vector<bool>> masks;
    for (int id = 0; id < 6; ++id)
        masks.push_back(
            Mask(engine::SpriteLibrary::Paint(content::SpecialSprite("HLineBomb", id), 64, 64)));
    for (int a = 0; a < 6; ++a)
        for (int b = a + 1; b < 6; ++b) {
            int differ = 0;
            for (size_t i = 0; i < masks[a].size(); ++i) differ += masks[a][i] != masks[b][i];
            EXPECT_GT(differ, 100) << a << " and " << b << " look alike without colour";
        }
}

// The colour a picture reads as: its most common hue (degrees, to 10) among the
// coloured pixels (not white, black or grey) within `radius` of the centre (a share of
// the size), and the median saturation and value of the pixels of that hue.
struct Tone {
    double hue = 0, saturation = 0, value = 0;
    int pixels = 0;
};

Tone ToneOf(const engine::Image& img, double radius = 1) {
    struct Hsv {
        double h, s, v;
    };
    std::vector<Hsv> coloured;
    const double r = radius * img.width / 2;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const double dx = x + 0.5 - img.width / 2.0, dy = y + 0.5 - img.height / 2.0;
            if (dx * dx + dy * dy > r * r) continue;
            const engine::Color c = img.At(x, y);
            const double hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
            if (c.a < 0.8 || hi < 0.2 || hi - lo < 0.25 * hi) continue;
            double h;
            if (hi == c.r)
                h = std::fmod((c.g - c.b) / (hi - lo) + 6, 6.0);
            else if (hi == c.g)
                h = (c.b - c.r) / (hi - lo) + 2;
            else
                h = (c.r - c.g) / (hi - lo) + 4;
            coloured.push_back({h * 60, (hi - lo) / hi, hi});
        }
    Tone t;
    if (coloured.empty()) return t;
    int bins[36] = {};
    for (const Hsv& p : coloured) ++bins[static_cast<int>(p.h / 10) % 36];
    const int top = static_cast<int>(std::max_element(std::begin(bins), std::end(bins)) - bins);
    t.hue = top * 10 + 5;
    std::vector<double> sat, val;
    for (const Hsv& p : coloured) {
        const double d = std::fabs(p.h - t.hue);
        if (std::min(d, 360 - d) > 20) continue;
        sat.push_back(p.s);
        val.push_back(p.v);
    }
    t.pixels = static_cast<int>(sat.size());
    std::nth_element(sat.begin(), sat.begin() + sat.size() / 2, sat.end());
    std::nth_element(val.begin(), val.begin() + val.size() / 2, val.end());
    t.saturation = sat[sat.size() / 2];
    t.value = val[val.size() / 2];
    return t;
}

double HueApart(double a, double b) {
    const double d = std::fabs(a - b);
    return std::min(d, 360 - d);
}

// A special chip reads as its colour: the hue of the plain chip, about as rich and as
// bright, whatever it carries on top (a yellow line bomb must not turn olive, an
// orange one tan).
TEST(SpecialArt, EverySpecialKeepsTheHueOfItsColour) {
    content::RegisterSpecialArt();
    content::RegisterBoardArt();
    struct Kind {
        const char* name;
        double radius;  // where the colour is: the colour bomb's gem sits in its middle
    };
    const Kind kinds[] = {{"SimpleBomb", 1}, {"CrossBomb", 1}, {"HLineBomb", 1},   {"VLineBomb", 1},
                          {"BigBomb", 1},    {"Ladybird", 1},  {"ColorBomb", 0.38}};
    for (int id = 0; id < 6; ++id) {
        const Tone plain = ToneOf(engine::SpriteLibrary::Paint(content::ChipSprite(id), 96, 96));
        for (const Kind& k : kinds) {
            const std::string name = content::SpecialSprite(k.name, id);
            const Tone t = ToneOf(engine::SpriteLibrary::Paint(name, 96, 96), k.radius);
            SCOPED_TRACE(name);
            ASSERT_GT(t.pixels, 50);
            EXPECT_LE(HueApart(t.hue, plain.hue), 10) << t.hue << " against " << plain.hue;
            EXPECT_GT(t.saturation, plain.saturation * 0.85)
                << t.saturation << " against " << plain.saturation;
            EXPECT_GT(t.value, plain.value * 0.82) << t.value << " against " << plain.value;
        }
    }
}

// SPECIALS_ART_DIR=/tmp/art: every special chip and, beside them, the plain chips and
// drops of the board, as PNG files to look at.
TEST(SpecialArt, DumpForAPerson) {
    if (!std::getenv("SPECIALS_ART_DIR")) GTEST_SKIP();
    content::RegisterSpecialArt();
    content::RegisterBoardArt();
    const std::string dir = std::getenv("SPECIALS_ART_DIR");
    for (const std::string& n : engine::SpriteLibrary::Names())
        if (n.rfind("Special_", 0) == 0 || n.rfind("Chip_", 0) == 0)
            engine::SpriteLibrary::WritePng(n, 128, 128, dir + "/" + n + ".png");
}

}  // namespace
