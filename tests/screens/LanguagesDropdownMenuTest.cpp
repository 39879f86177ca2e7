// The language as a player changes it: on the settings page reached from the main
// menu, through the drop-down, and kept for the next start of the game.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "tests/support/GameScript.h"

using game_test::GameScript;
using game_test::ScriptOutcome;
using json = nlohmann::json;

namespace {

// Text by element path, as the dump lists the visible ones.
std::map<std::string, std::string> TextsOf(const json& dump) {
    std::map<std::string, std::string> texts;
    // Keyed by path, so a path listed twice keeps its last text. A path that isn't visible has no
    // entry, and `at` in the tests then throws, which fails the test.
    for (const json& t : dump["texts"]) texts[t["path"].get<std::string>()] = t["text"];
    return texts;
}

TEST(LanguageChoice, GermanChosenOnTheSettingsPageRenamesTheMenuAndOutlivesARestart) {
    // The same `GameScript` plays both runs, which lets the second find what the first stored.
    GameScript game;
    // The dump "chosen" is taken with the settings page still open, before Close, so it shows that
    // page being retitled in place. The one called "german" then covers the main menu, which was
    // built in English before the change.
    const ScriptOutcome run = game.Play(R"(
        until-page MainMenu
        dump english.json
        tap Settings
        until-page Settings
        dump settings.json
        tap Language
        tap Deutsch
        wait 0.5
        dump chosen.json
        tap Close
        until-page MainMenu
        dump german.json
    )");
    // A script that stopped early may have left dumps unwritten, so the test ends here with the
    // run's errors.
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto english = TextsOf(run.Dump("english.json"));
    EXPECT_EQ(english.at("UI/MainMenu/Story/Face/Label"), "Story");
    EXPECT_EQ(english.at("UI/MainMenu/Subtitle"), "sweet puzzles");
    const auto settings = TextsOf(run.Dump("settings.json"));
    EXPECT_EQ(settings.at("UI/Settings/Card/Ribbon/Title"), "Settings");
    EXPECT_EQ(settings.at("UI/Settings/Card/Body/Language/Caption"), "English");

    const json chosen = run.Dump("chosen.json");
    EXPECT_EQ(TextsOf(chosen).at("UI/Settings/Card/Ribbon/Title"), "Einstellungen")
        << "the page showing rebuilds its texts at once";
    // This reads the stored value, which is the language's English name and not the "Deutsch"
    // tapped in the list.
    EXPECT_EQ(chosen["profile"]["Language"], "German") << "stored under \"Language\"";
    const auto german = TextsOf(run.Dump("german.json"));
    EXPECT_EQ(german.at("UI/MainMenu/Story/Face/Label"), "Abenteuer");
    EXPECT_EQ(german.at("UI/MainMenu/Subtitle"), "süße Rätsel");
    EXPECT_EQ(german.at("UI/MainMenu/Level"), "Level 1");
    // The banner at the foot of the menus speaks the new language at once too.
    const std::set<std::string> germanBanners = {
        "Neue Challenges: Sterne gewinnen, Level freischalten!",
        "Endloses Level: Wie weit kommst du? Tippe zum Spielen!",
        "Dreh das Tagesrad für Gratis-Preise!", "Dein nächstes Level wartet: Tippe zum Spielen!"};
    // Checked first because `at` below would throw on a missing banner and hide the reason.
    ASSERT_TRUE(german.count("UI/HouseBanner/Text")) << "no banner on the menu";
    EXPECT_TRUE(germanBanners.count(german.at("UI/HouseBanner/Text")))
        << german.at("UI/HouseBanner/Text");

    // No language is passed or tapped in this run, so German can only come from what was kept.
    const ScriptOutcome again = game.Play(R"(
        until-page MainMenu
        dump restarted.json
    )");
    ASSERT_EQ(again.status, 0) << again.errors;
    const json restarted = again.Dump("restarted.json");
    EXPECT_EQ(TextsOf(restarted).at("UI/MainMenu/Story/Face/Label"), "Abenteuer");
    EXPECT_EQ(restarted["profile"]["Language"], "German");
}

TEST(LanguageChoice, TheCommandLineLanguageLastsOneRun) {
    GameScript game;
    const ScriptOutcome russian = game.Play(R"(
        until-page MainMenu
        dump menu.json
    )",
                                            {"--language", "Russian"});
    ASSERT_EQ(russian.status, 0) << russian.errors;
    // Read before the second run, which dumps under the same name.
    const json menu = russian.Dump("menu.json");
    EXPECT_EQ(TextsOf(menu).at("UI/MainMenu/Story/Face/Label"), "Путешествие");
    EXPECT_FALSE(menu["profile"].contains("Language")) << "a run's language is not stored";
    // Without the option the menu is back in English, so the first run left nothing behind that
    // changes the language.
    const ScriptOutcome next = game.Play(R"(
        until-page MainMenu
        dump menu.json
    )");
    ASSERT_EQ(next.status, 0) << next.errors;
    EXPECT_EQ(TextsOf(next.Dump("menu.json")).at("UI/MainMenu/Story/Face/Label"), "Story");
}

}  // namespace
