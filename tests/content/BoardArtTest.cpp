/*
 * Checks the board's pictures at two levels. One test builds a small board and looks at the marks
 * and cell sprites its slots ended up with; the other paints the chip sprites directly, without a
 * board, and compares their outlines pixel by pixel.
 */
#include <gtest/gtest.h>

#include "content/BoardArt.h"
#include "engine/Sprite.h"
#include "tests/board/BoardFixture.h"

using boardtest::BoardFixture;

namespace {

// A missing slot, a missing mark and a hidden mark all give false.
bool MarkShown(int x, int y, const char* mark) {
    Slot* s = Slot::GetSlot(x, y);
    engine::GameObject* o = s ? s->gameObject().FindChild(mark) : nullptr;
    return o && o->activeSelf();
}

TEST_F(BoardFixture, CellsShowWhatTheBoardMadeOfThem) {
    // Rows are listed from the top, so "GG" is y = 3 and the teleport in "t." at (0, 2) leads to
    // the bottom left cell.
    Build(R"({"rows": ["GG", "t.", "  ", ".."],
              "legend": {"G": {"generator": true}, "t": {"teleport": [0, 0]}}})",
          false);
    Step();
    EXPECT_TRUE(MarkShown(0, 3, "Generator"));
    EXPECT_FALSE(MarkShown(0, 2, "Generator"));
    EXPECT_TRUE(MarkShown(0, 2, "TeleportEntry"));
    EXPECT_FALSE(MarkShown(1, 2, "TeleportEntry"));
    EXPECT_TRUE(MarkShown(0, 0, "TeleportExit"));
    EXPECT_FALSE(MarkShown(1, 0, "TeleportExit"));
    // Checkered cells.
    auto cell = [](int x, int y) {
        return Slot::GetSlot(x, y)
            ->gameObject()
            .FindChild("Cell")
            ->GetComponent<engine::SpriteRenderer>()
            ->sprite;
    };
    EXPECT_NE(cell(0, 0), cell(1, 0));
    // The shade follows the parity of x + y: 0 and 4 match, while 1 differs.
    EXPECT_EQ(cell(0, 0), cell(1, 3));
}

TEST(BoardArtTest, EveryColourHasItsOwnShape) {
    content::RegisterBoardArt();
    // Compare the coverage masks of the six chips: no two outlines are the same.
    std::vector<std::vector<bool>> masks;
    for (int id = 0; id < 6; ++id) {
        const engine::Image img = engine::SpriteLibrary::Paint(content::ChipSprite(id), 48, 48);
        ASSERT_FALSE(img.empty());
        std::vector<bool> mask;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) mask.push_back(img.At(x, y).a > 0.5f);
        masks.push_back(mask);
    }
    for (int a = 0; a < 6; ++a)
        for (int b = a + 1; b < 6; ++b) {
            int differ = 0;
            for (size_t i = 0; i < masks[a].size(); ++i) differ += masks[a][i] != masks[b][i];
            // The masks have 48 * 48 = 2304 pixels, so two outlines must differ in more than about
            // 2% of them.
            EXPECT_GT(differ, 48) << Chip::ColorName(a) << " and " << Chip::ColorName(b);
        }
}

}  // namespace
