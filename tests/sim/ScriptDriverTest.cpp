// The script driver on the real game: `match3 --headless --script FILE` started as a
// player would start it, its dumps read back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/Files.h"
#include "tests/sim/SimFixture.h"
#include "tests/support/GameScript.h"

namespace {

using game_test::GameScript;
using game_test::ScriptOutcome;
using nlohmann::json;

bool Contains(const json& list, const std::string& value) {
    for (const auto& v : list)
        if (v == value) return true;
    return false;
}

// Returns a pointer into `list`, or null when no entry matches, so the list must outlive the
// result; callers pass part of a named dump. The first match wins. Each entry visited needs a
// "name" key, since a const json cannot insert a missing one.
const json* FindByName(const json& list, const std::string& name) {
    for (const auto& v : list)
        if (v["name"] == name) return &v;
    return nullptr;
}

// The first move the simulator lists for the first board of a level.
std::string FirstListedMove(int level, int seed) {
    // Asks the simulator instead of fixing a move in the test, so the drag stays legal if the
    // level's data changes. The level and seed must be those of the board the game deals.
    const auto r = simtest::Sim(
        {"moves", "--level", std::to_string(level), "--seed", std::to_string(seed), "--json"});
    EXPECT_EQ(r.status, 0) << r.err;
    const json moves = json::parse(r.out)["moves"];
    // ASSERT macros cannot be used in a function that returns a value, so the failure is recorded
    // and a well-formed move is returned to keep the script parseable.
    if (moves.empty()) {
        ADD_FAILURE() << "level " << level << " seed " << seed << " lists no move";
        return "0,0:1,0";
    }
    const json& m = moves[0];
    return std::to_string(m["from"][0].get<int>()) + "," + std::to_string(m["from"][1].get<int>()) +
           ":" + std::to_string(m["to"][0].get<int>()) + "," +
           std::to_string(m["to"][1].get<int>());
}

TEST(ScriptDriverTest, PlaysLevelOneFromTheMainMenuWithOneDrag) {
    GameScript game;
    // The raw string is closed after "drag " so that the computed move can be spliced in, and a
    // second one carries the rest. Each until-page holds the script until that page is up, so the
    // next tap has its target.
    const ScriptOutcome run = game.Play(R"(
        # the hub, the avatar picker, the map, the level's card, the board
        until-page MainMenu
        dump menu.json
        tap Story
        wait 0.5
        tap Avatar_0
        # the first visit of a run offers the day's free spin
        until-page SpinWheel
        tap SpinWheel/Close
        until-page LevelList
        tap LevelButton_1
        until-page LevelSelectedPopup
        tap LevelSelectedPopup/Play
        until-page Field
        dump before.json
        drag )" + FirstListedMove(1, 1) +
                                        R"(
        wait 3
        dump after.json
    )");
    ASSERT_EQ(run.status, 0) << run.errors;

    const json menu = run.Dump("menu.json");
    EXPECT_EQ(menu["page"], "MainMenu");
    EXPECT_TRUE(menu["session"].is_null());
    EXPECT_TRUE(menu["board"].is_null());
    const json* story = FindByName(menu["buttons"], "Story");
    ASSERT_NE(story, nullptr) << menu["buttons"];
    EXPECT_EQ((*story)["text"], "Story");
    EXPECT_EQ((*story)["path"], "UI/MainMenu/Story");
    EXPECT_EQ(menu["inventory"]["life"], 5);
    EXPECT_EQ(menu["profile"]["Profile_current_level"], 1);

    const json before = run.Dump("before.json"), after = run.Dump("after.json");
    // Loading appears twice, at the start and again on entering the level. The spin wheel is
    // waited for as a page but does not enter the history.
    EXPECT_EQ(before["history"],
              json({"Loading", "MainMenu", "LevelList", "LevelSelectedPopup", "Loading", "Field"}));
    EXPECT_EQ(before["session"]["level"], 1);
    EXPECT_EQ(before["session"]["score"], 0);
    EXPECT_EQ(before["board"]["level"], 1);
    EXPECT_EQ(before["board"]["width"], 9);
    EXPECT_TRUE(Contains(before["sounds"], "Click")) << before["sounds"];

    EXPECT_GT(after["session"]["score"], 0);
    // Compared with the earlier dump rather than a constant, so the level's move allowance can
    // change without breaking this.
    EXPECT_EQ(after["session"]["movesLeft"], before["session"]["movesLeft"].get<int>() - 1);
    EXPECT_EQ(after["board"]["swapEvent"], 1);
    EXPECT_EQ(after["session"]["isPlaying"], true);
    EXPECT_TRUE(Contains(after["sounds"], "ChipHit")) << after["sounds"];
    EXPECT_FALSE(Contains(after["sounds"], "Click")) << "the menu's clicks went in the last dump";
}

TEST(ScriptDriverTest, OpensOnTheSimulatorsFirstBoard) {
    const struct { int level, seed; } cases[] = {{1, 1}, {3, 5}, {5, 2}, {9, 7}};
    for (const auto& c : cases) {
        const std::string level = std::to_string(c.level), seed = std::to_string(c.seed);
        GameScript game;
        // No step touches the board, so after the wait it still holds the deal that the simulator
        // computes from the same level and seed.
        const ScriptOutcome run = game.Play("until-page Field\nwait 3\ndump first.json\n",
                                            {"--level", level, "--seed", seed});
        ASSERT_EQ(run.status, 0) << run.errors;
        const auto sim = simtest::Sim({"dump", "--level", level, "--seed", seed, "--json"});
        ASSERT_EQ(sim.status, 0) << sim.err;
        EXPECT_EQ(run.Dump("first.json")["board"]["slots"], json::parse(sim.out)["slots"])
            << "level " << level << " seed " << seed;
    }
}

TEST(ScriptDriverTest, TheSameScriptSeedAndDataGiveTheSameDump) {
    const std::string script =
        "until-page Field\ndrag " + FirstListedMove(2, 9) + "\nwait 2\ndump end.json\n";
    GameScript first, second;
    const ScriptOutcome a = first.Play(script, {"--level", "2", "--seed", "9"});
    const ScriptOutcome b = second.Play(script, {"--level", "2", "--seed", "9"});
    ASSERT_EQ(a.status, 0) << a.errors;
    ASSERT_EQ(b.status, 0) << b.errors;
    // The raw bytes are compared, not the parsed JSON, so key order and number formatting must
    // repeat as well.
    const auto one = engine::ReadFile(a.folder + "end.json");
    const auto two = engine::ReadFile(b.folder + "end.json");
    ASSERT_TRUE(one && two);
    // The save's times too: a script's calendar starts at the same moment every run.
    EXPECT_EQ(*one, *two);
}

TEST(ScriptDriverTest, TapsReachButtonsByTextByPathAndByCanvasPoint) {
    GameScript game;
    // Three ways to aim are mixed: `Sound/Switch` is a path, `Quit level` is a button's text, and
    // `360,635` is a canvas point. Canvas y grows upwards, so 635 is 5 units below the middle at
    // 640. The dump follows the switch directly, so the saved volume must change without a wait.
    const ScriptOutcome run = game.Play(R"(
        until-page Field
        key Escape
        until-page Pause
        tap Sound/Switch
        dump paused.json
        wait 1
        tap Quit level
        until-page SpinWheel
        tap SpinWheel/Close
        until-page LevelList
        tap Back
        until-page MainMenu
        # the hub's story button: centred, 5 units below the middle of 720 x 1280
        tap 360,635
        wait 0.5
        tap Avatar_1
        until-page LevelList
        tap LevelButton_1
        until-page LevelSelectedPopup 5
        tap Play
        until-page Field
    )",
                                        {"--level", "1"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const json paused = run.Dump("paused.json");
    EXPECT_EQ(paused["page"], "Pause");
    // The switch turned the effects off, and the save holds it.
    EXPECT_EQ(paused["profile"]["SFX Volume"], 0.0);
    // The button's name is just Quit, which shows that the tap on `Quit level` found it by its
    // text.
    const json* quit = FindByName(paused["buttons"], "Quit");
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ((*quit)["text"], "Quit level");
}

TEST(ScriptDriverTest, AStepThatCannotActEndsTheRunNamingItsLine) {
    // Every script here parses; the failure comes when the step runs against the game. `step`
    // needs to match only the start of what the message quotes, so the shot case can stop before
    // the file name.
    const struct {
        const char* what;
        std::string script;
        std::vector<std::string> options;
        std::string step;  // how the message names the step
        std::string why;
    } cases[] = {
        {"nothing by that name",
         "until-page MainMenu\ntap Nowhere\n",
         {},
         "line 2 (tap Nowhere)",
         "no element, scene object or button text is \"Nowhere\""},
        {"a panel that is not shown",
         "until-page MainMenu\ntap LevelSelectedPopup/Play\n",
         {},
         "line 2 (tap LevelSelectedPopup/Play)",
         "nothing active is named \"LevelSelectedPopup\""},
        {"a button of another page",
         "until-page Field\ntap Play\n",
         {"--level", "1"},
         "line 2 (tap Play)",
         "\"Play\" is hidden"},
        {"a page that never comes",
         "until-page Field\nuntil-page YouWin 2\n",
         {"--level", "1"},
         "line 2 (until-page YouWin 2)",
         "the page \"YouWin\" did not come within 2 s (the page is \"Field\")"},
        {"an element that never shows",
         "until-page MainMenu\nuntil-shown LevelSelectedPopup/Play 1\n",
         {},
         "line 2 (until-shown LevelSelectedPopup/Play 1)",
         "\"LevelSelectedPopup/Play\" was not shown within 1 s"},
        {"a page the game lacks",
         "until-page MainMenu\nuntil-page Nowhere\n",
         {},
         "line 2 (until-page Nowhere)",
         "the game has no page \"Nowhere\""},
        {"cells apart",
         "until-page Field\ndrag 0,0:2,0\n",
         {"--level", "1"},
         "line 2 (drag 0,0:2,0)",
         "cells 0,0 and 2,0 are not side by side"},
        {"a cell off the board",
         "until-page Field\ndrag 20,20:20,21\n",
         {"--level", "1"},
         "line 2 (drag 20,20:20,21)",
         "the board has no cell 20,20"},
        {"a shot without a window",
         "until-page MainMenu\nshot menu.png\n",
         {},
         "line 2 (shot ",
         "a screenshot needs the window"},
        {"a dump that cannot be written",
         "dump /nonexistent/dump.json\n",
         {},
         "line 1 (dump /nonexistent/dump.json)",
         "cannot write /nonexistent/dump.json"},
    };
    for (const auto& c : cases) {
        GameScript game;
        // A step that wrongly let the run continue would leave this extra dump behind, which the
        // last check looks for.
        const ScriptOutcome run = game.Play(c.script + "dump after.json\n", c.options);
        // Status 4 marks a step that failed during play, while the tests below expect 2 when the
        // script is refused or the game cannot start.
        EXPECT_EQ(run.status, 4) << c.what << "\n" << run.errors;
        // The message names the file and the line.
        EXPECT_NE(run.errors.find("script.txt " + c.step), std::string::npos) << c.what << ":\n"
                                                                              << run.errors;
        EXPECT_NE(run.errors.find(c.why), std::string::npos) << c.what << ":\n" << run.errors;
        EXPECT_FALSE(run.Has("after.json")) << c.what << ": the run went on";
    }
}

TEST(ScriptDriverTest, AFileThatIsNoScriptIsRefusedBeforeTheGameStarts) {
    GameScript game;
    const ScriptOutcome bad = game.Play("until-page MainMenu\nfly away\ndump never.json\n");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.errors.find("line 2: unknown step 'fly'"), std::string::npos) << bad.errors;
    const ScriptOutcome frames = game.Play("wait 1\n", {"--frames", "10"});
    EXPECT_EQ(frames.status, 2);
    EXPECT_NE(frames.errors.find("drop --frames"), std::string::npos) << frames.errors;
}

TEST(ScriptDriverTest, AGameThatCannotStartEndsTheScriptAsItEndsThePlay) {
    GameScript game;
    // The script is well formed, but the game cannot start on this level, so status 2 comes from
    // the start itself and not from the until-page step, which would end with 4.
    const ScriptOutcome run = game.Play("until-page Field\ndump never.json\n", {"--level", "999"});
    EXPECT_EQ(run.status, 2) << run.errors;
    EXPECT_NE(run.errors.find("999"), std::string::npos) << run.errors;
    EXPECT_FALSE(run.Has("never.json"));
}

TEST(ScriptDriverTest, SoundsAreThosePlayedSinceTheLastDump) {
    GameScript game;
    // Each dump empties the list of sounds: the first finds none, the second holds the tap's
    // click, and the third, with nothing played in between, is empty again.
    const ScriptOutcome run = game.Play(R"(
        until-page MainMenu
        dump quiet.json
        tap Story
        dump tapped.json
        dump again.json
    )");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.Dump("quiet.json")["sounds"], json::array());
    EXPECT_EQ(run.Dump("tapped.json")["sounds"], json({"Click"}));
    EXPECT_EQ(run.Dump("again.json")["sounds"], json::array());
}

TEST(ScriptDriverTest, TheRunEndsWhenTheGameQuits) {
    GameScript game;
    // The second tap must reach the card's Quit, since the hub's button of the same name is
    // covered. The game then ends with two steps left, which counts as success: status 0 and no
    // late dump.
    const ScriptOutcome run = game.Play(R"(
        until-page MainMenu
        tap Quit
        until-page Exit
        # two buttons are named Quit now: the card's, and the hub's under the card
        tap Quit
        wait 1
        dump late.json
    )");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_FALSE(run.Has("late.json"));
}

TEST(ScriptDriverTest, AShotWritesWhatTheWindowShows) {
    GameScript game;
    // Passing false here runs the game with a window; under the default, a shot step fails, as the
    // table above shows.
    const ScriptOutcome run = game.Play("until-page MainMenu\nshot menu.png\n", {}, false);
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto png = engine::ReadFile(run.folder + "menu.png");
    ASSERT_TRUE(png);
    // A PNG opens with 8 signature bytes, then the header chunk's length and type, 4 bytes each,
    // so the width sits at 16 and the height at 20. Reading both takes the first 24 bytes.
    ASSERT_GT(png->size(), 24u);
    EXPECT_EQ(png->substr(1, 3), "PNG");
    // The width and height of the header: the window's 540 x 960.
    const auto word = [&](size_t at) {
        uint32_t v = 0;
        // PNG integers are big-endian: bytes 0, 0, 3, 192 give 3 * 256 + 192 = 960. The cast
        // matters because 192 would be negative in a signed char, and OR-ing that in would set the
        // higher bits.
        for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>((*png)[at + i]);
        return v;
    };
    EXPECT_EQ(word(16), 540u);
    EXPECT_EQ(word(20), 960u);
}

}  // namespace
