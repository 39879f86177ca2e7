// Whole headless games for the frame benchmarks, and the one way they keep a board busy.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "board/Chip.h"
#include "board/GameData.h"
#include "board/Slot.h"
#include "engine/Log.h"
#include "session/SessionAssistant.h"
#include "sim/HeadlessGame.h"

namespace bench {

// Starts the game quietly from the source tree's data; a game that cannot start marks
// the benchmark skipped and gives nothing.
inline std::unique_ptr<sim::HeadlessGame> StartGame(benchmark::State& state,
                                                    const sim::GameSetup& setup) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    GameData::SetDirectory(MATCH3_SOURCE_DIR "/data/");
    sim::GameStartError error;
    auto game = sim::HeadlessGame::Start(setup, &error);
    if (!game) state.SkipWithError(error.message.c_str());
    return game;
}

// The chips of the three bottom rows go, so chips fall, land, match and are made again.
inline void ClearBottomRows() {
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 9; ++x)
            if (Slot* slot = Slot::GetSlot(x, y))
                if (Chip* c = slot->chip()) c->DestroyChip();
}

// Clears the bottom rows whenever the board rests.
inline void KeepBusy() {
    const SessionAssistant* s = SessionAssistant::main.get();
    if (s && s->CanIWait()) ClearBottomRows();
}

}  // namespace bench
