#pragma once
// The fixed step the tests drive the game with, one frame at 60 frames a second. Test
// files name it with a using-declaration, which several files compiled as one may repeat.
namespace game_test {

inline constexpr float kFrame = 1.0f / 60;

}  // namespace game_test
