// The characters' faces are round: each is its square portrait cut to a circle, so the
// corners are clear, the face fills the circle and the rim covers the cut.
#include <gtest/gtest.h>

#include <string>

#include "content/Characters.h"
#include "engine/Sprite.h"
#include "screens/DuelTargetPanel.h"

namespace {

TEST(Characters, EveryFaceIsRoundAtEverySize) {
    content::RegisterCharacterArt();
    for (const BotPlayer& who : content::Characters())
        for (const std::string& sprite : {who.image, DuelTargetPanel::FaceOf(who.image, "happy"),
                                          DuelTargetPanel::FaceOf(who.image, "sad")})
            for (const int size : {40, 80, 161}) {
                const engine::Image image = engine::SpriteLibrary::Paint(sprite, size, size);
                ASSERT_EQ(image.width, size) << sprite;
                const int last = size - 1, middle = size / 2;
                for (const auto& [x, y] :
                     {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}, {size / 8, size / 8}})
                    EXPECT_EQ(image.At(x, y).a, 0) << sprite << " " << size << ": corner " << x;
                EXPECT_EQ(image.At(middle, middle).a, 1) << sprite << " " << size;
                // Just inside the rim on every side: the portrait, not a gap.
                const int inside = static_cast<int>(size * 0.06f) + 1;
                for (const auto& [x, y] : {std::pair{middle, inside},
                                           {middle, last - inside},
                                           {inside, middle},
                                           {last - inside, middle}})
                    EXPECT_GT(image.At(x, y).a, 0.95f)
                        << sprite << " " << size << " at " << x << "," << y;
            }
}

}  // namespace
