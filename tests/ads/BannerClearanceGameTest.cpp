// The house banner lies along the bottom of every menu page: nothing a player presses
// may lie under it, in a portrait window and in a wide one. The main menu shows its
// promoted apps' tiles too (a feed from an HTTPS server on loopback). The pause page
// keeps it away (each of its promotions would leave the level in play) until the level
// is left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ads/FeedServer.h"
#include "tests/support/GameScript.h"

namespace {

// The comparisons are strict, so boxes that only share an edge do not overlap: a button starting
// at y 60 clears a strip that covers 0 to 60, because 60 < 60 is false.
struct Box {
    float x, y, w, h;
    bool Overlaps(const Box& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
};

// A dumped rect is an array in the order x, y, width, height; the banner and the buttons are both
// read through here, so they compare in the same units.
Box BoxOf(const nlohmann::json& rect) {
    return {rect[0].get<float>(), rect[1].get<float>(), rect[2].get<float>(), rect[3].get<float>()};
}

struct Window {
    const char* size;
    bool playsLevelOne;  // the map shows level 1's button
};

// Each dump follows the until-page of its own page, and each Escape leads back to MainMenu before
// the next tap. The script ends on LevelList, which is where kPlay takes over.
constexpr const char* kMenus = R"(
    until-page MainMenu
    wait 1800
    dump MainMenu.json
    tap Settings
    until-page Settings
    dump Settings.json
    key Escape
    until-page MainMenu
    tap Store
    until-page Store
    dump Store.json
    key Escape
    until-page MainMenu
    key Escape
    until-page Exit
    dump Exit.json
    key Escape
    until-page MainMenu
    tap Challenge
    until-page ChallengePanel
    dump ChallengePanel.json
    key Escape
    until-page MainMenu
    tap Story
    wait 0.5
    tap Avatar_2
    until-page SpinWheel
    dump SpinWheel.json
    tap SpinWheel/Close
    until-page LevelList
    dump LevelList.json
)";

// Must be appended to kMenus, since its first tap needs the LevelList page. That page is dumped a
// second time under another file name, which keeps the visits before and after the level apart.
constexpr const char* kPlay = R"(
    tap LevelButton_1
    until-page LevelSelectedPopup
    dump LevelSelectedPopup.json
    tap LevelSelectedPopup/Play
    until-page Field
    wait 2
    key Escape
    until-page Pause
    wait 5
    dump Pause.json
    tap Pause/Quit
    until-page LevelList
    dump LevelListAfterPlay.json
)";

class BannerClearance : public ::testing::TestWithParam<Window> {};

TEST_P(BannerClearance, NothingToPressLiesUnderTheBanner) {
    ads_test::FeedServer server;
    ASSERT_TRUE(server.Running());
    server.Put("feed.json", R"({"appsads": [
        {"id": 1, "name1": "Bubble Pop", "packageName": "com.example.bubbles", "icon": "", "priority": 1},
        {"id": 2, "name1": "Farm Days", "packageName": "com.example.farm", "icon": "", "priority": 1},
        {"id": 3, "name1": "Sky Golf", "packageName": "com.example.golf", "icon": "", "priority": 1},
        {"id": 4, "name1": "Word Hive", "packageName": "com.example.words", "icon": "", "priority": 1}]})");
    game_test::GameScript game;
    // Each name stands for a dump file and for the page that dump must show; LevelListAfterPlay is
    // the one exception, mapped to LevelList in the loop below.
    std::vector<std::string> pages = {"MainMenu",       "Settings",  "Store",    "Exit",
                                      "ChallengePanel", "SpinWheel", "LevelList"};
    std::string script = kMenus;
    if (GetParam().playsLevelOne) {
        script += kPlay;
        // Pause is left out of this list because the loop demands a banner on each page in it; the
        // pause dump is checked for the opposite at the end.
        pages.insert(pages.end(), {"LevelSelectedPopup", "LevelListAfterPlay"});
    }
    const game_test::ScriptOutcome run =
        game.Play(script, {"--size", GetParam().size, "--feed", server.Url("feed.json"),
                           "--feed-ca", server.CertFile()});
    ASSERT_EQ(run.status, 0) << run.errors;
    for (const std::string& page : pages) {
        SCOPED_TRACE(page);
        const auto dump = run.Dump(page + ".json");
        const std::string shown = page == "LevelListAfterPlay" ? "LevelList" : page;
        ASSERT_EQ(dump["page"], shown);
        // Points into dump, so it is valid only within this turn of the loop. It stays null when
        // no button has the banner's name, and the ASSERT stops the test before it is
        // dereferenced.
        const nlohmann::json* banner = nullptr;
        for (const auto& button : dump["buttons"])
            if (button["name"] == "HouseBanner") banner = &button;
        ASSERT_TRUE(banner) << "no banner on " << page;
        const Box strip = BoxOf((*banner)["rect"]);
        int pressable = 0;
        // rfind with position 0 is a prefix test: on the Store page "UI/Store/Close" passes and
        // "UI/Settings/Close" is skipped. The slash at the end keeps out panels whose names merely
        // begin alike.
        for (const auto& button : dump["buttons"]) {
            // The page's own panel: what lies under its dim is not pressed anyway.
            if (button["path"].get<std::string>().rfind("UI/" + shown + "/", 0) != 0 ||
                !button["interactable"].get<bool>())
                continue;
            const Box box = BoxOf(button["rect"]);
            // An empty box has no area to press, yet Overlaps could still report it: width 0 at x
            // 10 lies strictly inside a strip from 0 to 100.
            if (box.w <= 0 || box.h <= 0) continue;
            ++pressable;
            EXPECT_FALSE(box.Overlaps(strip)) << button["path"] << " lies under the banner";
        }
        // Without this, a page whose buttons were all skipped would pass with nothing compared.
        EXPECT_GT(pressable, 0);
        if (page == "MainMenu") {
            bool tile = false;
            for (const auto& button : dump["buttons"])
                tile |=
                    button["path"].get<std::string>().find("PromotedApps/App") != std::string::npos;
            EXPECT_TRUE(tile) << "the feed's tiles never showed";
        }
    }
    if (GetParam().playsLevelOne) {
        const auto pause = run.Dump("Pause.json");
        ASSERT_EQ(pause["page"], "Pause");
        // The level must still be in play here, or the missing banner would prove nothing about
        // pausing.
        EXPECT_TRUE(pause["session"]["isPlaying"].get<bool>());
        for (const auto& button : pause["buttons"])
            EXPECT_NE(button["name"], "HouseBanner") << "a tap would leave the level unasked";
    }
}

// The size also becomes the test's name, so each must be unique and hold only letters, digits or
// underscores, as 540x960 does.
INSTANTIATE_TEST_SUITE_P(Windows, BannerClearance,
                         ::testing::Values(Window{"540x960", true}, Window{"1280x720", false}),
                         [](const auto& info) { return std::string(info.param.size); });

}  // namespace
