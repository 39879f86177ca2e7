// The story map as a new player first opens it, in windows of every shape: the level
// the player is on must be on the screen and answer a tap.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/GameScript.h"

namespace {

struct WindowCase {
    const char* size;
    int width, height;
};

class MapFraming : public ::testing::TestWithParam<WindowCase> {};

TEST_P(MapFraming, AFreshProfilesMapShowsLevelOneInsideTheWindow) {
    const WindowCase& c = GetParam();
    game_test::GameScript game;
    const game_test::ScriptOutcome run = game.Play(R"(
        until-page MainMenu
        tap Story
        wait 0.5
        tap Avatar_2
        until-page SpinWheel
        tap SpinWheel/Close
        until-page LevelList
        wait 1
        dump map.json
        tap LevelButton_1
        until-page LevelSelectedPopup
    )",
                                                   {"--size", c.size});
    ASSERT_EQ(run.status, 0) << c.size << ": " << run.errors;
    const nlohmann::json dump = run.Dump("map.json");
    ASSERT_TRUE(dump["map"].is_object()) << c.size << ": the map is not shown";
    bool shown = false;
    for (const auto& button : dump["map"]["buttons"]) shown = shown || button["level"] == 1;
    EXPECT_TRUE(shown) << c.size
                       << ": level 1 is off the screen; on it: " << dump["map"]["buttons"].dump()
                       << ", camera " << dump["map"]["camera"];
    // A wide window shows a good stretch of the path too, not a strip of two levels.
    EXPECT_GE(dump["map"]["buttons"].size(), 5u)
        << c.size << ": on the screen: " << dump["map"]["buttons"].dump();
}

INSTANTIATE_TEST_SUITE_P(Windows, MapFraming,
                         ::testing::Values(WindowCase{"540x960", 540, 960},
                                           WindowCase{"1280x720", 1280, 720},
                                           WindowCase{"1920x1080", 1920, 1080}),
                         [](const auto& info) {
                             return "w" + std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
