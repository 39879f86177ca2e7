// The real game as a window draws it with the software renderer: only what changed
// each frame, and the picture is the same as drawn whole.
#include <gtest/gtest.h>

#include "board/Chip.h"
#include "board/GameData.h"
#include "board/Slot.h"
#include "engine/DrawList.h"
#include "engine/Runtime.h"
#include "engine/platform/SdlBackend.h"
#include "engine/platform/SdlFonts.h"
#include "session/SessionAssistant.h"
#include "sim/HeadlessGame.h"

using namespace engine;

namespace {

TEST(WindowFrames, ALevelInPlayDrawnByItsChangesLooksAsDrawnWhole) {
    GameData::SetDirectory(MATCH3_SOURCE_DIR "/data/");
    InstallTtfFonts();
    sim::GameStartError error;
    auto game = sim::HeadlessGame::Start({1, "", 4}, &error);
    ASSERT_TRUE(game) << error.message;
    OffscreenRenderer partial(540, 960), whole(540, 960);
    ASSERT_TRUE(partial.ok() && whole.ok());
    DrawList list;
    int changedFrames = 0, restingFrames = 0;
    // The level's start, then a swap and its cascade, the HUD counting along.
    bool swapped = false;
    for (int frame = 0; frame < 420; ++frame) {
        if (!swapped && game->calm() && frame > 60) {
            const auto moves = game->Moves();
            ASSERT_FALSE(moves.empty());
            swapped = game->RequestSwap(moves.front().cells);
        }
        game->Step();
        BuildDrawList(game->runtime(), partial.size(), list);
        const DrawChange change = partial.DrawChanges(list);
        (change.any ? changedFrames : restingFrames)++;
        if (frame % 15 != 0 && frame != 419) continue;
        whole.Draw(list);
        const Image a = partial.ReadPixels(), b = whole.ReadPixels();
        ASSERT_EQ(a.rgba.size(), b.rgba.size());
        size_t differing = 0;
        for (size_t i = 0; i < a.rgba.size(); ++i) differing += a.rgba[i] != b.rgba[i];
        ASSERT_EQ(differing, 0u) << "frame " << frame;
    }
    EXPECT_TRUE(swapped);
    // Chips moved on many frames, and the board rested on many others.
    EXPECT_GT(changedFrames, 30);
    EXPECT_GT(restingFrames, 30);
}

}  // namespace
