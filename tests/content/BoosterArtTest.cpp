/*
 * Checks that the booster and item pictures exist, have enough paint on them and can be told apart
 * by brightness alone. Each test registers the art first and then paints sprites by name from the
 * shared library. The last test checks nothing: it writes the pictures to disk for a person to
 * look at.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/BoosterArt.h"
#include "engine/Sprite.h"

namespace {

const std::vector<std::string> kItems = {"spoon", "finger", "xbomb", "rocket",  "xrocket",
                                         "hand",  "shaker", "bombs", "rainbow", "ladybird",
                                         "move",  "time",   "spin",  "life",    "seed"};

// Brightness only: what is left of a picture for a player who cannot tell colours apart.
std::vector<double> Luminance(const engine::Image& img) {
    std::vector<double> out;
    // Four bytes make a pixel, in the order red, green, blue, alpha.
    for (size_t i = 0; i + 3 < img.rgba.size(); i += 4) {
        const double a = img.rgba[i + 3] / 255.0;
        // Brightness is weighted by alpha, so a clear pixel counts as black and an opaque white
        // one as 1. Two icons of one colour can therefore still differ by their shapes.
        out.push_back(a *
                      (0.2126 * img.rgba[i] + 0.7152 * img.rgba[i + 1] + 0.0722 * img.rgba[i + 2]) /
                      255.0);
    }
    return out;
}

TEST(BoosterArt, EveryItemHasAnIconAndNoTwoLookAlikeEvenWithoutColour) {
    content::RegisterBoosterArt();
    std::vector<std::vector<double>> pictures;
    for (const std::string& key : kItems) {
        const std::string name = content::ItemIcon(key);
        ASSERT_TRUE(engine::SpriteLibrary::Has(name)) << name;
        pictures.push_back(Luminance(engine::SpriteLibrary::Paint(name, 64, 64)));
    }
    for (size_t a = 0; a < pictures.size(); ++a)
        for (size_t b = a + 1; b < pictures.size(); ++b) {
            // Summed over 64 * 64 = 4096 pixels, a mean step of 0.06 needs a total difference of
            // about 246.
            double differ = 0;
            for (size_t i = 0; i < pictures[a].size(); ++i)
                differ += std::fabs(pictures[a][i] - pictures[b][i]);
            // The mean brightness step over the picture, in 0..1.
            EXPECT_GT(differ / pictures[a].size(), 0.06)
                << kItems[a] << " and " << kItems[b] << " look alike in grey";
        }
}

TEST(BoosterArt, TheBoardPiecesArePainted) {
    content::RegisterBoosterArt();
    for (const char* name :
         {content::kHammerSprite, content::kFingerSprite, content::kHandSprite,
          content::kRocketSprite, content::kBigRocketSprite, content::kTargetSprite,
          content::kSparkSprite, content::kBoosterGlowSprite}) {
        const engine::Image img = engine::SpriteLibrary::Paint(name, 64, 64);
        int opaque = 0;
        for (size_t i = 3; i < img.rgba.size(); i += 4) opaque += img.rgba[i] > 128;
        // The integer division gives 204, so at least 205 of the 4096 pixels must be more than
        // half opaque.
        EXPECT_GT(opaque, 64 * 64 / 20) << name;
    }
}

TEST(BoosterArt, DumpForAPerson) {
    // Runs only when the variable names a folder for the pictures.
    if (!std::getenv("BOOSTER_ART_DIR")) GTEST_SKIP();
    content::RegisterBoosterArt();
    const std::string dir = std::getenv("BOOSTER_ART_DIR");
    for (const std::string& n : engine::SpriteLibrary::Names())
        if (n.rfind("item/", 0) == 0 || n.rfind("booster/", 0) == 0) {
            std::string file = n;
            for (char& c : file)
                if (c == '/') c = '_';
            engine::SpriteLibrary::WritePng(n, 128, 128, dir + "/" + file + ".png");
        }
}

}  // namespace
