// The "AdsDialog" page in the real game: the main menu's "More" tile opens it once the
// feed has apps, the banner gives way while it shows, and both ways back (the back key
// and its button) return to the main menu with the banner again.
#include <gtest/gtest.h>

#include <string>

#include "tests/ads/FeedServer.h"
#include "tests/support/GameScript.h"

namespace {

bool HasButton(const nlohmann::json& dump, const std::string& name) {
    for (const auto& button : dump["buttons"])
        if (button["name"] == name) return true;
    return false;
}

class AdsDialogGame : public ::testing::TestWithParam<const char*> {};

TEST_P(AdsDialogGame, OpensFromTheMenuWithoutTheBannerAndGoesBackToIt) {
    ads_test::FeedServer server;
    ASSERT_TRUE(server.Running());
    server.Put("feed.json", R"({"appsads": [
        {"id": 1, "name1": "Bubble Pop", "packageName": "com.example.bubbles", "icon": "", "priority": 1},
        {"id": 2, "name1": "Farm Days", "packageName": "com.example.farm", "icon": "", "priority": 1}]})");
    game_test::GameScript game;
    const game_test::ScriptOutcome run = game.Play(std::string(R"(
        until-page MainMenu
        wait 1800
        dump menu.json
        tap More
        until-page AdsDialog
        dump dialog.json
        )") + GetParam() + R"(
        until-page MainMenu
        dump back.json
    )",
                                                   {"--feed", server.Url("feed.json"), "--feed-ca",
                                                    server.CertFile()});
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto menu = run.Dump("menu.json");
    EXPECT_TRUE(HasButton(menu, "More"));
    EXPECT_TRUE(HasButton(menu, "HouseBanner"));
    const auto dialog = run.Dump("dialog.json");
    EXPECT_TRUE(HasButton(dialog, "AdsApp0"));
    EXPECT_TRUE(HasButton(dialog, "AdsApp1"));
    EXPECT_FALSE(HasButton(dialog, "AdsApp2")) << "two apps, two rows";
    EXPECT_FALSE(HasButton(dialog, "HouseBanner"));
    std::string names;
    for (const auto& text : dialog["texts"])
        if (text["path"].get<std::string>().find("/AdsApp") != std::string::npos)
            names += text["text"].get<std::string>() + ";";
    EXPECT_NE(names.find("Bubble Pop"), std::string::npos) << names;
    EXPECT_NE(names.find("Farm Days"), std::string::npos) << names;
    const auto back = run.Dump("back.json");
    EXPECT_TRUE(HasButton(back, "HouseBanner"));
    EXPECT_EQ(back["history"].back(), "MainMenu");
}

// Without a feed there are no apps, so nothing more to show. (A run with a feed cannot
// tell "not yet": the loopback feed may well arrive before the menu's first frame.)
TEST(AdsDialogGameWithoutAFeed, TheMenuHasNoMoreTile) {
    game_test::GameScript game;
    const game_test::ScriptOutcome run = game.Play(R"(
        until-page MainMenu
        wait 1800
        dump menu.json
    )");
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto menu = run.Dump("menu.json");
    EXPECT_FALSE(HasButton(menu, "More"));
    EXPECT_TRUE(HasButton(menu, "HouseBanner")) << "the dump lists the menu's buttons";
}

INSTANTIATE_TEST_SUITE_P(WaysBack, AdsDialogGame, ::testing::Values("key Escape", "tap Close"),
                         [](const auto& info) {
                             return std::string(info.param).rfind("key", 0) == 0 ? "BackKey"
                                                                                 : "CloseButton";
                         });

}  // namespace
