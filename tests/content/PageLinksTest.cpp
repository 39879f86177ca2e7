#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "board/LevelProfile.h"
#include "content/PageLinks.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "session/SessionAssistant.h"

namespace {

// A colour finished past its count must not make the goal look smaller than the
// colours still needed.
TEST(GoalLeft, ColourGoalCountsOnlyWhatIsStillNeeded) {
    engine::Runtime runtime(nullptr, 1);
    auto* session = runtime.CreateObject("Session")->AddComponent<SessionAssistant>();
    LevelProfile level;
    level.target = FieldTarget::Color;
    const struct {
        std::array<int, 6> left;
        int shown;
    } cases[] = {
        {{3, 0, 2}, 5}, {{-4, 6}, 6}, {{-1, -2}, 0}, {{}, 0}, {{INT_MAX, INT_MAX, 7}, INT_MAX}};
    for (const auto& c : cases) {
        session->countOfEachTargetCount = c.left;
        EXPECT_EQ(content::GoalLeft(level, *session), c.shown);
    }
}

}  // namespace
