// A level built from JSON text in a fresh runtime and run until the session has the
// board, shared by the benchmarks that measure work on a settled board.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/Chip.h"
#include "board/FieldAssistant.h"
#include "board/Level.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "content/BoardTemplates.h"
#include "engine/Runtime.h"
#include "session/SessionAssistant.h"

namespace bench {

struct BenchBoard {
    std::unique_ptr<engine::Runtime> runtime;

    BenchBoard(const std::string& json, uint64_t seed) {
        runtime = std::make_unique<engine::Runtime>(nullptr, seed);
        content::CreateBoardObjects(*runtime);
        std::vector<std::string> kinds;
        for (const auto& row : SessionAssistant::main->chipInfos) kinds.push_back(row.name);
        std::string error;
        LevelProfile::main = LevelFiles::Parse(json, "bench", kinds, &error);
        FieldAssistant::main->StartLevel();
        for (int i = 0; i < 3000 && !SessionAssistant::main->isPlaying; ++i)
            runtime->Step(1.0f / 60);
    }
    BenchBoard(const BenchBoard&) = delete;
    BenchBoard& operator=(const BenchBoard&) = delete;
};

// Appends one quoted row to a JSON row list.
inline void AddRow(std::string& rows, const std::string& row) {
    rows += (rows.empty() ? "\"" : ", \"") + row + "\"";
}

}  // namespace bench
