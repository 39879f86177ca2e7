/*
 * Checks the script language itself, without running a game: text goes in, and out come typed
 * steps or an error that names the line. Single lines go through a helper that insists on exactly
 * one step, and the tests then compare the fields that its kind uses. Reading from a file adds a
 * size limit and puts the path in front of the message.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Files.h"
#include "sim/Script.h"
#include "tests/engine/StorageTestSupport.h"

namespace {

using Kind = sim::ScriptStep::Kind;

// Parses a line that should hold exactly one step. When it does not, the failure is recorded and
// an empty step returned, so the caller's checks go on without reading a missing element.
sim::ScriptStep One(const std::string& line) {
    std::string error;
    const auto script = sim::ParseScript(line, &error);
    EXPECT_TRUE(script) << line << ": " << error;
    if (!script || script->steps.size() != 1) {
        ADD_FAILURE() << line << " is not one step";
        return {};
    }
    return script->steps[0];
}

TEST(ScriptTest, TapAimsAtANameAPathOrAPoint) {
    // Spaces around the argument and around each slash are dropped, while those inside a name
    // stay. Two numbers make a point, negative and fractional ones included; anything else is a
    // name or path, so `1,x` is a name.
    const struct {
        const char* line;
        std::vector<std::string> path;
        bool point;
        engine::Vec2 at;
    } cases[] = {
        {"tap Play", {"Play"}, false, {}},
        {"tap   Quit level  ", {"Quit level"}, false, {}},  // a button's text has spaces
        {"tap LevelSelectedPopup/Play", {"LevelSelectedPopup", "Play"}, false, {}},
        {"tap Pause / Music / Switch", {"Pause", "Music", "Switch"}, false, {}},
        {"tap Slot_3x4", {"Slot_3x4"}, false, {}},
        {"tap 360,640", {}, true, {360, 640}},
        {"tap 12.5, -3", {}, true, {12.5f, -3}},
        {"tap 1,x", {"1,x"}, false, {}},  // not two numbers: a name
    };
    for (const auto& c : cases) {
        const sim::ScriptStep step = One(c.line);
        EXPECT_EQ(step.kind, Kind::Tap) << c.line;
        EXPECT_EQ(step.path, c.path) << c.line;
        // This has to be an ASSERT, since the point is dereferenced below when one is expected.
        ASSERT_EQ(step.point.has_value(), c.point) << c.line;
        if (c.point) {
            EXPECT_EQ(*step.point, c.at) << c.line;
        }
    }
}

TEST(ScriptTest, EveryOtherStepReadsItsArguments) {
    const sim::ScriptStep drag = One("drag 2,7 : 3,7");
    EXPECT_EQ(drag.kind, Kind::Drag);
    EXPECT_EQ(drag.cells, (sim::CellSwap{{2, 7}, {3, 7}}));

    const struct {
        const char* line;
        engine::Key key;
    } keys[] = {{"key Escape", engine::Key::Escape}, {"key Return", engine::Key::Enter},
                {"key Enter", engine::Key::Enter},   {"key F11", engine::Key::F11},
                {"key Left", engine::Key::Left},     {"key Space", engine::Key::Space},
                {"key Tab", engine::Key::Tab}};
    for (const auto& k : keys) {
        const sim::ScriptStep step = One(k.line);
        EXPECT_EQ(step.kind, Kind::Key) << k.line;
        EXPECT_EQ(step.key, k.key) << k.line;
    }

    const sim::ScriptStep wheel = One("wheel -1.5");
    EXPECT_EQ(wheel.kind, Kind::Wheel);
    EXPECT_EQ(wheel.wheel, -1.5f);
    // 20 is still accepted, while 21 and 0 are refused in the table of errors below.
    EXPECT_EQ(One("wheel 20").wheel, 20);

    EXPECT_EQ(One("wait 2.5").seconds, 2.5);
    EXPECT_EQ(One("wait 0").seconds, 0);
    const sim::ScriptStep page = One("until-page Field");
    EXPECT_EQ(page.kind, Kind::UntilPage);
    EXPECT_EQ(page.name, "Field");
    EXPECT_EQ(page.seconds, sim::kDefaultPageWait);
    EXPECT_EQ(One("until-page YouWin 90").seconds, 90);
    // Here the last word is read as seconds, unlike in tap, where `Quit level` stays one name. A
    // last word that is no number is refused, as `Take later` shows below.
    const sim::ScriptStep shown = One("until-shown DialogBonus/Take 12");
    EXPECT_EQ(shown.kind, Kind::UntilShown);
    EXPECT_EQ(shown.path, (std::vector<std::string>{"DialogBonus", "Take"}));
    EXPECT_EQ(shown.seconds, 12);
    EXPECT_EQ(One("until-shown Take").seconds, sim::kDefaultPageWait);
    const sim::ScriptStep calm = One("until-calm");
    EXPECT_EQ(calm.kind, Kind::UntilCalm);
    EXPECT_EQ(calm.seconds, sim::kDefaultPageWait);
    EXPECT_EQ(One("until-calm 5").seconds, 5);

    const sim::ScriptStep dump = One("dump out/after swap.json");
    EXPECT_EQ(dump.kind, Kind::Dump);
    // The file name is the whole rest of the line, spaces and slashes included.
    EXPECT_EQ(dump.name, "out/after swap.json");
    EXPECT_EQ(One("shot menu.png").kind, Kind::Shot);
}

TEST(ScriptTest, StepsKeepTheirLineNumbersPastCommentsAndBlankLines) {
    std::string error;
    const auto script =
        sim::ParseScript("# level one\n\n  until-page MainMenu\r\n\t# tap it\ntap Play\n", &error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->steps.size(), 2u);
    EXPECT_EQ(script->steps[0].line, 3);
    EXPECT_EQ(script->steps[0].text, "until-page MainMenu");
    EXPECT_EQ(script->steps[1].line, 5);
}

TEST(ScriptTest, ALineThatIsNoStepIsRefusedWithItsNumber) {
    // `wait nan` is a case of its own: NaN compares false with any bound, so a plain test for
    // values too small or too large would let it through.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"jump Play", "line 1: unknown step 'jump'"},
        {"# ok\ntap", "line 2: tap needs a name"},
        {"tap Pause//Switch", "line 1: tap Pause//Switch: an empty name"},
        {"drag 1,1", "line 1: drag takes two cells"},
        {"drag a,b:c,d", "line 1: drag takes two cells"},
        {"key Shift", "line 1: unknown key 'Shift'"},
        {"until-calm soon", "line 1: until-calm takes a number"},
        {"wheel", "line 1: wheel takes a number of notches"},
        {"wheel 0", "line 1: wheel takes a number of notches"},
        {"wheel 21", "line 1: wheel takes a number of notches"},
        {"wheel up", "line 1: wheel takes a number of notches"},
        {"wait", "line 1: wait takes a number"},
        {"wait -1", "line 1: wait takes a number"},
        {"wait 1e9", "line 1: wait takes a number"},
        {"wait nan", "line 1: wait takes a number"},
        {"until-page", "line 1: until-page takes a page name"},
        {"until-page Field 5 6", "line 1: until-page takes a page name"},
        {"until-page Field soon", "line 1: until-page takes a number"},
        {"until-shown", "line 1: until-shown takes a name"},
        {"until-shown A//B", "line 1: until-shown A//B: an empty name"},
        {"until-shown Take later", "line 1: until-shown takes a number"},
        {"dump", "line 1: dump needs a file name"},
        {"shot menu.jpg", "line 1: shot writes a PNG"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(sim::ParseScript(c.text, &error)) << c.text;
        // rfind from position 0 can match only at the start, so the message must begin with this
        // text; what follows is free.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " -> " << error;
    }
}

TEST(ScriptTest, AFileIsReadWithinItsSizeLimit) {
    engine_test::TempDirectory dir;
    std::string error;
    EXPECT_FALSE(sim::ReadScriptFile(dir.File("none.txt"), error));
    EXPECT_EQ(error, dir.File("none.txt") + ": cannot be read");

    // One byte past the limit, and all of it a comment, so the size alone is the reason for
    // refusal.
    ASSERT_TRUE(engine::WriteFileAtomically(dir.File("big.txt"),
                                            std::string(sim::kMaxScriptBytes + 1, '#')));
    EXPECT_FALSE(sim::ReadScriptFile(dir.File("big.txt"), error));
    EXPECT_NE(error.find("at most"), std::string::npos) << error;

    ASSERT_TRUE(engine::WriteFileAtomically(dir.File("bad.txt"), "wait 1\nwait x\n"));
    EXPECT_FALSE(sim::ReadScriptFile(dir.File("bad.txt"), error));
    EXPECT_EQ(error.rfind(dir.File("bad.txt") + " line 2: ", 0), 0u) << error;

    ASSERT_TRUE(engine::WriteFileAtomically(dir.File("good.txt"), "wait 1\n"));
    // `error` still holds the last message going in, so success is judged by the returned script.
    const auto script = sim::ReadScriptFile(dir.File("good.txt"), error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->steps.size(), 1u);
}

}  // namespace
