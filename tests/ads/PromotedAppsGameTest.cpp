// The promoted apps in the real game: the feed from an HTTPS server on loopback fills
// the main menu's tiles, and on the first run every tile is a gift, taken once. The
// download runs in real time while the script's frames do not: the script waits half an
// hour of game time, several seconds of the machine's even on a loaded one.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/ads/FeedServer.h"
#include "tests/support/GameScript.h"

namespace {

// The caption each main-menu tile shows, by tile ("App0" ...), once the feed is in.
std::map<std::string, std::string> TileCaptions(const std::string& seed) {
    ads_test::FeedServer server;
    EXPECT_TRUE(server.Running());
    server.Put("feed.json", R"({"appsads": [
        {"id": 1, "name1": "Bubble Pop", "packageName": "com.example.bubbles", "icon": "", "priority": 1},
        {"id": 2, "name1": "Farm Days", "packageName": "com.example.farm", "icon": "", "priority": 1},
        {"id": 3, "name1": "Sky Race", "packageName": "com.example.race", "icon": "", "priority": 1}]})");
    game_test::GameScript game;
    const game_test::ScriptOutcome run = game.Play(
        R"(
        until-page MainMenu
        wait 1800
        dump tiles.json
    )",
        {"--feed", server.Url("feed.json"), "--feed-ca", server.CertFile(), "--seed", seed});
    EXPECT_EQ(run.status, 0) << run.errors;
    std::map<std::string, std::string> captions;
    if (run.status != 0) return captions;
    const auto dump = run.Dump("tiles.json");
    for (const auto& text : dump["texts"]) {
        const std::string path = text["path"];
        const auto at = path.find("/App");
        if (at == std::string::npos || path.find("/Text", at + 1) == std::string::npos) continue;
        const auto end = path.find('/', at + 1);
        captions[path.substr(at + 1, end - at - 1)] = text["text"];
    }
    return captions;
}

TEST(PromotedAppsGame, TwoRunsOfOneSeedShowTheSameTiles) {
    const auto first = TileCaptions("7"), second = TileCaptions("7");
    EXPECT_EQ(first.size(), 3u) << "every tile of the three apps shows its caption";
    EXPECT_EQ(first, second);
}

TEST(PromotedAppsGame, AFirstRunsGiftTileGivesItsGiftOnce) {
    ads_test::FeedServer server;
    ASSERT_TRUE(server.Running());
    server.Put("feed.json", R"({"appsads": [
        {"id": 1, "name1": "Bubble Pop", "packageName": "com.example.bubbles", "icon": "", "priority": 1},
        {"id": 2, "name1": "Farm Days", "packageName": "com.example.farm", "icon": "", "priority": 1}]})");
    game_test::GameScript game;
    const game_test::ScriptOutcome run =
        game.Play(R"(
        until-page MainMenu
        wait 1800
        dump before.json
        tap App0
        wait 1
        tap App0
        wait 1
        dump after.json
    )",
                  {"--feed", server.Url("feed.json"), "--feed-ca", server.CertFile()});
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto before = run.Dump("before.json"), after = run.Dump("after.json");
    std::string caption;
    for (const auto& text : before["texts"])
        if (text["path"].get<std::string>().find("App0/Text") != std::string::npos)
            caption = text["text"];
    ASSERT_FALSE(caption.empty()) << "the first tile shows no gift";
    ASSERT_EQ(caption[0], 'X');
    const int amount = std::stoi(caption.substr(1));
    const std::string item = caption.find("Coin") != std::string::npos     ? "seed"
                             : caption.find("Hammer") != std::string::npos ? "spoon"
                             : caption.find("Rocket") != std::string::npos ? "rocket"
                                                                           : "xbomb";
    EXPECT_EQ(after["inventory"].value(item, 0), before["inventory"].value(item, 0) + amount)
        << caption;
    // The third tile was never filled: two apps.
    for (const auto& button : after["buttons"])
        EXPECT_EQ(button["path"].get<std::string>().find("App2"), std::string::npos);
    EXPECT_NE(before["profile"].dump().find("aaaa"), std::string::npos);
}

}  // namespace
