/*
 * Checks which cells the colour bombs and the rainbow heart clear, alone and in merges, on small
 * boards with painted colours. A test builds a still board, paints it, sets off a chip with
 * DestroyChip or with the entry point of a merge, lets the board run out and compares the lost
 * cells with those worked out from the painting. In a merge the order matters: the partner is
 * hidden first, then the target gets the message with the partner as its argument. The static
 * lists Chip::busyList and Chip::gravityBlockers are shared by the chips, so several tests end by
 * checking that they are empty again.
 */
#include "specials/ColorBomb.h"
#include "specials/Lightning.h"
#include "tests/specials/SpecialsFixture.h"

namespace specialstest {
namespace {

struct ColorFamilyTest : SpecialsFixture {
    int bolts = 0;
    // Adds to `bolts` without resetting it, so a test calls it once, at a moment when the bolts
    // are out. A bolt that is already on its way out is not counted.
    void CountBolts() {
        for (Lightning* l : runtime->FindObjectsOfType<Lightning>())
            if (!l->destroing) ++bolts;
    }
    // Calls the method named `entry` on the target, the way a merge reaches it. The std::any holds
    // exactly a Chip*, and a cast to any other type would not find the partner in it.
    static void Mix(Chip* target, const char* entry, Chip* partner) {
        target->gameObject().SendMessage(entry, std::any(partner));
    }
};

const char* kFourByFour = R"({
  "rows": ["....", "....", "....", "...."],
  "legend": {".": {"chip": "SimpleChip"}, "C": {"chip": "ColorBomb"},
             "U": {"chip": "UltraColorBomb"}, "R": {"chip": "RainbowHeart"},
             "H": {"chip": "HLineBomb"}}
})";

TEST_F(ColorFamilyTest, ColorBombStrikesEveryChipOfItsColourWithABoltEach) {
    BuildStill(R"({
      "rows": ["C...", "....", "...."],
      "legend": {".": {"chip": "SimpleChip"}, "C": {"chip": "ColorBomb"}}
    })");
    // A digit is the colour of the chip in that place, top row first. The bomb at (0,2) gets 0 and
    // the other zeros are at (2,2), (2,1) and (3,0): three bolts and, with the bomb, four lost
    // cells.
    Paint({"0102", "1201", "2210"});
    Remember();
    ChipAt(0, 2)->DestroyChip();
    // Bolts do not last, so they are counted while the strike is under way, before RunOut lets the
    // board finish.
    Step(15);
    CountBolts();
    RunOut();
    EXPECT_EQ(bolts, 3);
    EXPECT_EQ(Lost(), (Cells{{0, 2}, {2, 2}, {2, 1}, {3, 0}}));
}

TEST_F(ColorFamilyTest, ColorBombWithNoChipOfItsColourDestroysOnlyItself) {
    BuildStill(R"({
      "rows": ["C..", "..."],
      "legend": {".": {"chip": "SimpleChip"}, "C": {"chip": "ColorBomb"}}
    })");
    // The bomb at (0,1) has the only 0 on the board, so there is nothing for it to strike.
    Paint({"011", "121"});
    ChipAt(0, 1)->DestroyChip();
    RunOut();
    EXPECT_EQ(Lost(), (Cells{{0, 1}}));
    // The bomb must let go of gravity even when it strikes nothing; an entry left in this list
    // would go on holding the board's chips up.
    EXPECT_TRUE(Chip::gravityBlockers->empty());
}

TEST_F(ColorFamilyTest, TwoUltraColorBombsClearTheBoardButThemselves) {
    BuildStill(R"({
      "rows": ["UU..", "....", "...."],
      "legend": {".": {"chip": "SimpleChip"}, "U": {"chip": "UltraColorBomb"}}
    })");
    Chip* target = ChipAt(1, 2);
    Chip* partner = ChipAt(0, 2);
    // As a merge does: the partner is absorbed, the target runs the entry point.
    partner->HideChip(false);
    Mix(target, "UltraColorMix", partner);
    Step(40);
    CountBolts();
    RunOut();
    // Twelve cells less the two bombs make ten bolts. All twelve cells are lost all the same,
    // since the bombs go without a bolt of their own.
    EXPECT_EQ(bolts, 10);
    Cells all = Rect(0, 0, 3, 2);
    EXPECT_EQ(Lost(), all);
    for (const auto& [cell, chip] : before) EXPECT_FALSE(chip) << cell.first << "," << cell.second;
}

TEST_F(ColorFamilyTest, UltraColorWithARowBombTurnsEveryChipOfItsColourIntoRowBombs) {
    BuildStill(kFourByFour);
    // The twos that count are at (3,3), (1,2), (0,1), (1,1), (2,0) and (3,0). There is at least
    // one in each of the four rows, so the row bombs made from them sweep the whole board.
    Paint({"0102", "1230", "2210", "3022"});
    Chip* ultra = builder().AddPowerup({0, 0}, ChipKind::UltraColorBomb);
    Chip* row = builder().AddPowerup({1, 0}, ChipKind::HLineBomb);
    Step();
    NextEvent();
    ASSERT_TRUE(ultra && row);
    // The bomb was added after the painting, so it gets its colour by hand: the colour of the
    // partner is the one the ultra bomb looks for.
    row->id = 2;
    Remember();
    // Row bombs vanish as they go off, so no single step is sure to show them all. The largest
    // number seen standing at once over thirty steps is kept.
    int converted = 0;
    row->HideChip(false);
    Mix(ultra, "UltraColorMix", row);
    for (int i = 0; i < 30; ++i) {
        Step();
        int rows = 0;
        for (const auto& e : Slot::all)
            if (e.second && e.second->chip() && e.second->chip()->chipType == ChipKind::HLineBomb)
                ++rows;
        converted = std::max(converted, rows);
    }
    RunOut();
    // Six chips of colour 2 besides the absorbed one; they all became row bombs, and
    // their sweeps cleared the rows they stood in.
    EXPECT_EQ(converted, 6);
    // Column 3 serves as a sample with one cell in each row: an empty cell there shows that the
    // sweep of that row came through.
    for (int y : {0, 1, 2, 3}) EXPECT_EQ(ChipAt(3, y), nullptr) << y;
}

TEST_F(ColorFamilyTest, HitUltraColorBombStrikesTheColourOfARandomOrdinaryChip) {
    BuildStill(R"({
      "rows": ["U..", "..."],
      "legend": {".": {"chip": "SimpleChip"}, "U": {"chip": "UltraColorBomb"}}
    })");
    // All the ordinary chips have colour 3, so whichever of them is drawn the struck colour is the
    // same, and the result does not depend on chance: all six cells are lost.
    Paint({"-33", "333"});
    Chip* ultra = ChipAt(0, 1);
    ultra->DestroyChip();
    RunOut();
    EXPECT_EQ(Lost(), Rect(0, 0, 2, 1));
}

TEST_F(ColorFamilyTest, UltraColorBombWithoutOrdinaryChipsVanishesWithoutEffect) {
    BuildStill(R"({
      "rows": ["UH"],
      "legend": {"U": {"chip": "UltraColorBomb"}, "H": {"chip": "HLineBomb"}}
    })");
    ChipAt(0, 0)->DestroyChip();
    RunOut();
    // The row bomb beside it is a special chip, so it is neither drawn for its colour nor struck,
    // and it stays where it is.
    EXPECT_EQ(Lost(), (Cells{{0, 0}}));
}

TEST_F(ColorFamilyTest, ColorMixPlantsThePartnersKindOnOneChipOfEachColour) {
    BuildStill(R"({
      "rows": ["C.....", "......", "......"],
      "legend": {".": {"chip": "SimpleChip"}, "C": {"chip": "ColorBomb"}}
    })");
    // Each of the two lower rows holds the colours 0 to 5 once. So there is a chip of each colour
    // to plant on, although the bomb and its partner take up two cells of the top row.
    Paint({"-01234", "012345", "543210"});
    Chip* bomb = ChipAt(0, 2);
    Chip* partner = builder().AddPowerup({5, 2}, ChipKind::UltraColorBomb);
    Step();
    NextEvent();
    partner->HideChip(false);
    Mix(bomb, "ColorMix", partner);
    RunOut();
    // Six ultra colour bombs, one per colour, left standing.
    int ultras = 0;
    std::set<int> colours;
    for (const auto& e : Slot::all)
        if (Chip* c = e.second ? e.second->chip() : nullptr;
            c && c->chipType == ChipKind::UltraColorBomb) {
            ++ultras;
            colours.insert(c->id);
        }
    EXPECT_EQ(ultras, 6);
    EXPECT_EQ(ChipAt(0, 2), nullptr);
    EXPECT_TRUE(Chip::gravityBlockers->empty());
}

TEST_F(ColorFamilyTest, ColorMixWithAnAreaBombSetsOffOnePerColour) {
    BuildStill(R"({
      "rows": ["C.......", "........", "........", "........"],
      "legend": {".": {"chip": "SimpleChip"}, "C": {"chip": "ColorBomb"}}
    })");
    // Each colour fills a row of its own, so the four area bombs go off in four different rows,
    // whichever chip of a colour is drawn.
    Paint({"-0000000", "11111111", "22222222", "33333333"});
    Chip* partner = builder().AddPowerup({7, 3}, ChipKind::SimpleBomb);
    Step();
    NextEvent();
    Remember();
    partner->HideChip(false);
    Mix(ChipAt(0, 3), "ColorMix", partner);
    RunOut();
    // Four colours on the board: four area bombs of 3x3 each went off.
    EXPECT_GE(Lost().size(), 4u * 4u);
    EXPECT_TRUE(Chip::busyList->empty());
}

TEST_F(ColorFamilyTest, RainbowBranchesNeverShareAChip) {
    BuildStill(R"({
      "rows": [".......", ".......", ".......", "...R...", ".......", ".......", "......."],
      "legend": {".": {"chip": "SimpleChip"}, "R": {"chip": "RainbowHeart"}}
    })");
    Chip* heartChip = ChipAt(3, 3);
    auto* heart = heartChip->gameObject().GetComponent<RainbowHeart>();
    heartChip->DestroyChip();
    // The list is copied anew after each step, because the heart may be gone after the next one.
    // The checks below work on the last copy.
    std::vector<engine::Handle<Chip>> claimed;
    for (int i = 0; i < 120 && heart; ++i) {
        Step();
        if (heart && engine::Handle<RainbowHeart>(heart)) claimed = heart->chips;
        if (heart->branchCount == -1) break;
    }
    std::set<const void*> unique;
    for (const auto& h : claimed) unique.insert(h.get());
    // The set drops repeats, so equal sizes mean that no chip was claimed twice.
    EXPECT_EQ(unique.size(), claimed.size());
    // Six branches of up to ten hops each, plus the heart itself.
    EXPECT_GT(claimed.size(), 6u);
    EXPECT_LE(claimed.size(), 61u);
    RunOut();
    // As many cells are lost as chips were claimed, the heart's own among them: no claimed chip is
    // left standing and no chip beyond them is taken.
    EXPECT_EQ(Lost().size(), claimed.size());
}

TEST_F(ColorFamilyTest, HeartWalledInSendsBranchesThatFailAndThenDisappears) {
    BuildStill(R"({
      "rows": ["R  .", "  ..", "...."],
      "legend": {".": {"chip": "SimpleChip"}, "R": {"chip": "RainbowHeart"}}
    })");
    // The blanks in the layout leave nothing at (1,2), (0,1) and (1,1), the places around the
    // heart. A branch has no first hop to make, although ordinary chips stand further off.
    ChipAt(0, 2)->DestroyChip();
    RunOut();
    EXPECT_EQ(Lost(), (Cells{{0, 2}}));
    EXPECT_TRUE(Chip::busyList->empty());
    EXPECT_TRUE(Chip::gravityBlockers->empty());
}

TEST_F(ColorFamilyTest, HeartsMixStrikesEverySecondChipOfThePartnersColour) {
    BuildStill(R"({
      "rows": ["R.....", "......"],
      "legend": {".": {"chip": "SimpleChip"}, "R": {"chip": "RainbowHeart"}}
    })");
    Paint({"-00101", "010111"});
    Remember();
    Chip* heart = ChipAt(0, 1);
    Chip* red = ChipAt(1, 1);
    red->HideChip(false);
    Mix(heart, "RainbowMix", red);
    RunOut();
    // The other red chips in registry order (built top row first, left to right) are
    // (2,1) (4,1) (0,0) (2,0); the 2nd and the 4th are struck.
    Cells lost = Lost();
    EXPECT_TRUE(lost.count({0, 1}));
    // The cells of the two merged chips are taken out of the set, so that what remains is what the
    // heart struck.
    lost.erase({0, 1});
    lost.erase({1, 1});
    EXPECT_EQ(lost, (Cells{{4, 1}, {2, 0}}));
    EXPECT_EQ(ChipAt(0, 1), nullptr);
}

TEST_F(ColorFamilyTest, PotentialsFollowTheBoardSize) {
    BuildStill(R"({
      "colorCount": 4,
      "rows": ["CUR..", "....."],
      "legend": {".": {"chip": "SimpleChip"}, "C": {"chip": "ColorBomb"},
                 "U": {"chip": "UltraColorBomb"}, "R": {"chip": "RainbowHeart"}}
    })");
    // Ten slots, four colours: 10 / 4 = 2.5 rounds to the even 2; integer 2; 10 / 2 + 1.
    EXPECT_EQ(ChipAt(0, 1)->logic->GetPotencial(), 2);
    EXPECT_EQ(ChipAt(1, 1)->logic->GetPotencial(), 2);
    EXPECT_EQ(ChipAt(2, 1)->logic->GetPotencial(), 6);
}

}  // namespace
}  // namespace specialstest

namespace specialstest {
namespace {

// `target` is the chip that stays and receives the message, `entry` the name of the method it
// runs, and `partner` the chip that is absorbed.
struct UncolouredPartnerCase {
    ChipKind target;
    const char* entry;
    ChipKind partner;
};

class UncolouredPartner : public ColorFamilyTest,
                          public ::testing::WithParamInterface<UncolouredPartnerCase> {};

// The heart's colour is universal: merged with it, the colour family strikes the colour
// of a random ordinary chip instead of no chip at all.
TEST_P(UncolouredPartner, StrikesTheColourOfARandomOrdinaryChip) {
    BuildStill(R"({
      "rows": ["......", "......", "......"],
      "legend": {".": {"chip": "SimpleChip"}}
    })");
    // The two colours alternate, nine chips each. The two added chips replace one of each colour,
    // so eight of either colour are left and the random choice between them does not change the
    // count.
    Paint({"010101", "101010", "010101"});
    Chip* target = builder().AddPowerup({0, 2}, GetParam().target);
    Chip* partner = builder().AddPowerup({1, 2}, GetParam().partner);
    ASSERT_TRUE(target && partner);
    Step();
    NextEvent();
    Remember();
    partner->HideChip(false);
    Mix(target, GetParam().entry, partner);
    RunOut(2400);
    Cells lost = Lost();
    lost.erase({0, 2});
    lost.erase({1, 2});
    // An ultra bomb strikes all eight chips of the drawn colour, a heart every second one, which
    // makes four. Four is therefore the lower limit for both cases.
    EXPECT_GE(lost.size(), 4u);
    EXPECT_TRUE(Chip::busyList->empty());
    EXPECT_TRUE(Chip::gravityBlockers->empty());
}

INSTANTIATE_TEST_SUITE_P(
    Mixes, UncolouredPartner,
    ::testing::Values(
        UncolouredPartnerCase{ChipKind::UltraColorBomb, "UltraColorMix", ChipKind::RainbowHeart},
        UncolouredPartnerCase{ChipKind::RainbowHeart, "RainbowMix", ChipKind::RainbowHeart}),
    [](const auto& info) {
        // Both kinds go into the name, since gtest needs a different name for each case and the
        // partner alone is the same in both.
        return ChipKindName(info.param.target) + "With" + ChipKindName(info.param.partner);
    });

}  // namespace
}  // namespace specialstest
