// The modes as a player reaches them, on the real game driven by scripts: the first
// story press through the avatar picker onto the map, a level won from the map opening
// the next one, and a challenge bought with the stars of the story.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "content/Characters.h"
#include "profile/LevelBonus.h"
#include "tests/engine/StorageTestSupport.h"
#include "tests/support/GameScript.h"

namespace {

using game_test::GameScript;
using game_test::kToTheMap;
using game_test::ScriptOutcome;
using nlohmann::json;
namespace fs = std::filesystem;

// A level won with its one move: the swap of cells 2,1 and 3,1 lines up three of colour
// 1 (whatever colours a play gives the logical ones), 9 points, past every star (a
// star needs a score above its threshold), and no chip comes after it.
//   B C B C
//   A A B A
//   C D C D
constexpr const char* kOneMoveLevel = R"({
  "target": "None", "limitation": "Moves", "limit": 1, "colorCount": 4,
  "firstStarScore": 2, "secondStarScore": 4, "thirdStarScore": 6,
  "rows": ["BCBC", "AABA", "CDCD"],
  "legend": {
    "A": {"chip": "SimpleChip", "color_id": 1},
    "B": {"chip": "SimpleChip", "color_id": 2},
    "C": {"chip": "SimpleChip", "color_id": 3},
    "D": {"chip": "SimpleChip", "color_id": 4}
  }
})";
constexpr const char* kTheWinningSwap = "drag 2,1:3,1";

// The game's tables and phrases with levels 1-4 and the first challenge's level 301,
// each a one-move level; the game reads them while the object lives.
class OneMoveLevels {
  public:
    OneMoveLevels() {
        const fs::path root = dir_.Path();
        fs::create_directories(root / "levels");
        for (const char* folder : {"tables", "languages"})
            fs::create_directory_symlink(fs::path(MATCH3_SOURCE_DIR) / "data" / folder,
                                         root / folder);
        for (const char* name : {"001", "002", "003", "004", "301"})
            std::ofstream(root / "levels" / (std::string(name) + ".json")) << kOneMoveLevel;
        if (const char* was = std::getenv("MATCH3_DATA_DIR")) saved_ = was;
        setenv("MATCH3_DATA_DIR", root.c_str(), 1);
    }
    ~OneMoveLevels() {
        if (saved_)
            setenv("MATCH3_DATA_DIR", saved_->c_str(), 1);
        else
            unsetenv("MATCH3_DATA_DIR");
    }

  private:
    engine_test::TempDirectory dir_;
    std::optional<std::string> saved_;
};

// The script lines that win level `level` from the story map and come back to it,
// taking each item of the level's gift on the way.
std::string WinFromTheMap(int level) {
    const std::string n = std::to_string(level);
    std::string lines = "tap LevelButton_" + n +
                        "\nuntil-page LevelSelectedPopup\ntap LevelSelectedPopup/Play\n"
                        "until-page Field\n" +
                        kTheWinningSwap + "\n";
    const auto gifts = LevelBonus::DefaultGifts();
    if (const auto gift = gifts.find(level); gift != gifts.end())
        for (size_t i = 0; i < gift->second.itemid.size(); ++i)
            // An item shows for a while after its tap before the next takes one.
            lines += "until-shown DialogBonus/Take\ntap DialogBonus/Take\nwait 1.5\n";
    return lines + "until-page YouWin\ntap YouWin/Card/Body/List\nuntil-page LevelList\n";
}

const json* Button(const json& dump, int level) {
    for (const json& b : dump["map"]["buttons"])
        if (b["level"] == level) return &b;
    return nullptr;
}

// The star total the challenge page shows.
std::string StarsShown(const json& dump) {
    for (const json& t : dump["texts"])
        if (t["path"].get<std::string>().find("ChallengePanel/Stars") != std::string::npos)
            return t["text"];
    return "<no star total on the page>";
}

struct ButtonLook {
    int level;
    bool locked;
    int stars;
    bool avatar;
};

// The map's buttons of levels 1-4 as `dump` shows them.
void ExpectButtons(const json& dump, const std::vector<ButtonLook>& looks, const char* when) {
    const std::string avatar = content::Characters()[2].image;
    for (const ButtonLook& look : looks) {
        const json* b = Button(dump, look.level);
        ASSERT_NE(b, nullptr) << when << ": no button of level " << look.level << " on the screen";
        EXPECT_EQ((*b)["locked"], look.locked) << when << ", level " << look.level;
        EXPECT_EQ((*b)["stars"], look.stars) << when << ", level " << look.level;
        EXPECT_EQ((*b)["location"], 0) << when << ", level " << look.level;
        EXPECT_EQ((*b)["avatar"], look.avatar ? json(avatar) : json(nullptr))
            << when << ", level " << look.level;
    }
}

TEST(ModesScript, TheFirstStoryPressPicksAFaceAndAWinOpensTheNextLevel) {
    OneMoveLevels levels;
    GameScript game;
    const ScriptOutcome run = game.Play(R"(
        until-page MainMenu
        tap Story
        wait 0.5
        dump picker.json
        tap Avatar_2
        # the day's free spin is offered on the first visit
        until-page SpinWheel
        tap SpinWheel/Close
        until-page LevelList
        dump first.json
    )" + WinFromTheMap(1) + R"(
        dump won.json
    )");
    ASSERT_EQ(run.status, 0) << run.errors;

    const json picker = run.Dump("picker.json");
    EXPECT_EQ(picker["page"], "MainMenu") << "the map waits for the pick";
    EXPECT_FALSE(picker["profile"].contains("Avata")) << "nothing is picked yet";

    const json first = run.Dump("first.json");
    EXPECT_EQ(first["profile"]["Avata"], 2);
    EXPECT_EQ(first["profile"]["MODEGAME"], 1) << "the story mode";
    EXPECT_EQ(first["map"]["locations"][0], 0) << "the map opens on its first location";
    ExpectButtons(first, {{1, false, 0, true}, {2, true, 0, false}, {4, true, 0, false}}, "first");

    const json won = run.Dump("won.json");
    EXPECT_EQ(won["profile"]["Profile_current_level"], 2);
    ExpectButtons(won, {{1, false, 3, false}, {2, false, 0, true}, {3, true, 0, false}}, "won");
}

// The wheel zooms the map in and out, never past its limits: fully out, the map's
// width fills the screen's.
TEST(ModesScript, TheWheelZoomsTheMapBetweenItsLimits) {
    OneMoveLevels levels;
    GameScript game;
    const ScriptOutcome run = game.Play(std::string(kToTheMap) + R"(
        dump out.json
        wheel -1
        dump in.json
        wheel -20
        dump closest.json
        wheel 20
        dump back.json
    )",
                                        {"--size", "540x960"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto size = [&](const char* dump) {
        return run.Dump(dump)["map"]["camera"]["size"].get<double>();
    };
    const double widest = 1024.0 * 960 * 0.5 / (540 * 100);
    EXPECT_NEAR(size("out.json"), widest, 1e-3);
    EXPECT_NEAR(size("in.json"), widest - 200.0 / 60, 1e-3) << "a notch: 200 a second for a frame";
    EXPECT_NEAR(size("closest.json"), 3.5, 1e-3);
    EXPECT_NEAR(size("back.json"), widest, 1e-3);
}

TEST(ModesScript, TheStarsOfTheStoryBuyAChallenge) {
    OneMoveLevels levels;
    GameScript game;
    std::string script = kToTheMap;
    // Four levels of three stars: 12, two more than the first challenge's price.
    for (int level = 1; level <= 4; ++level) script += WinFromTheMap(level);
    script += R"(
        tap LevelList/Back
        until-page MainMenu
        tap Challenge
        until-page ChallengePanel
        dump locked.json
        tap Challenge_301/Play
        wait 0.5
        dump asked.json
        tap Yes
        wait 2
        dump bought.json
        tap Challenge_301/Play
        until-page LevelSelectedChallage
        tap LevelSelectedChallage/Play
        until-page Field
        dump playing.json
    )";
    const ScriptOutcome run = game.Play(script);
    ASSERT_EQ(run.status, 0) << run.errors;

    const json locked = run.Dump("locked.json");
    EXPECT_FALSE(locked["profile"].contains("hhh1")) << "not bought yet";
    EXPECT_EQ(StarsShown(locked), "12") << "four levels of three stars";
    const json asked = run.Dump("asked.json");
    EXPECT_EQ(asked["page"], "ChallengePanel");
    EXPECT_FALSE(asked["dialogs"].empty()) << "a question before the stars are spent";

    const json bought = run.Dump("bought.json");
    EXPECT_EQ(bought["profile"]["hhh1"], -1);
    EXPECT_EQ(StarsShown(bought), "2") << "the price is counted away";
    EXPECT_NE(std::find(bought["sounds"].begin(), bought["sounds"].end(), "TargetIsReached"),
              bought["sounds"].end())
        << bought["sounds"];

    const json playing = run.Dump("playing.json");
    EXPECT_EQ(playing["session"]["level"], 301);
}

}  // namespace
