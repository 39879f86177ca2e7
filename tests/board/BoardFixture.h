#pragma once
// A headless game world with the board's objects, for building small level literals
// and stepping frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/Blockers.h"
#include "board/Chip.h"
#include "board/ChipKinds.h"
#include "board/FieldAssistant.h"
#include "board/Level.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "content/BoardTemplates.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "session/SessionAssistant.h"
#include "tests/support/GameDataCheck.h"

namespace boardtest {

constexpr float kFrame = 1.0f / 60.0f;

inline std::vector<std::string> ChipKindNames() {
    std::vector<std::string> names;
    if (SessionAssistant::main)
        for (const auto& row : SessionAssistant::main->chipInfos) names.push_back(row.name);
    return names;
}

struct BoardFixture : ::testing::Test {
    std::unique_ptr<engine::Runtime> runtime;

    explicit BoardFixture(uint64_t seed = 7) { NewGame(seed); }

    // A fresh game in place of this one: nothing of the old board is left.
    void NewGame(uint64_t seed = 7) {
        runtime.reset();
        runtime = std::make_unique<engine::Runtime>(nullptr, seed);
        GameData::ClearFaults();
        content::CreateBoardObjects(*runtime);
        testsupport::RequireGameData();
    }

    SessionAssistant& session() { return *SessionAssistant::main; }
    FieldAssistant& builder() { return *FieldAssistant::main; }

    std::shared_ptr<LevelProfile> Parse(const std::string& json) {
        std::string error;
        auto p = LevelFiles::Parse(json, "literal", ChipKindNames(), &error);
        EXPECT_TRUE(p) << error;
        return p;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime->Step(kFrame);
    }

    // Builds the level the way a level start does and steps until the board stands.
    // With `play` false the session does not play, so nothing falls.
    void Build(const std::shared_ptr<LevelProfile>& level, bool play = true) {
        ASSERT_TRUE(level);
        // Leaving the last level stops its routines, as quitting does.
        session().StopAllRoutines();
        LevelProfile::main = level;
        builder().StartLevel();
        for (int i = 0; i < 2000 && !session().isPlaying; ++i) Step();
        ASSERT_TRUE(session().isPlaying) << "the board was never handed to the session";
        // The board is watched alone: no goal, limit, matches, hints or shuffles.
        session().StopAllRoutines();
        if (!play) session().isPlaying = false;
    }
    void Build(const std::string& json, bool play = true) { Build(Parse(json), play); }

    Chip* ChipAt(int x, int y) {
        Slot* s = Slot::GetSlot(x, y);
        return s ? s->chip() : nullptr;
    }

    // Steps until no chip moves (at most `limit` frames); returns the frames stepped.
    int Settle(int limit = 600) {
        int i = 0;
        for (; i < limit; ++i) {
            Step();
            if (Chip::busyList->empty() && i > 2) break;
        }
        return i;
    }
};

}  // namespace boardtest
