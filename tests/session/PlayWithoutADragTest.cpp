// Playing the real game without a drag: two clicks or a few keys make the same swap a
// drag makes, a pick can be dropped, and a whole level is won on the keyboard alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/Slot.h"
#include "content/BoardTemplates.h"
#include "content/Content.h"
#include "content/LevelPages.h"
#include "engine/AppOptions.h"
#include "engine/Backend.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "screens/DialogBonus.h"
#include "screens/UIAssistant.h"
#include "session/BoardCursor.h"
#include "session/SessionAssistant.h"
#include "sim/Script.h"
#include "sim/ScriptDriver.h"
#include "sim/ScriptTargets.h"
#include "tests/support/GameScript.h"

using game_test::GameScript;
using game_test::ScriptOutcome;
using json = nlohmann::json;

namespace {

// The keys that bring the keyboard's cursor to a cell of a full 9x9 board: the first
// arrow shows the cursor, eight more reach the bottom-left corner whatever cell it was
// on, then across and up.
std::string CursorTo(int x, int y) {
    std::string keys = "key Left\n";
    for (int i = 0; i < 8; ++i) keys += "key Left\nkey Down\n";
    for (int i = 0; i < x; ++i) keys += "key Right\n";
    for (int i = 0; i < y; ++i) keys += "key Up\n";
    return keys;
}

// What a swap decides: the move it took and the points of the match it made. (The
// chips that fall in afterwards depend on the frame the swap came in.)
json Outcome(const json& dump) {
    return {{"score", dump["session"]["score"]}, {"moves", dump["session"]["movesLeft"]}};
}

std::string Swapped(const std::string& how) {
    return "until-page Field\n" + how + "wait 4\ndump after.json\n";
}

TEST(PlayWithoutADrag, TwoClicksAndTheKeyboardSwapAsTheDragDoes) {
    GameScript game;
    const ScriptOutcome dragged = game.Play(Swapped("drag 2,7:3,7\n"), {"--level", "1"});
    ASSERT_EQ(dragged.status, 0) << dragged.errors;
    const json expected = Outcome(dragged.Dump("after.json"));
    ASSERT_EQ(expected["moves"], 19) << "the drag made a move";

    const struct {
        const char* name;
        std::string steps;
    } ways[] = {
        {"two clicks", "until-calm\ntap Slot_2x7\ntap Slot_3x7\n"},
        {"a click that moves the mark, then its neighbour",
         "until-calm\ntap Slot_6x2\ntap Slot_2x7\ntap Slot_3x7\n"},
        {"the keyboard", "until-calm\n" + CursorTo(2, 7) + "key Space\nkey Right\n"},
        {"a pick dropped and taken again",
         "until-calm\n" + CursorTo(2, 7) + "key Return\nkey Escape\nkey Return\nkey Right\n"},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        GameScript other;
        const ScriptOutcome run = other.Play(Swapped(way.steps), {"--level", "1"});
        ASSERT_EQ(run.status, 0) << run.errors;
        const json dump = run.Dump("after.json");
        EXPECT_EQ(Outcome(dump), expected);
        EXPECT_EQ(dump["page"], "Field") << "Escape dropped the pick and did not pause";
    }
}

TEST(PlayWithoutADrag, ClicksThatMakeNoSwap) {
    const struct {
        const char* name;
        const char* steps;
    } ways[] = {
        {"a chip clicked twice", "tap Slot_2x7\ntap Slot_2x7\ntap Slot_3x7\n"},
        {"two chips apart", "tap Slot_2x7\ntap Slot_4x7\n"},
        {"a click beside the board clears the mark", "tap Slot_2x7\ntap 600,205\ntap Slot_3x7\n"},
        {"Escape drops a click's mark", "tap Slot_2x7\nkey Escape\ntap Slot_3x7\n"},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        GameScript game;
        const ScriptOutcome run =
            game.Play(Swapped(std::string("until-calm\n") + way.steps), {"--level", "1"});
        ASSERT_EQ(run.status, 0) << run.errors;
        const json dump = run.Dump("after.json");
        EXPECT_EQ(dump["session"]["movesLeft"], 20);
        EXPECT_EQ(dump["page"], "Field");
    }
}

TEST(PlayWithoutADrag, EscapeWithoutAPickStillPauses) {
    GameScript game;
    const ScriptOutcome run = game.Play(
        "until-page Field\nuntil-calm\n" + CursorTo(4, 4) + "key Escape\nuntil-page Pause\n",
        {"--level", "1"});
    EXPECT_EQ(run.status, 0) << run.errors;
}

// A player on the keyboard alone: the script driver plays the real game, one short
// script of keys per move, each written after looking at the board as a player would
// (the move the game's own search rates best). Level 1 is won on one of a few seeds.
struct KeyboardPlayer : ::testing::Test {
    std::unique_ptr<engine::Runtime> runtime;

    void TearDown() override {
        runtime.reset();
        engine::AppOptions::Reset();
        engine::SettingsStore::SetCurrent(engine::SettingsStore::CreateInMemory());
    }
    void Start(uint64_t seed) {
        runtime.reset();
        engine::AppOptions::Reset();
        engine::SettingsStore::SetCurrent(engine::SettingsStore::CreateInMemory());
        content::RegisterContent();
        content::RegisterPageOptions();
        content::RegisterBoardOptions();
        std::string error;
        ASSERT_TRUE(engine::AppOptions::Parse(std::vector<std::string>{"--level", "1"}, error))
            << error;
        runtime =
            std::make_unique<engine::Runtime>(std::make_unique<engine::HeadlessBackend>(), seed);
        runtime->LoadSceneNow("Loader");
    }
    // Runs the steps; false (and a failure) when one cannot act.
    bool Run(const std::string& steps) {
        std::string error;
        const auto script = sim::ParseScript(steps, &error);
        if (!script) {
            ADD_FAILURE() << error;
            return false;
        }
        const sim::ScriptResult r = sim::RunScript(*runtime, *script, {});
        EXPECT_EQ(r.status, 0) << r.message;
        return r.status == 0;
    }
    // Until the board is calm for a swap; false when it is not within a minute.
    bool WaitForCalm() {
        std::string error;
        const auto script = sim::ParseScript("until-calm 60\n", &error);
        return script && sim::RunScript(*runtime, *script, {}).status == 0;
    }
    static std::string Page() {
        return UIAssistant::main ? UIAssistant::main->GetCurrentPage() : "";
    }
    static bool GiftWaits() {
        const DialogBonus* gift = engine::Runtime::Current().FindObjectOfType<DialogBonus>();
        return gift && !gift->answered() && !gift->CanIWait();
    }
    static bool Over() { return Page().rfind("YouWin", 0) == 0 || Page() == "YouLose"; }
    static std::string Arrow(int dx, int dy) {
        return dx > 0 ? "Right" : dx < 0 ? "Left" : dy > 0 ? "Up" : "Down";
    }
    // Plays the level to its end; the page it ends on.
    std::string Play() {
        if (!Run("until-page Field\n")) return "";
        for (int move = 0; move < 100; ++move) {
            // The level takes moves, or it is over.
            for (int frame = 0; frame < 60 * 60 && !BoardCursor::InPlay() && !Over(); ++frame)
                runtime->Step(1.0f / 60);
            if (!BoardCursor::InPlay()) break;
            if (!WaitForCalm()) {
                // The last move's cascade may decide the level while the board settles.
                if (!BoardCursor::InPlay() || Over()) break;
                ADD_FAILURE() << "the board did not settle for a swap";
                return "";
            }
            SessionAssistant* session = SessionAssistant::main.get();
            BoardCursor* cursor = BoardCursor::main.get();
            if (!session || !cursor) return "";
            if (!session->isPlaying) break;
            std::vector<SessionAssistant::Move> moves = session->FindMoves();
            if (moves.empty()) break;
            const auto best = std::max_element(
                moves.begin(), moves.end(),
                [](const auto& a, const auto& b) { return a.potencial < b.potencial; });
            std::string keys;
            if (!cursor->cursor) {
                if (!Run("key Left\n")) return "";  // shows the cursor
            }
            const Slot* at = cursor->cursor.get();
            if (!at) return "";
            for (int x = at->x(); x != best->from.x; x += x < best->from.x ? 1 : -1)
                keys += "key " + Arrow(best->from.x - x, 0) + "\n";
            for (int y = at->y(); y != best->from.y; y += y < best->from.y ? 1 : -1)
                keys += "key " + Arrow(0, best->from.y - y) + "\n";
            keys += "key Space\nkey " +
                    Arrow(best->to.x - best->from.x, best->to.y - best->from.y) + "\n";
            if (!Run(keys)) return "";
        }
        // The end bonus, the level's gift (taken with the keys too), the result page.
        for (int frame = 0; frame < 60 * 120 && !Over(); ++frame) {
            if (!Over() && sim::AimAt({"DialogBonus", "Take"}).screen) {
                if (!Run("wait 1\n")) return "";
                // Only while an item waits for its tap: keys pressed as the card closes
                // would reach the win card under it.
                if (GiftWaits() && !Run("key Tab\nkey Return\n")) return "";
                continue;
            }
            runtime->Step(1.0f / 60);
        }
        return Page();
    }
};

TEST_F(KeyboardPlayer, WinsLevelOneWithTheKeyboardAlone) {
    std::vector<std::string> ends;
    // The first few seeds: a good keyboard player wins most games of level 1.
    for (uint64_t seed = 2; seed <= 9; ++seed) {
        Start(seed);
        ends.push_back(Play());
        if (ends.back().rfind("YouWin", 0) == 0) return;
    }
    ADD_FAILURE() << "no keyboard game of level 1 was won: " << ::testing::PrintToString(ends);
}

}  // namespace
