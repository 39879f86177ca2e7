// The rewards as a player meets them in the real game: the day's free spin offered on
// the map, a level's gift after the first win, and a spin paid with 30 coins.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "tests/support/GameScript.h"
#include "tests/support/OneSwapLevel.h"

using game_test::GameScript;
using game_test::ScriptOutcome;
using json = nlohmann::json;

namespace {

// A dump lists only the items the player holds, and only the texts that show; a key a
// dump does not have is read as missing, never looked up (a const lookup of a missing
// key is undefined).
int Item(const json& dump, const std::string& key) {
    const json inventory = dump.value("inventory", json::object());
    const auto it = inventory.find(key);
    return it != inventory.end() && it->is_number() ? it->get<int>() : 0;
}

std::string Text(const json& dump, const std::string& name) {
    for (const json& t : dump.value("texts", json::array()))
        if (t.value("name", "") == name) return t.value("text", "");
    return "";
}

// A stored key of the dump's profile, null while the save does not hold it.
json Stored(const json& dump, const std::string& key) {
    return dump.value("profile", json::object()).value(key, json());
}

bool Shown(const json& dump, const std::string& name) {
    for (const json& t : dump.value("texts", json::array()))
        if (t.value("name", "") == name) return true;
    return false;
}

// The coins a win text names ("Coins + 50", "Big bomb, Coins + 10"); 0 for none.
int CoinsWon(const std::string& text) {
    std::smatch m;
    if (std::regex_search(text, m, std::regex("Coins \\+ ([0-9]+)"))) return std::stoi(m[1]);
    return text.find("Coins") != std::string::npos ? 1 : 0;
}

struct RewardsGame : ::testing::Test {
    GameScript game;
    std::string data = game.folder() + "data";

    void SetUp() override {
        game_test::WriteOneSwapData(data);
        // The game this test starts reads the levels above.
        setenv("MATCH3_DATA_DIR", data.c_str(), 1);
    }
    void TearDown() override { unsetenv("MATCH3_DATA_DIR"); }
};

TEST_F(RewardsGame, TheMapOffersTheFreeSpinThenAWinsGiftPaysForASpinOf30Coins) {
    const ScriptOutcome run = game.Play(R"(
        until-page MainMenu
        tap Story
        wait 0.5
        tap Avatar_0
        # the day's free spin, offered on the first visit
        until-page SpinWheel
        dump offered.json
        tap Spin
        until-shown Stop 10
        tap Stop
        until-page SpinWheelReward 60
        dump free.json
        tap SpinWheelReward/OK
        until-page SpinWheel
        dump priced.json
        tap SpinWheel/Close
        until-page LevelList
        # level 1 won: its gift of 100 coins and four boosters, one by one
        tap LevelButton_1
        until-page LevelSelectedPopup
        tap LevelSelectedPopup/Play
        until-page Field
        drag 1,1:1,2
        until-shown DialogBonus/Take 60
        dump gift.json
        tap DialogBonus/Take
        wait 1.5
        tap DialogBonus/Take
        wait 1.5
        tap DialogBonus/Take
        wait 1.5
        tap DialogBonus/Take
        wait 0.3
        dump between.json
        wait 1.2
        tap DialogBonus/Take
        wait 1
        dump taken.json
        until-page YouWin 60
        tap YouWin/List
        until-page LevelList
        wait 1
        dump map.json
        # the wheel again, from the map's button: now for coins
        tap Wheel
        until-page SpinWheel
        dump before.json
        tap Spin
        until-shown Stop 10
        tap Stop
        until-page SpinWheelReward 60
        dump paid.json
    )");
    ASSERT_EQ(run.status, 0) << run.errors;

    const json offered = run.Dump("offered.json");
    EXPECT_TRUE(Shown(offered, "FreeSpin")) << "the free spin is due on a fresh save";
    const json free = run.Dump("free.json");
    EXPECT_EQ(Item(free, "seed"), CoinsWon(Text(free, "Reward")))
        << "nothing was charged: " << Text(free, "Reward");
    EXPECT_NE(Stored(free, "Profile_daily_raward"), Stored(offered, "Profile_daily_raward"))
        << "the free spin renews once taken";
    const json priced = run.Dump("priced.json");
    EXPECT_FALSE(Shown(priced, "FreeSpin"));
    EXPECT_EQ(Text(priced, "Value"), "30") << "the price of the next spin";

    const json gift = run.Dump("gift.json");
    EXPECT_EQ(Stored(gift, "LVB1"), 1) << "the gift is the player's once its dialog opens";
    EXPECT_EQ(Item(gift, "seed"), Item(free, "seed") + 100);
    // Between items the card's button rests, and once the last is taken the card goes:
    // it never reads as one more gift to take.
    bool resting = false;
    for (const json& b : run.Dump("between.json").value("buttons", json::array()))
        if (b.value("name", "") == "Take") resting = !b.value("interactable", true);
    EXPECT_TRUE(resting) << "the button of an item already taken rests";
    for (const json& d : run.Dump("taken.json").value("dialogs", json::array()))
        EXPECT_NE(d.value("name", ""), "DialogBonus") << "the card stays after its last item";
    const json map = run.Dump("map.json");
    EXPECT_EQ(map.value("page", ""), "LevelList") << "the map offers the wheel once a run";

    const json before = run.Dump("before.json"), paid = run.Dump("paid.json");
    ASSERT_EQ(Item(before, "spin"), 0) << "this seed's free spin won no spin item";
    ASSERT_GE(Item(before, "seed"), 30);
    const int won = CoinsWon(Text(paid, "Reward"));
    EXPECT_EQ(Item(paid, "seed"), Item(before, "seed") - 30 + won) << Text(paid, "Reward");
}

// The store offers coins for the game's own video once it is ready: the video plays its
// fifteen seconds, then 40 coins come and a toast says so.
TEST_F(RewardsGame, TheStoresVideoPays40CoinsAfterItsEnd) {
    const ScriptOutcome run = game.Play(R"(
        until-page MainMenu
        tap StoreButton
        until-page Store
        until-shown FreeCoin 5
        dump offer.json
        tap FreeCoin
        wait 1
        dump playing.json
        wait 15.5
        dump ended.json
        wait 1
        dump paid.json
        wait 2
        dump toast.json
    )");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(Item(run.Dump("offer.json"), "seed"), 0);
    const json playing = run.Dump("playing.json");
    EXPECT_TRUE(Shown(playing, "Countdown")) << "the video plays";
    EXPECT_EQ(Text(playing, "Countdown"), "14");
    const json ended = run.Dump("ended.json");
    EXPECT_FALSE(Shown(ended, "Countdown")) << "it has ended";
    EXPECT_EQ(Item(ended, "seed"), 0) << "the coins come two seconds after the end";
    EXPECT_EQ(Item(run.Dump("paid.json"), "seed"), 40);
    const json shown = run.Dump("toast.json");
    bool toast = false;
    for (const json& t : shown.value("texts", json::array()))
        toast |= t.value("text", "") == "You received 40 coin";
    EXPECT_TRUE(toast) << shown["texts"];
}

}  // namespace
