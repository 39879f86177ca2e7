#pragma once
// A level any player wins with the one swap the real-game scripts make (drag 1,1:1,2):
// fixed colours below a row of generators, one move, and every star at 10 points.
namespace game_test {

inline constexpr const char* kOneSwapLevel = R"({
  "limit": 1, "colorCount": 4, "firstStarScore": 10, "secondStarScore": 10, "thirdStarScore": 10,
  "rows": ["ggggg", "abacd", "babdc", "abacd"],
  "legend": {"g": {"chip": "SimpleChip", "generator": true},
             "a": {"chip": "SimpleChip", "color_id": 1}, "b": {"chip": "SimpleChip", "color_id": 2},
             "c": {"chip": "SimpleChip", "color_id": 3}, "d": {"chip": "SimpleChip", "color_id": 4}}
})";

}  // namespace game_test
