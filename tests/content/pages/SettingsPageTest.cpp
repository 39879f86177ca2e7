// The settings page as a player uses it: the volumes and the mute switch change the
// sound at once and are there again at the next start of the game; the back key
// closes the language list before the page.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/GameScript.h"

using game_test::GameScript;
using game_test::ScriptOutcome;
using json = nlohmann::json;

namespace {

float Stored(const json& dump, const char* key) {
    const json& v = dump["profile"][key];
    return v.is_string() ? std::stof(v.get<std::string>()) : v.get<float>();
}

TEST(SettingsPage, VolumesAndMuteChosenOnThePageOutliveARestart) {
    GameScript game;
    const ScriptOutcome run = game.Play(R"(
        until-page MainMenu
        tap Settings
        until-page Settings
        dump before.json
        tap MusicVolume/Fill
        tap SoundVolume
        tap Mute
        wait 0.5
        dump after.json
        tap Close
        until-page MainMenu
    )");
    ASSERT_EQ(run.status, 0) << run.errors;
    const json before = run.Dump("before.json");
    EXPECT_FLOAT_EQ(Stored(before, "Music Volume"), 0.5f);
    EXPECT_FLOAT_EQ(Stored(before, "SFX Volume"), 1.0f);
    const json after = run.Dump("after.json");
    // The fill spans the track up to the value, so its centre is a quarter along.
    EXPECT_NEAR(Stored(after, "Music Volume"), 0.25f, 0.05f);
    EXPECT_NEAR(Stored(after, "SFX Volume"), 0.5f, 0.05f);
    EXPECT_EQ(after["profile"]["Mute"], 1);

    const ScriptOutcome again = game.Play(R"(
        until-page MainMenu
        tap Settings
        until-page Settings
        tap Mute
        dump restarted.json
    )");
    ASSERT_EQ(again.status, 0) << again.errors;
    const json restarted = again.Dump("restarted.json");
    EXPECT_NEAR(Stored(restarted, "Music Volume"), 0.25f, 0.05f);
    EXPECT_NEAR(Stored(restarted, "SFX Volume"), 0.5f, 0.05f);
    EXPECT_EQ(restarted["profile"]["Mute"], 0)
        << "the switch showed the stored mute, so a tap unmutes";
}

// With the language list open, the back key closes the list and leaves the page as it
// is; the next press goes back to the menu.
TEST(SettingsPage, TheBackKeyClosesAnOpenLanguageListFirst) {
    GameScript game;
    const ScriptOutcome run = game.Play(R"(
        until-page MainMenu
        tap Settings
        until-page Settings
        tap Language
        wait 0.5
        dump open.json
        key Escape
        wait 0.5
        dump closed.json
        key Escape
        until-page MainMenu
    )");
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto listOpen = [](const json& dump) {
        for (const json& dialog : dump["dialogs"])
            if (dialog["name"] == "Dropdown Blocker") return true;
        return false;
    };
    EXPECT_TRUE(listOpen(run.Dump("open.json")));
    const json closed = run.Dump("closed.json");
    EXPECT_EQ(closed["page"], "Settings");
    EXPECT_FALSE(listOpen(closed));
    EXPECT_EQ(closed["profile"]["Language"], run.Dump("open.json")["profile"]["Language"]);
}

}  // namespace
