#pragma once
// A level any player wins with the one swap the real-game scripts make (drag 1,1:1,2):
// fixed colours below a row of generators, one move, and every star at 10 points.
#include <filesystem>
#include <fstream>
#include <string>

namespace game_test {

inline constexpr const char* kOneSwapLevel = R"({
  "limit": 1, "colorCount": 4, "firstStarScore": 10, "secondStarScore": 10, "thirdStarScore": 10,
  "rows": ["ggggg", "abacd", "babdc", "abacd"],
  "legend": {"g": {"chip": "SimpleChip", "generator": true},
             "a": {"chip": "SimpleChip", "color_id": 1}, "b": {"chip": "SimpleChip", "color_id": 2},
             "c": {"chip": "SimpleChip", "color_id": 3}, "d": {"chip": "SimpleChip", "color_id": 4}}
})";

// A data folder of the game's own tables and phrases whose levels 1 and 2 are both the
// one-swap level.
inline void WriteOneSwapData(const std::string& folder) {
    std::filesystem::create_directories(folder + "/levels");
    std::filesystem::copy(MATCH3_SOURCE_DIR "/data/tables", folder + "/tables");
    std::filesystem::copy(MATCH3_SOURCE_DIR "/data/languages", folder + "/languages");
    for (const char* name : {"001.json", "002.json"})
        std::ofstream(folder + "/levels/" + name) << kOneSwapLevel;
}

}  // namespace game_test
