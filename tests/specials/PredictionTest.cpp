/*
 * Reads the prediction of which chips a bomb would take with it, without setting a bomb off. One
 * board holds nothing but bombs, so a prediction chains through all of it; its lists then serve to
 * test Chip::InDangered against built, hand-made and edited lists. The parameterised suite
 * compares GetPotencial values and expects a ladybird's search to settle on the bomb.
 */
#include <set>

#include "specials/Ladybird.h"
#include "tests/specials/SpecialsFixture.h"

namespace specialstest {
namespace {

struct PredictionTest : SpecialsFixture {};

const char* kBombs = R"({
  "rows": ["SXHVCS", "XHVCSX", "HVCSXH", "VCSXHV", "CSXHVC", "SXHVCS"],
  "legend": {"S": {"chip": "SimpleBomb"}, "X": {"chip": "CrossBomb"}, "H": {"chip": "HLineBomb"},
             "V": {"chip": "VLineBomb"}, "C": {"chip": "ColorBomb"}}
})";

TEST_F(PredictionTest, BoardOfBombsListsEveryChipOnce) {
    BuildStill(kBombs);
    std::vector<Chip*> stack;
    std::vector<Chip*>& out = ChipAt(1, 5)->GetDangeredChips(stack);
    EXPECT_EQ(&out, &stack);
    const std::set<Chip*> unique(stack.begin(), stack.end());
    EXPECT_EQ(unique.size(), stack.size());
    // The 6 by 6 board gives 36 chips, the starting bomb among them.
    EXPECT_EQ(stack.size(), 36u);
    EXPECT_EQ(stack.front(), ChipAt(1, 5));
}

TEST_F(PredictionTest, MembershipOfOtherListsStaysExact) {
    BuildStill(kBombs);
    Chip* a = ChipAt(0, 0);
    Chip* b = ChipAt(5, 5);
    std::vector<Chip*> first;
    ChipAt(1, 5)->GetDangeredChips(first);
    // A second prediction marks the chips again, at other places in its list.
    std::vector<Chip*> second;
    // Starting from another bomb gives another order, without which the checks below would say
    // nothing about changed places.
    ChipAt(4, 1)->GetDangeredChips(second);
    ASSERT_NE(first, second);
    for (Chip* c : first) EXPECT_TRUE(Chip::InDangered(first, c));
    for (Chip* c : second) EXPECT_TRUE(Chip::InDangered(second, c));
    // Lists no prediction built, and lists changed afterwards.
    const std::vector<Chip*> loose = {b, a};
    EXPECT_TRUE(Chip::InDangered(loose, a));
    EXPECT_FALSE(Chip::InDangered({b}, a));
    // Erasing also moves the chips behind `a` forward, so places noted by the prediction no longer
    // fit.
    first.erase(std::find(first.begin(), first.end(), a));
    EXPECT_FALSE(Chip::InDangered(first, a));
}

// Bombs that reach the whole board are worth the most, so a ladybird goes for them.
class LadybirdPrefers : public PredictionTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LadybirdPrefers, TheBombThatReachesTheWholeBoard) {
    // The literal breaks off inside an open quote, so the parameter becomes the chip name of "B".
    BuildStill(std::string(R"({
      "rows": ["L...", "..B.", "...."],
      "legend": {".": {"chip": "SimpleChip"}, "L": {"chip": "Ladybird"}, "B": {"chip": ")") +
               GetParam() + R"("}}
    })");
    Ladybird* bird = ChipAt(0, 2)->gameObject().GetComponent<Ladybird>();
    ASSERT_NE(bird, nullptr);
    EXPECT_GT(ChipAt(2, 1)->GetPotencial(), ChipAt(3, 0)->GetPotencial());
    for (int i = 0; i < 5; ++i) {
        Slot* t = bird->FindTarget();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->coord, int2(2, 1));
        // The list is static, so entries left in it would carry into the next search.
        Ladybird::targetStack->clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, LadybirdPrefers, ::testing::Values("UltraColorBomb", "BigBomb"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace specialstest
