#include "specials/SimpleBomb.h"
#include "tests/specials/SpecialsFixture.h"

namespace specialstest {
namespace {

const char* kFiveByFive = R"({
  "rows": [".....", ".....", "..B..", ".....", "....."],
  "legend": {".": {"chip": "SimpleChip"}, "B": {"chip": "SimpleBomb"}}
})";

struct SimpleBombTest : SpecialsFixture {};

TEST_F(SimpleBombTest, BlastsItsEightNeighboursAndNothingElse) {
    BuildStill(kFiveByFive);
    Chip* bomb = ChipAt(2, 2);
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->chipType, "SimpleBomb");
    bomb->DestroyChip();
    RunOut();
    EXPECT_EQ(Lost(), Rect(1, 1, 3, 3));
    EXPECT_EQ(ChipAt(2, 2), nullptr);
}

}  // namespace
}  // namespace specialstest
