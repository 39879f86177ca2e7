// The boosters through the real game's interface, as a player's hand plays them: a
// hammer bought in the store and used on a chip, and the bomb pair equipped on a
// level's start card and found on the new board.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/SqliteSettingsStore.h"
#include "tests/support/GameScript.h"

namespace {

using game_test::GameScript;
using game_test::kToTheMap;
using nlohmann::json;

// A save in the game's folder before it starts: the record's items and level reached.
void Seed(const GameScript& game, const std::string& inventory, int level = 1) {
    auto store = engine::SqliteSettingsStore::Open(game.folder() + "/save");
    store->SetString("Profile_inventory", inventory);
    store->SetInt("Profile_current_level", level);
    ASSERT_TRUE(store->Save());
}

const json* Cell(const json& dump, int x, int y) {
    for (const json& c : dump["board"]["slots"])
        if (c["x"] == x && c["y"] == y) return &c;
    return nullptr;
}

TEST(BoosterFlow, AHammerBoughtInTheStoreCostsItsPriceAndTakesTheChipItIsUsedOn) {
    GameScript game;
    Seed(game, "life:5;seed:100");
    const auto run = game.Play(R"(
        until-page MainMenu
        tap StoreButton
        until-page Store
        tap StoreItem_spoon
        wait 0.5
        dump bought.json
        tap Close
        until-page MainMenu
        tap Story
        wait 0.5
        tap Avatar_0
        # the day's free spin is offered on the first visit
        until-page SpinWheel
        tap SpinWheel/Close
        until-page LevelList
        tap LevelButton_1
        until-page LevelSelectedPopup
        tap LevelSelectedPopup/Play
        until-page Field
        dump before.json
        tap Booster_spoon
        until-page Booster
        tap Slot_4x0
        wait 3
        dump after.json
    )");
    ASSERT_EQ(run.status, 0) << run.errors;
    const json bought = run.Dump("bought.json");
    EXPECT_EQ(bought["inventory"]["seed"], 70) << "the hammer costs 30 coins";
    EXPECT_EQ(bought["inventory"]["spoon"], 1);
    EXPECT_NE(std::find(bought["sounds"].begin(), bought["sounds"].end(), "Buy"),
              bought["sounds"].end());
    const json before = run.Dump("before.json");
    const json after = run.Dump("after.json");
    EXPECT_EQ(after["page"], "Field");
    EXPECT_EQ(after["inventory"]["spoon"], 0) << "spent on the chip";
    EXPECT_EQ(after["session"]["movesLeft"], before["session"]["movesLeft"]) << "no move spent";
    // The chip at the bottom of column 4 went: the column fell by one, a new chip on top.
    for (int y = 0; y + 1 < before["board"]["height"].get<int>(); ++y) {
        const json* was = Cell(before, 4, y + 1);
        const json* now = Cell(after, 4, y);
        ASSERT_TRUE(was && now);
        EXPECT_EQ((*now)["token"], (*was)["token"]) << "column 4, row " << y;
    }
}

TEST(BoosterFlow, TheBombPairEquippedOnTheStartCardIsOnTheNewBoard) {
    GameScript game;
    Seed(game, "life:5;seed:100;bombs:1", 4);
    const auto run = game.Play(std::string(kToTheMap) + R"(
        tap LevelButton_4
        until-page LevelSelectedPopup
        tap SUBooster_bombs
        tap LevelSelectedPopup/Play
        # a new player's first level of blocks opens with their card
        until-page HelpCard
        tap HelpCard/OK
        until-page Field
        wait 2
        dump board.json
    )");
    ASSERT_EQ(run.status, 0) << run.errors;
    const json dump = run.Dump("board.json");
    EXPECT_EQ(dump["inventory"]["bombs"], 0) << "spent for this level";
    int lineBombs = 0, crossBombs = 0;
    for (const json& c : dump["board"]["slots"]) {
        if (!c["chip"].is_object()) continue;
        lineBombs += c["chip"]["kind"] == "SimpleBomb";
        crossBombs += c["chip"]["kind"] == "CrossBomb";
    }
    EXPECT_EQ(lineBombs, 1);
    EXPECT_EQ(crossBombs, 1);
}

}  // namespace
