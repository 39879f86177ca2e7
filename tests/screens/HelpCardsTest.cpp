// First-time help: the cards a level brings come from what the level holds, each shows
// once in a profile, "Clear Data" forgets them, and the first level's hand shows a
// swap until the player makes one.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/LevelProfile.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "screens/HelpCards.h"
#include "tests/support/GameScript.h"

using game_test::GameScript;
using game_test::ScriptOutcome;
using json = nlohmann::json;

namespace {

LevelProfile Level(FieldTarget target, Limitation limitation,
                   std::vector<std::pair<std::string, std::string>> cells = {},
                   float stonePortion = 0) {
    LevelProfile level;
    level.target = target;
    level.limitation = limitation;
    level.stonePortion = stonePortion;
    int x = 0;
    for (const auto& [block, chip] : cells) {
        SlotSettings s(x++, 0);
        s.block_type = block;
        s.chip = chip;
        level.slots.push_back(s);
    }
    return level;
}

TEST(HelpCards, ALevelBringsItsGoalLimitBlockersAndChips) {
    const struct {
        const char* name;
        LevelProfile level;
        std::vector<std::string> topics;
    } cases[] = {
        {"the score and moves: nothing to learn",
         Level(FieldTarget::None, Limitation::Moves, {{"", "SimpleChip"}, {"", ""}}),
         {}},
        {"a goal and the clock",
         Level(FieldTarget::Jelly, Limitation::Time),
         {"Goal_Jelly", "Limit_Time"}},
        {"the block goal shows its blocks; another blocker has its own card",
         Level(FieldTarget::Block, Limitation::Moves,
               {{"Block", "SimpleChip"}, {"Weed", ""}, {"Block", ""}, {"Weed", ""}}),
         {"Goal_Block", "Blocker_Weed"}},
        {"blocks without the block goal",
         Level(FieldTarget::Color, Limitation::Moves, {{"Block", "SimpleChip"}}),
         {"Goal_Color", "Blocker_Block"}},
        {"stones placed and stones mixed in: one card",
         Level(FieldTarget::None, Limitation::Moves, {{"", "Stone"}, {"", "SimpleChip"}}, 0.05f),
         {"Chip_Stone"}},
        {"mixed-in stones alone",
         Level(FieldTarget::None, Limitation::Moves, {}, 0.1f),
         {"Chip_Stone"}},
        {"special chips and branches in board order",
         Level(FieldTarget::None, Limitation::Moves,
               {{"", "Ladybird"}, {"Branch", "SimpleChip"}, {"", "Ladybird"}}),
         {"Blocker_Branch", "Chip_Ladybird"}},
    };
    for (const auto& c : cases) EXPECT_EQ(HelpCards::TopicsOf(c.level), c.topics) << c.name;
}

TEST(HelpCards, OnlyAuthoredTopicsNotSeenYetComeInOrder) {
    engine::SettingsStore::SetCurrent(engine::SettingsStore::CreateInMemory());
    engine::Runtime runtime;
    auto* help = runtime.CreateObject("Help")->AddComponent<HelpCards>();
    help->topics = {{"Limit_Time", "clock", "help_limit_time"},
                    {"Goal_Jelly", "jelly", "help_goal_jelly"},
                    {"Blocker_Weed", "weed", "help_blocker_weed"}};
    const LevelProfile level = Level(FieldTarget::Jelly, Limitation::Time,
                                     {{"Weed", ""}, {"Branch", ""}});  // no card for branches here
    auto names = [&] {
        std::vector<std::string> out;
        for (const HelpTopic* t : help->Unseen(level)) out.push_back(t->name);
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Goal_Jelly", "Limit_Time", "Blocker_Weed"}));
    HelpCards::MarkSeen("Limit_Time");
    EXPECT_EQ(names(), (std::vector<std::string>{"Goal_Jelly", "Blocker_Weed"}));
    EXPECT_EQ(engine::SettingsStore::Current().GetInt("HelpSeen_Limit_Time", 0), 1);
    engine::SettingsStore::Current().DeleteAll();  // what "Clear Data" does to the store
    EXPECT_EQ(names().size(), 3u);
}

// From a fresh profile to a level of the map, through the developer overlay's
// "Unlock all levels".
std::string OpenLevel(int n, bool first) {
    std::string s;
    if (first)
        s += "until-page MainMenu\nkey F12\ntap Unlock all levels\nkey F12\ntap Story\nwait 0.5\n"
             "tap Avatar_0\n"
             // the day's free spin is offered on the first visit of the run
             "until-page SpinWheel\ntap SpinWheel/Close\n";
    else
        s += "tap Story\n";
    // The map opens on the level reached, the last of the story: pages down to the first
    // ones (the map stops at its foot), a page a few levels.
    s += "until-page LevelList\n";
    for (int page = 0; page < 90; ++page) s += "key PageDown\nwait 0.4\n";
    s += "wait 1.5\n";
    // The foot of the map shows levels 1-9; a page up moves it on by eight.
    for (int page = 0; n > 9 && page < (n - 2) / 8; ++page) s += "key PageUp\nwait 1.5\n";
    s += "tap LevelButton_" + std::to_string(n) +
         "\nuntil-page LevelSelectedPopup\ntap LevelSelectedPopup/Play\n";
    return s;
}
const char* kLeave =
    "until-page Field\nkey Escape\nuntil-page Pause\ntap Pause/Quit\n"
    "until-page LevelList\nkey Escape\nuntil-page MainMenu\n";

TEST(HelpCardsInGame, EachCardShowsOnceFollowingWhatTheLevelHoldsAndClearDataForgetsThem) {
    GameScript game;
    const ScriptOutcome run = game.Play(
        // Level 6 brings the jelly and the clock: two cards, one after the other.
        OpenLevel(6, true) + "until-page HelpCard\ndump jelly.json\ntap HelpCard/OK\n" +
        "until-page HelpCard\ndump clock.json\ntap HelpCard/OK\nuntil-page Field\n" +
        "dump board.json\n" + kLeave +
        // Level 7 brings the clock again: no card, though it is another level.
        OpenLevel(7, false) + "until-page Field\nwait 1\ndump again.json\n" +
        "key Escape\nuntil-page Pause\ntap Pause/Quit\n" +
        // Past level 9 the map asks for a rating now and then: this run, here.
        "until-page RateIt\ntap Later\nuntil-page LevelList\nkey Escape\nuntil-page MainMenu\n" +
        "key F12\ntap Clear Data\nuntil-shown Question/Answer1\ntap Question/Clear Data\n"
        "key F12\nwait 0.5\ndump cleared.json\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.Dump("jelly.json")["help"]["card"], "Goal_Jelly");
    const json clock = run.Dump("clock.json");
    EXPECT_EQ(clock["help"]["card"], "Limit_Time");
    EXPECT_EQ(clock["profile"]["HelpSeen_Goal_Jelly"], 1);
    const json board = run.Dump("board.json");
    EXPECT_EQ(board["page"], "Field");
    EXPECT_EQ(board["help"]["card"], "");
    EXPECT_EQ(board["profile"]["HelpSeen_Limit_Time"], 1);
    const json again = run.Dump("again.json");
    EXPECT_EQ(again["session"]["level"], 7);
    EXPECT_EQ(again["page"], "Field");
    EXPECT_EQ(again["help"]["card"], "");
    const json cleared = run.Dump("cleared.json");
    EXPECT_FALSE(cleared["profile"].contains("HelpSeen_Goal_Jelly"));
    EXPECT_FALSE(cleared["profile"].contains("HelpSeen_Limit_Time"));
}

// Each thing the first levels teach comes alone on the level that brings it: played in
// story order, that level opens with its one card and then the board.
TEST(HelpCardsInGame, EachLevelThatBringsSomethingNewOpensWithItsOneCard) {
    const struct {
        int level;
        const char* card;
    } firsts[] = {
        {2, "Goal_Jelly"},     {3, "Goal_Color"},     {4, "Goal_Block"},
        {5, "Goal_SugarDrop"}, {6, "Limit_Time"},     {8, "Goal_HoneyDrop"},
        {9, "Goal_Jam"},       {12, "Goal_Duel"},     {13, "Goal_LuckyDrop"},
        {14, "Chip_Stone"},    {15, "Blocker_Block"}, {17, "Blocker_Branch"},
        {19, "Blocker_Weed"},
    };
    std::string script;
    bool first = true;
    for (const auto& f : firsts) {
        const std::string n = std::to_string(f.level);
        script += OpenLevel(f.level, first) + "until-page HelpCard\ndump card" + n +
                  ".json\ntap HelpCard/OK\nuntil-page Field\nwait 1\ndump board" + n +
                  ".json\nkey Escape\nuntil-page Pause\ntap Pause/Quit\n";
        // The map asks for a rating once on this run, here.
        if (f.level == 3) script += "until-page RateIt\ntap Later\n";
        script += "until-page LevelList\nkey Escape\nuntil-page MainMenu\n";
        first = false;
    }
    GameScript game;
    const ScriptOutcome run = game.Play(script);
    ASSERT_EQ(run.status, 0) << run.errors;
    for (const auto& f : firsts) {
        const std::string n = std::to_string(f.level);
        const json card = run.Dump("card" + n + ".json");
        EXPECT_EQ(card["session"]["level"], f.level);
        EXPECT_EQ(card["help"]["card"], f.card) << "level " << n;
        const json board = run.Dump("board" + n + ".json");
        EXPECT_EQ(board["page"], "Field") << "level " << n << " brings one card";
        EXPECT_EQ(board["help"]["card"], "") << "level " << n;
    }
}

TEST(HelpCardsInGame, TheFirstLevelsHandShowsOnAFreshProfileAndNotOnTheSecondPlay) {
    GameScript game;
    const ScriptOutcome first = game.Play(
        "until-page MainMenu\ntap Story\nwait 0.5\ntap Avatar_0\n"
        // the day's free spin is offered on the first visit of each run
        "until-page SpinWheel\ntap SpinWheel/Close\nuntil-page LevelList\n"
        "tap LevelButton_1\nuntil-page LevelSelectedPopup\ntap LevelSelectedPopup/Play\n"
        "until-page Field\nuntil-calm\nwait 1\ndump hand.json\n"
        "drag 2,7:3,7\nwait 2\ndump swapped.json\n" +
        std::string(kLeave));
    ASSERT_EQ(first.status, 0) << first.errors;
    const json hand = first.Dump("hand.json");
    EXPECT_EQ(hand["help"]["hand"], true);
    EXPECT_EQ(hand["help"]["card"], "") << "the first level brings no card";
    const json swapped = first.Dump("swapped.json");
    EXPECT_EQ(swapped["help"]["hand"], false);
    EXPECT_EQ(swapped["profile"]["HelpSeen_Hand"], 1);

    const ScriptOutcome second = game.Play(
        "until-page MainMenu\ntap Story\nuntil-page SpinWheel\ntap SpinWheel/Close\n"
        "until-page LevelList\ntap LevelButton_1\n"
        "until-page LevelSelectedPopup\ntap LevelSelectedPopup/Play\nuntil-page Field\n"
        "until-calm\nwait 2\ndump second.json\n");
    ASSERT_EQ(second.status, 0) << second.errors;
    EXPECT_EQ(second.Dump("second.json")["help"]["hand"], false);
}

}  // namespace
