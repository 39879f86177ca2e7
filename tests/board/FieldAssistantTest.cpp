/*
 * Builds small boards from JSON level text, and the first twelve loaded levels, then checks the
 * scene that results: slots, chips, blocks, walls, jams, teleports, their object names and the
 * links between neighbouring slots. Build goes through the fixture's builder, and the checks read
 * the board back through the static registry behind Slot::GetSlot and Slot::all. Rows are written
 * from the top down while y counts upwards, so the last row of a level is y = 0. Engine handles
 * read empty once their object is gone, and that is how the tests see that something was
 * destroyed.
 */
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/Jam.h"
#include "board/Jelly.h"
#include "board/SlotGenerator.h"
#include "board/SlotGravity.h"
#include "board/SlotTeleport.h"
#include "board/Utils.h"
#include "profile/Common.h"

using boardtest::BoardFixture;

namespace {

// Walks the whole subtree and counts the root too, so a caller can pass one slot or the folder of
// all slots. A null root counts as 0.
int CountNamed(engine::GameObject* root, const std::string& prefix) {
    if (!root) return 0;
    // rfind with position 0 can only match at the start of the name: "Wall_Left" counts for
    // "Wall_", a name with the prefix further in does not.
    int n = root->name.rfind(prefix, 0) == 0 ? 1 : 0;
    for (int i = 0; i < root->childCount(); ++i) n += CountNamed(root->GetChild(i), prefix);
    return n;
}

TEST_F(BoardFixture, BuildsNamedSlotsChipsAndLayersFromTheDescription) {
    // With three rows, "GGG" is y = 2, "B.S" is y = 1 and "..t" is y = 0. So the teleport cell is
    // (2, 0), its target [0, 2] is the top left generator, the block is (0, 1) and the stone is
    // (2, 1).
    Build(R"({
      "target": "Jelly", "colorCount": 3,
      "rows": ["GGG",
               "B.S",
               "..t"],
      "legend": {"G": {"generator": true, "chip": "SimpleChip"},
                 "B": {"block_type": "Block", "block_level": 2, "chip": "SimpleChip"},
                 "S": {"chip": "Stone", "jelly_level": 2},
                 "t": {"teleport": [0, 2], "chip": "SimpleChip", "color_id": 2}}
    })",
          false);
    EXPECT_EQ(Slot::all->Count(), 9);
    Slot* s = Slot::GetSlot(2, 0);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->gameObject().name, "Slot_2x0");
    EXPECT_EQ(s->gameObject().parent(), Slot::folder.get());
    EXPECT_EQ(Slot::folder->name, "Slots");
    EXPECT_TRUE(s->slotTeleport);
    EXPECT_EQ(s->slotTeleport->target.get(), Slot::GetSlot(0, 2));
    // The link is kept at both ends: the source slot holds the teleport component, and the
    // receiving slot is flagged as a target.
    EXPECT_TRUE(Slot::GetSlot(0, 2)->teleportTarget);
    EXPECT_FALSE(Slot::GetSlot(1, 0)->slotTeleport) << "cells without teleport lose the component";
    EXPECT_TRUE(Slot::GetSlot(1, 2)->generator);
    EXPECT_FALSE(Slot::GetSlot(1, 1)->generator);

    // Logical colour 2 through this play's mask.
    ASSERT_TRUE(ChipAt(2, 0));
    // Colours in a level count from 1 and the mask is indexed from 0, so color_id 2 reads
    // colorMask[1]. The chip's id, and with it the name checked next, depends on the mask drawn
    // for this play, so neither can be written here as a constant.
    EXPECT_EQ(ChipAt(2, 0)->id, session().colorMask[1]);
    EXPECT_EQ(ChipAt(2, 0)->gameObject().name,
              std::string("SimpleChip") + Chip::ColorName(ChipAt(2, 0)->id));
    EXPECT_EQ(ChipAt(2, 0)->slot.get(), s);
    EXPECT_EQ(ChipAt(2, 0)->chipType, ChipKind::SimpleChip);

    Slot* stone = Slot::GetSlot(2, 1);
    ASSERT_TRUE(ChipAt(2, 1));
    EXPECT_EQ(ChipAt(2, 1)->gameObject().name, "Stone");
    // The legend gives the stone no colour, and its name has no colour suffix either. It carries
    // the id kept for chips without a colour.
    EXPECT_EQ(ChipAt(2, 1)->id, Chip::uncoloredId);
    ASSERT_TRUE(stone->jelly);
    EXPECT_EQ(stone->jelly->level, 2);
    EXPECT_EQ(stone->jelly->gameObject().name, "Jelly_2x1");

    Slot* blocked = Slot::GetSlot(0, 1);
    ASSERT_TRUE(blocked->block);
    EXPECT_EQ(blocked->block->level, 2);
    EXPECT_EQ(blocked->block->gameObject().name, "Block_0x1");
    // The legend also asks for a SimpleChip in this cell. The block wins and the chip is not made.
    EXPECT_EQ(blocked->chip(), nullptr) << "a block holds no chip";

    EXPECT_TRUE(Slot::GetSlot(1, 0)->GetShadow() == false);
    // Shadow means that no generator reaches the cell from upstream. Column 1 is open up to its
    // generator at (1, 2), while column 0 is cut by the block at (0, 1).
    EXPECT_TRUE(Slot::GetSlot(0, 0)->GetShadow()) << "the block keeps generators from (0, 0)";
}

TEST_F(BoardFixture, NeighbourLinksAndFallingDirections) {
    Build(R"({"rows": ["...", "...", "..."]})", false);
    Slot* corner = Slot::GetSlot(0, 0);
    for (Side side : Utils::allSides) {
        // The corner (0, 0) has cells only above, to the right and diagonally between them. The
        // other sides must give null instead of a slot.
        const bool linked = side == Side::Top || side == Side::TopRight || side == Side::Right;
        EXPECT_EQ(corner->Near(side) != nullptr, linked) << Utils::SideName(side);
    }
    EXPECT_EQ(corner->Near(Side::Null), nullptr);
    // The falling direction names the side a slot is fed from, not the way its chips move: the
    // bottom cell says Top, and a cell of the top row has nothing above it and says Null.
    EXPECT_EQ(corner->slotGravity->fallingDirection, Side::Top);
    EXPECT_EQ(Slot::GetSlot(1, 2)->slotGravity->fallingDirection, Side::Null);
}

TEST_F(BoardFixture, AWallCutsTheStraightLinkBothWaysAndCornersOnlyWhenClosed) {
    Build(R"({"width": 5, "height": 5, "rows": [".....", ".....", ".....", ".....", "....."],
              "wall_vertical": [[3, 3]]})",
          false);
    // A vertical wall [3, 3] stands on the left border of cell (3, 3), so the two cells it parts
    // are (3, 3) and (2, 3). Each loses its link and sets its own side of the wall mask.
    Slot* a = Slot::GetSlot(3, 3);
    Slot* b = Slot::GetSlot(2, 3);
    EXPECT_EQ(a->Near(Side::Left), nullptr);
    EXPECT_EQ(b->Near(Side::Right), nullptr);
    EXPECT_TRUE(a->wallMask[SideIndex(Side::Left)]);
    EXPECT_TRUE(b->wallMask[SideIndex(Side::Right)]);
    EXPECT_TRUE(a->Near(Side::TopLeft)) << "one wall leaves the diagonals";
    EXPECT_TRUE(a->Near(Side::BottomLeft));

    // Now (3, 3) is walled on its left and at its bottom, and these two walls meet at the corner
    // towards (2, 2). That diagonal is cut from both ends, while the one to the top left, with one
    // wall beside it, stays open.
    a->SetWall(Side::Bottom);
    EXPECT_EQ(a->Near(Side::BottomLeft), nullptr) << "two walls close the corner";
    EXPECT_EQ(Slot::GetSlot(2, 2)->Near(Side::TopRight), nullptr);
    EXPECT_TRUE(a->Near(Side::TopLeft));
    EXPECT_EQ(Slot::GetSlot(3, 2)->Near(Side::Top), nullptr);
}

TEST_F(BoardFixture, WallPiecesAreDrawnOncePerBorder) {
    // A wall between (1, 1) and (0, 1) and one at the left edge of (0, 0).
    Build(R"({"rows": ["..", ".."], "wall_vertical": [[1, 1], [0, 0]]})", false);
    const auto pieces = [](int x, int y) {
        return CountNamed(&Slot::GetSlot(x, y)->gameObject(), "Wall_");
    };
    // (0, 1): left edge, top edge, right (the wall). (1, 1): top and right edges; the
    // shared border is already drawn. (0, 0): left (the wall) and bottom. (1, 0): none.
    EXPECT_EQ(pieces(0, 1), 3);
    EXPECT_EQ(pieces(1, 1), 2);
    EXPECT_EQ(pieces(0, 0), 2);
    // A cell that no wall touches draws no outer edge of its own, although (1, 0) lies at the rim
    // of the board.
    EXPECT_EQ(pieces(1, 0), 0);
    EXPECT_TRUE(Slot::GetSlot(0, 0)->gameObject().FindChild("Wall_Left"));
    EXPECT_TRUE(Slot::GetSlot(0, 0)->wallMask[SideIndex(Side::Left)]);
    engine::GameObject* w = Slot::GetSlot(0, 0)->gameObject().FindChild("Wall_Bottom");
    ASSERT_TRUE(w);
    // The bottom piece is the upright piece turned by 90 degrees, moved down by about half the
    // slot spacing of 0.7.
    EXPECT_FLOAT_EQ(w->localRotation, 90);
    EXPECT_NEAR(w->localPosition.y, -0.353f, 1e-6f);
}

TEST_F(BoardFixture, NoWallsNoPiecesUnlessTheWholeBorderIsWalled) {
    Build(R"({"rows": ["..", ".."]})", false);
    EXPECT_EQ(CountNamed(Slot::folder.get(), "Wall_"), 0);
    Common::isWallBorder = true;
    Build(R"({"rows": ["..", ".."]})", false);
    // The flag is static and outlives the board, so it is put back as soon as the build is done.
    // Otherwise later tests would get walls around their boards.
    Common::isWallBorder = false;
    Step();
    // A 2 x 2 board has two outer edges on each of its four sides, which makes 8 pieces.
    EXPECT_EQ(CountNamed(Slot::folder.get(), "Wall_"), 8);
}

TEST_F(BoardFixture, ExitMarkersJamAndDropGoals) {
    Build(R"({"target": "SugarDrop", "targetSugarDropsCount": 3,
              "rows": ["..", "ee"], "legend": {"e": {"tags": ["SugarDrop"], "gravity": "Right"}}})",
          false);
    EXPECT_TRUE(Slot::GetSlot(0, 0)->sugarDropSlot);
    EXPECT_FALSE(Slot::GetSlot(0, 1)->sugarDropSlot);
    engine::GameObject* marker = Slot::GetSlot(1, 0)->gameObject().FindChild("SugarDrop");
    ASSERT_TRUE(marker);
    // The marker is turned to follow the gravity of its cell, here Right.
    EXPECT_FLOAT_EQ(marker->localRotation, 90);

    Build(R"({"target": "Jam", "rows": ["ab"], "legend": {"a": {"jam": "Jam A"}, "b": {}}})",
          false);
    EXPECT_EQ(Jam::GetType(Slot::GetSlot(0, 0)), "Jam A");
    EXPECT_EQ(Slot::GetSlot(0, 0)->jam->gameObject().name, "Jam0x0");
    EXPECT_EQ(Jam::GetType(Slot::GetSlot(1, 0)), "");
    Jam::JamIt(Slot::GetSlot(0, 0), "Jam A");
    // The handle is kept to tell two cases apart: after the same jam it must still equal the
    // slot's jam, after another kind it must read empty.
    engine::Handle<Jam> first = Slot::GetSlot(0, 0)->jam;
    Jam::JamIt(Slot::GetSlot(0, 0), "Jam A");
    EXPECT_EQ(Slot::GetSlot(0, 0)->jam, first) << "the same jam changes nothing";
    Jam::JamIt(Slot::GetSlot(0, 0), "Jam B");
    Step();
    EXPECT_EQ(Jam::GetType(Slot::GetSlot(0, 0)), "Jam B");
    EXPECT_FALSE(first) << "the other kind is replaced";
}

TEST_F(BoardFixture, RemoveFieldTakesTheWholeBoardDown) {
    Build(R"({"rows": ["...", "..."], "legend": {".": {"chip": "SimpleChip"}}})", false);
    // A handle does not keep the chip alive, so it can show after the removal that the chip went
    // with the board.
    engine::Handle<Chip> chip(ChipAt(0, 0));
    ASSERT_TRUE(chip);
    builder().RemoveField();
    Step();
    EXPECT_FALSE(chip);
    EXPECT_FALSE(Slot::folder);
    EXPECT_EQ(Slot::GetSlot(0, 0), nullptr) << "the registry's handles read empty";
}

TEST_F(BoardFixture, FactoriesAndPowerups) {
    Build(R"({"rows": ["..."], "legend": {".": {"chip": "SimpleChip"}}})", false);
    Slot* s = Slot::GetSlot(1, 0);
    engine::Handle<Chip> old(s->chip());
    const int oldId = old->id;
    // The slot is occupied, so the stone takes over the position of the old chip and the {5, 5, 0}
    // passed in has no effect on it.
    Chip* stone = builder().GetNewStone(s->coord, {5, 5, 0});
    EXPECT_EQ(s->chip(), stone);
    EXPECT_EQ(stone->gameObject().position(), old->gameObject().position())
        << "a new chip takes the place of the chip it replaces";
    EXPECT_FALSE(old->slot) << "the old chip loses its slot and is not destroyed";
    EXPECT_TRUE(old);

    // ChipKind::None makes nothing. The call returns null before it disturbs the slot, so the
    // stone stays in place.
    EXPECT_EQ(builder().GetNewBomb(s->coord, ChipKind::None, {}, 0), nullptr);
    EXPECT_EQ(s->chip(), stone);

    Chip* red = builder().GetNewSimpleChip({0, 0}, {}, 0);
    EXPECT_EQ(red->gameObject().name, "Chip_Red");
    // Id 0 is Red, the first colour. Id 9 is past the end and is brought down to the last one,
    // Orange.
    Chip* orange = builder().GetNewSimpleChip({2, 0}, {}, 9);
    EXPECT_EQ(orange->gameObject().name, "Chip_Orange") << "colour ids are clamped";
    (void)oldId;
}

TEST_F(BoardFixture, GetChipShadowWalksUpTheFeedingChain) {
    Build(R"({"rows": ["a", ".", ".", "."], "legend": {"a": {"chip": "SimpleChip"}}})", false);
    EXPECT_TRUE(Slot::GetSlot(0, 0)->GetChipShadow()) << "a chip three cells up will fall here";
    EXPECT_TRUE(Slot::GetSlot(0, 2)->GetChipShadow());
    // The top cell holds the chip itself, but a slot's own chip does not count: the walk starts
    // with the cell that feeds it.
    EXPECT_FALSE(Slot::GetSlot(0, 3)->GetChipShadow()) << "nothing feeds the top cell";
    // Once the chip has left its slot, the walk from (0, 0) finds no chip in any of the cells
    // above.
    Slot::GetSlot(0, 3)->chip()->ParentRemove();
    EXPECT_FALSE(Slot::GetSlot(0, 0)->GetChipShadow());
}

}  // namespace

namespace {

TEST_F(BoardFixture, EveryShippedSampleLevelBuilds) {
    ASSERT_GE(content::LoadLevels(), 12);
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        auto level = Level::Full(n);
        ASSERT_TRUE(level);
        Build(level, false);
        // The slots in the scene must match the cells of the field one for one, so no cell is
        // dropped or built twice.
        EXPECT_EQ(Slot::all->Count(), static_cast<int>(builder().field->slots.size()));
        int chips = 0;
        for (Slot* s : Slot::all->Values()) chips += s->chip() ? 1 : 0;
        EXPECT_GT(chips, 20);
        EXPECT_FALSE(runtime->FindObjectsOfType<SlotGenerator>().empty());
        // Every teleport of the data leads to a cell.
        int teleports = 0;
        for (const auto& [c, s] : builder().field->slots) teleports += !(s.teleport == int2::Null);
        Step();
        // A teleport to a missing cell removes its own component, so the two counts agree only if
        // every target exists.
        EXPECT_EQ(static_cast<int>(runtime->FindObjectsOfType<SlotTeleport>().size()), teleports);
    }
}

}  // namespace
