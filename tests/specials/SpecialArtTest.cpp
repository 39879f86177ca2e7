/*
 * Paints the special chips' sprites off screen and judges them by their opacity alone: each kind
 * must fill enough of its picture, and the row bomb's six colours must differ in outline. A last
 * test writes the pictures to disk when an environment variable names a directory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/SpecialArt.h"
#include "engine/Sprite.h"

namespace {

int OpaquePixels(const engine::Image& img) {
    int n = 0;
    // Pixels are four bytes with alpha last, so the walk starts at 3; alpha of exactly 128 does
    // not count.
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
            // More than 819 of the 4096 pixels must be opaque.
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
            // Masks of equal size line up pixel by pixel; colour never enters them, so only shape
            // can add to the count.
            int differ = 0;
            for (size_t i = 0; i < masks[a].size(); ++i) differ += masks[a][i] != masks[b][i];
            EXPECT_GT(differ, 100) << a << " and " << b << " look alike without colour";
        }
}

TEST(SpecialArt, DumpForAPerson) {
    // Skipping leaves the test before a null pointer could reach the string below.
    if (!std::getenv("SPECIALS_ART_DIR")) GTEST_SKIP();
    content::RegisterSpecialArt();
    const std::string dir = std::getenv("SPECIALS_ART_DIR");
    for (const std::string& n : engine::SpriteLibrary::Names())
        if (n.rfind("Special_", 0) == 0)
            engine::SpriteLibrary::WritePng(n, 128, 128, dir + "/" + n + ".png");
}

}  // namespace
