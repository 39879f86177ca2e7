/*
 * Breaks a running game on purpose through its global slots and session, then checks that the
 * invariant checker reports the damage in words, or stays silent when nothing is wrong. An empty
 * string from the checker means that every rule held. Each test starts from a calm board that has
 * already passed one check, so a later message comes from what the test changed or stepped
 * through.
 */
#include <gtest/gtest.h>

#include "board/Chip.h"
#include "board/Slot.h"
#include "session/SessionAssistant.h"
#include "sim/HeadlessGame.h"
#include "sim/Invariants.h"
#include "tests/sim/SimFixture.h"

namespace {

// A calm board, its checker, and a frame clock for the checks.
struct InvariantsTest : ::testing::Test {
    std::unique_ptr<sim::HeadlessGame> game;
    // Remembers what it saw between calls, such as the score, so one test must use the same
    // checker throughout.
    sim::InvariantChecker checker;

    void SetUp() override {
        const std::string level = simtest::WriteTemp("board.json", R"({
          "limit": 5, "colorCount": 4,
          "rows": ["GGGG", "....", "....", "...."],
          "legend": {"G": {"generator": true, "chip": "SimpleChip"}, ".": {"chip": "SimpleChip"}}
        })");
        GameData::SetDirectory(MATCH3_SOURCE_DIR "/data/");
        sim::GameStartError error;
        game = sim::HeadlessGame::Start({0, level, 2}, &error);
        ASSERT_TRUE(game) << error.message;
        ASSERT_EQ(game->RunUntilCalm(), sim::WaitResult::Calm);
        ASSERT_EQ(Check(), "");
    }
    std::string Check() { return checker.Check(game->gameTime()); }
};

TEST_F(InvariantsTest, AChipThatDoesNotPointBackToItsSlot) {
    // The slot still holds the chip, but the chip now names its neighbour, so the link holds in
    // one direction only.
    Slot::GetSlot(0, 0)->chip()->slot = Slot::GetSlot(1, 0);
    EXPECT_NE(Check().find("the chip of slot 0,0 does not point back to it"), std::string::npos);
}

TEST_F(InvariantsTest, TheScoreGoingDown) {
    SessionAssistant::main->score += 30;
    // This check makes the raised score the new mark. The score then drops from 30 to 20 above its
    // start, which is still a fall from the last check.
    EXPECT_EQ(Check(), "");
    SessionAssistant::main->score -= 10;
    EXPECT_NE(Check().find("the score went down"), std::string::npos);
}

TEST_F(InvariantsTest, ABusyChipTheAntifreezeDoesNotClear) {
    // With the session's routines stopped nothing clears a stuck chip.
    SessionAssistant::main->StopAllRoutines();
    Slot::GetSlot(2, 1)->chip()->SetBusy(true);
    std::string broken;
    for (int f = 0; f < 600 && broken.empty(); ++f) {
        game->Step();
        broken = Check();
    }
    EXPECT_NE(broken.find("busy for"), std::string::npos) << broken;
    EXPECT_GT(game->gameTime(), sim::InvariantChecker::kAntifreezeSeconds);
}

TEST_F(InvariantsTest, TheAntifreezeClearingAStuckChipBreaksNothing) {
    Slot::GetSlot(2, 1)->chip()->SetBusy(true);
    // The same stuck chip as above, but with the session's routines still running; all 600 frames
    // must pass.
    for (int f = 0; f < 600; ++f) {
        game->Step();
        ASSERT_EQ(Check(), "") << "frame " << f;
    }
}

}  // namespace
