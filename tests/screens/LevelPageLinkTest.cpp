#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "board/LevelProfile.h"
#include "screens/LevelPageLink.h"

namespace {

// The start card's goal of a colour level is the sum of its counts; a description built
// in code may hold any ints, and the sum must not wrap round.
TEST(LevelPageLink, AColourGoalSumsItsCountsWithoutWrapping) {
    const struct {
        std::array<int, 6> counts;
        int total;
    } cases[] = {{{20, 20, 0, 0, 0, 0}, 40},
                 {{INT_MAX, INT_MAX, 0, 0, 0, 0}, INT_MAX},
                 {{INT_MIN, INT_MIN, 0, 0, 0, 0}, INT_MIN}};
    for (const auto& c : cases) {
        LevelProfile level;
        level.target = FieldTarget::Color;
        level.countOfEachTargetCount = c.counts;
        const LevelPageState s = LevelPageLink::FromDescription(level);
        EXPECT_EQ(s.goalTotal, c.total);
        EXPECT_EQ(s.goalLeft, c.total);
    }
}

}  // namespace
