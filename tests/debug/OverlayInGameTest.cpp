// The overlay in the real game: F12 during a level shows the session's lines over the
// board, a second F12 hides them, and --overlay shows them from the start.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/GameScript.h"

using game_test::GameScript;
using game_test::ScriptOutcome;
using json = nlohmann::json;

namespace {

// The overlay's text as the dump lists it, "" when it is not shown.
std::string OverlayText(const json& dump) {
    for (const json& t : dump["texts"])
        if (t["path"].get<std::string>().rfind("DebugOverlay/", 0) == 0)
            return t["text"].get<std::string>();
    return "";
}

TEST(OverlayInGame, F12ShowsTheSessionsLinesDuringALevelAndHidesThemAgain) {
    GameScript game;
    const ScriptOutcome run = game.Play(R"(
        until-page Field
        wait 1
        dump hidden.json
        key F12
        wait 0.5
        dump shown.json
        key F12
        wait 0.5
        dump again.json
    )",
                                        {"--level", "1"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(OverlayText(run.Dump("hidden.json")), "");
    const std::string shown = OverlayText(run.Dump("shown.json"));
    for (const char* line : {"Session\n", "   Status (Target): ", "   Status (Base): Began.",
                             "   Can I Wait: True", "Items\n", "Frame ", "Objects ", "Routines "})
        EXPECT_NE(shown.find(line), std::string::npos) << line << " in\n" << shown;
    EXPECT_EQ(OverlayText(run.Dump("again.json")), "");
}

TEST(OverlayInGame, OverlayOptionShowsItFromTheStart) {
    GameScript game;
    const ScriptOutcome run = game.Play(R"(
        until-page MainMenu
        dump menu.json
    )",
                                        {"--overlay"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string shown = OverlayText(run.Dump("menu.json"));
    EXPECT_NE(shown.find("Frame "), std::string::npos) << shown;
}

}  // namespace
