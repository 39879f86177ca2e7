// A play from its start to its result page: the goal and limit routines, the offer of
// extra moves or time, the win and the loss.
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "tests/scenarios/ScenarioFixture.h"

using scenario::Scenario;

namespace {

// Two rows; swapping (2, 1) with (2, 0) makes a row of three reds worth 9 points. The
// four columns on the right keep a move of their own (7, 1) with (7, 0), so the board
// is never shuffled.
constexpr const char* kRows = R"(["YPROBPPOP", "RRGBGOYPY"])";

std::string LevelText(const std::string& extra) {
    return std::string(R"({"rows": )") + kRows + ", " + extra + "}";
}

// Steps until the page manager shows `page`; false after `seconds` of game time.
bool ReachPage(Scenario& s, const std::string& page, float seconds = 30) {
    return s.StepUntil([&] { return s.page() == page; }, seconds);
}

}  // namespace

TEST(SessionLifecycle, ResetAndStartPutAPlayInItsFirstState) {
    Scenario s(LevelText(R"("limit": 7, "limitation": "Moves")"));
    SessionAssistant& session = s.session();
    EXPECT_TRUE(session.isPlaying);
    EXPECT_TRUE(session.iteraction);
    EXPECT_EQ(session.movesCount, 7);
    EXPECT_EQ(session.score, 0);
    EXPECT_FALSE(session.reachedTheTarget);
    EXPECT_FLOAT_EQ(session.GetResource(), 1);
    EXPECT_EQ(s.page(), "Field");
    // The board builder adds one event before the session starts.
    EXPECT_EQ(session.eventCount, 1);
    EXPECT_TRUE(session.CanIWait() == Chip::busyList->empty());
}

TEST(SessionLifecycle, ScoreGoalReachedWinsAndShowsTheWinPage) {
    Scenario s(
        LevelText(R"("limit": 1, "firstStarScore": 5, "secondStarScore": 7, "thirdStarScore": 9)"));
    ASSERT_TRUE(s.WaitCalm());
    s.Swap({2, 1}, {2, 0});
    ASSERT_TRUE(ReachPage(s, "TargetIsReached")) << s.page();
    EXPECT_TRUE(s.session().reachedTheTarget);
    EXPECT_FALSE(s.session().iteraction);
    ASSERT_TRUE(ReachPage(s, "YouWin")) << s.page();
    EXPECT_FALSE(s.session().isPlaying);
    EXPECT_EQ(s.session().score, 9);
    EXPECT_FALSE(Slot::folder) << "the board is taken down";
}

TEST(SessionLifecycle, ScoreBetweenFirstAndThirdStarWinsWhenTheMovesRunOut) {
    Scenario s(LevelText(
        R"("limit": 1, "firstStarScore": 5, "secondStarScore": 50, "thirdStarScore": 90)"));
    ASSERT_TRUE(s.WaitCalm());
    s.Swap({2, 1}, {2, 0});
    ASSERT_TRUE(ReachPage(s, "YouWin")) << s.page();
    EXPECT_TRUE(s.session().reachedTheTarget);
}

TEST(SessionLifecycle, MovesRunOutBelowTheGoalOffersMovesThenLosesWhenDeclined) {
    Scenario s(LevelText(R"("limit": 1, "firstStarScore": 100)"));
    ASSERT_TRUE(s.WaitCalm());
    s.Swap({2, 1}, {2, 0});
    ASSERT_TRUE(ReachPage(s, "NoMoreMoves")) << s.page();
    EXPECT_EQ(s.session().movesCount, 0);
    EXPECT_TRUE(s.session().wait);
    // The offer stays open as long as nobody answers it.
    s.StepSeconds(5);
    EXPECT_EQ(s.page(), "NoMoreMoves");
    EXPECT_FALSE(s.session().limitationRoutineIsOver);

    s.session().Continue();  // declined
    ASSERT_TRUE(ReachPage(s, "YouLose")) << s.page();
    EXPECT_TRUE(s.session().outOfLimit);
    EXPECT_FALSE(s.session().reachedTheTarget);
    EXPECT_FALSE(s.session().isPlaying);
}

TEST(SessionLifecycle, AcceptedExtraMovesPlayOn) {
    Scenario s(LevelText(R"("limit": 1, "firstStarScore": 100)"), {.withProfile = true});
    ProfileAssistant& profile = *ProfileAssistant::main;
    ASSERT_TRUE(profile.local_profile);
    (*profile.local_profile)["move"] = 2;
    ASSERT_TRUE(s.WaitCalm());
    s.Swap({2, 1}, {2, 0});
    ASSERT_TRUE(ReachPage(s, "NoMoreMoves"));

    s.session().AddExtraMoves();
    EXPECT_EQ(s.session().movesCount, 5);
    EXPECT_EQ(profile.local_profile->GetItem("move"), 1);
    EXPECT_FALSE(s.session().wait);
    EXPECT_EQ(s.page(), "Field");
    s.StepSeconds(3);
    EXPECT_TRUE(s.session().isPlaying);
    EXPECT_FALSE(s.session().limitationRoutineIsOver);

    // Without the item the answer does nothing and the offer stays open.
    (*profile.local_profile)["move"] = 0;
    s.session().movesCount = 0;
    ASSERT_TRUE(ReachPage(s, "NoMoreMoves"));
    s.session().AddExtraMoves();
    EXPECT_EQ(s.session().movesCount, 0);
    EXPECT_TRUE(s.session().wait);
}

TEST(SessionLifecycle, RefusedSwapsCostNothing) {
    Scenario s(LevelText(R"("limit": 3)"));
    ASSERT_TRUE(s.WaitCalm());
    SessionAssistant& session = s.session();
    struct Case {
        const char* what;
        std::function<void()> set, undo;
    };
    const Case cases[] = {
        {"not playing", [&] { session.isPlaying = false; }, [&] { session.isPlaying = true; }},
        {"no interaction", [&] { session.iteraction = false; }, [&] { session.iteraction = true; }},
        {"a swap runs", [&] { session.swaping = true; }, [&] { session.swaping = false; }},
        {"a chip is busy",
         [&] {
             s.ChipAt({4, 1})->SetBusy(true);
         },
         [&] {
             s.ChipAt({4, 1})->SetBusy(false);
         }},
        {"no moves left", [&] { session.movesCount = 0; }, [&] { session.movesCount = 3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        s.Swap({2, 1}, {2, 0});
        s.Step(30);
        c.undo();
        EXPECT_EQ(session.movesCount, 3);
        EXPECT_EQ(session.score, 0);
        EXPECT_EQ(s.ColorAt({2, 1}), s.RealColor(1));
    }
    // With nothing in the way the same swap stands.
    s.Swap({2, 1}, {2, 0});
    s.WaitCalm();
    EXPECT_EQ(session.movesCount, 2);
}

// Only a chip and its neighbour swap: a request for cells apart, or across a wall, is
// refused like any other (the simulator and replays can ask for any two cells).
TEST(SessionLifecycle, SwapsOfCellsNotSideBySideAreRefused) {
    const struct {
        const char* what;
        const char* extra;
        int2 a, b;
    } cases[] = {
        // would make four purples in the top row
        {"six cells apart", R"("limit": 3)", {7, 1}, {1, 1}},
        // the row of three reds, but across a wall
        {"across a wall", R"("limit": 3, "wall_horizontal": [[2, 1]])", {2, 1}, {2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s(LevelText(c.extra));
        ASSERT_TRUE(s.WaitCalm());
        const int colorA = s.ColorAt(c.a);
        s.Swap(c.a, c.b);
        s.Step(30);
        EXPECT_FALSE(s.session().swaping);
        EXPECT_EQ(s.session().movesCount, 3);
        EXPECT_EQ(s.session().score, 0);
        EXPECT_EQ(s.ColorAt(c.a), colorA);
    }
}

TEST(SessionLifecycle, TimedLevelCountsSecondsOnlyAtNormalSpeed) {
    Scenario s(LevelText(R"("limit": 10, "limitation": "Time", "firstStarScore": 100)"));
    SessionAssistant& session = s.session();
    s.StepSeconds(3.5f);
    EXPECT_FLOAT_EQ(session.timeLeft, 6);  // one second at once, then one per second

    engine::Time::SetTimeScale(0.5f);
    s.StepSeconds(4);
    EXPECT_FLOAT_EQ(session.timeLeft, 6);
    engine::Time::SetTimeScale(1);

    ASSERT_TRUE(ReachPage(s, "NoMoreMoves", 20)) << s.page();
    EXPECT_FLOAT_EQ(session.timeLeft, 0);
    session.Continue();
    ASSERT_TRUE(ReachPage(s, "YouLose")) << s.page();
}

TEST(SessionLifecycle, TimedLevelStopsTheClockWhenTheGoalIsMet) {
    Scenario s(LevelText(
        R"("limit": 20, "limitation": "Time", "firstStarScore": 5, "thirdStarScore": 9)"));
    ASSERT_TRUE(s.WaitCalm());
    s.Swap({2, 1}, {2, 0});
    ASSERT_TRUE(s.StepUntil([&] { return s.session().targetRoutineIsOver; }, 10));
    const float left = s.session().timeLeft;
    EXPECT_GT(left, 10);
    ASSERT_TRUE(ReachPage(s, "YouWin")) << s.page();
    EXPECT_TRUE(s.session().reachedTheTarget);
}

TEST(SessionLifecycle, AWinWithMovesLeftSpendsThemOnTheBonus) {
    Scenario s(LevelText(R"("limit": 6, "firstStarScore": 5, "thirdStarScore": 9)"));
    ASSERT_TRUE(s.WaitCalm());
    s.Swap({2, 1}, {2, 0});
    ASSERT_TRUE(ReachPage(s, "TargetIsReached"));
    EXPECT_EQ(s.session().movesCount, 5);
    ASSERT_TRUE(ReachPage(s, "YouWin", 60)) << s.page();
    EXPECT_TRUE(s.session().isBurnLastMovesToPowerups);
    EXPECT_EQ(s.session().movesCount, 0);
    EXPECT_GE(s.session().score, 9);
}

TEST(SessionLifecycle, TheFirstWinPaysMoreCoinsThanALaterOne) {
    const std::string level = LevelText(R"("limit": 1, "firstStarScore": 5, "thirdStarScore": 9)");
    Scenario s(level, {.withProfile = true});
    UserProfile& record = *ProfileAssistant::main->local_profile;
    const int coins = record.GetItem("seed");
    ASSERT_TRUE(s.WaitCalm());
    s.Swap({2, 1}, {2, 0});
    ASSERT_TRUE(ReachPage(s, "YouWin"));
    EXPECT_EQ(record.GetItem("seed"), coins + 20);
    EXPECT_EQ(record.GetScore(1), 9);
    EXPECT_EQ(engine::SettingsStore::Current().GetInt("FirstWin", -1), 0);
}

TEST(SessionLifecycle, RestartAfterALossOpensTheLevelsPopupAgain) {
    Scenario s(LevelText(R"("limit": 1, "firstStarScore": 100)"), {.withProfile = true});
    s.session().DeveloperCommands()[1].second();  // "Fail the level"
    ASSERT_TRUE(ReachPage(s, "YouLose"));
    s.session().RestartLevel();
    ASSERT_TRUE(ReachPage(s, "LevelSelectedPopup")) << s.page();
    EXPECT_EQ(LevelProfile::main->level, 1);
    EXPECT_FALSE(s.session().isPlaying);
}

// Restarting from the pause page in the middle of a play, past the first star: the
// play left behind must not be won once its board (with the jelly or the blocks still
// to clear) is gone.
TEST(SessionLifecycle, RestartDuringAPlayLeavesThatPlayUndecided) {
    struct Case {
        const char* target;
        const char* legend;  // the cell (8, 0), away from the match
    };
    const Case cases[] = {
        {"Jelly", R"({"chip": "SimpleChip", "color_id": 4, "jelly_level": 1})"},
        {"Block", R"({"block_type": "Block", "block_level": 1})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Scenario s(std::string(R"({"rows": ["YPROBPPOP", "RRGBGOYPK"], "target": ")") + c.target +
                       R"(", "limit": 5, "firstStarScore": 5, "thirdStarScore": 9000,
                       "legend": {"K": )" +
                       c.legend + "}}",
                   {.withProfile = true});
        ASSERT_TRUE(s.WaitCalm());
        s.Play({2, 1}, {2, 0});
        ASSERT_EQ(s.session().score, 9);
        ASSERT_EQ(s.page(), "Field");
        const int coins = ProfileAssistant::main->local_profile->GetItem("seed");

        s.session().RestartLevel();
        ASSERT_TRUE(ReachPage(s, "LevelSelectedPopup")) << s.page();
        s.StepSeconds(10);
        EXPECT_EQ(s.page(), "LevelSelectedPopup");
        EXPECT_FALSE(s.session().reachedTheTarget);
        EXPECT_EQ(ProfileAssistant::main->local_profile->GetItem("seed"), coins);
    }
}

TEST(SessionLifecycle, WithoutMenusRestartAndQuitPlayTheLevelAgain) {
    Scenario s(LevelText(R"("limit": 3, "firstStarScore": 100)"),
               {.withProfile = true, .withMenus = false});
    ASSERT_TRUE(s.WaitCalm());
    s.Play({2, 1}, {2, 0});
    EXPECT_EQ(s.session().score, 9);

    s.session().Quit();
    ASSERT_TRUE(s.StepUntil([&] { return !s.session().isPlaying; }, 5));
    ASSERT_TRUE(s.StepUntil([&] { return s.session().isPlaying; }, 30)) << s.page();
    EXPECT_EQ(s.session().score, 0);
    EXPECT_EQ(s.session().movesCount, 3);
    EXPECT_EQ(s.page(), "Field");
    ASSERT_TRUE(s.WaitCalm());
    EXPECT_EQ(s.ColorAt({2, 1}), s.RealColor(1)) << "a fresh board\n" << s.Dump();
}

TEST(SessionLifecycle, PauseShowsThePausePageOnlyOnceADialogWasAnswered) {
    Scenario s(LevelText(R"("limit": 3)"));
    s.session().OnApplicationPause(true);
    EXPECT_EQ(s.page(), "Field") << "no dialog answered yet";
    s.session().HavePermission();
    s.session().OnApplicationPause(true);
    EXPECT_EQ(s.page(), "Pause");
}

// The window losing focus (or the app going to the background) reaches the session
// through the frame's input, as the platform reports it.
TEST(SessionLifecycle, TheAppGoingToTheBackgroundShowsThePausePageDuringAPlay) {
    struct Case {
        const char* what;
        bool answered;       // a dialog was answered before
        const char* before;  // "Field", "NoMoreMoves" (the offer is open) or "YouLose"
        const char* page;
    };
    const Case cases[] = {
        {"playing, a dialog answered", true, "Field", "Pause"},
        {"playing, no dialog answered yet", false, "Field", "Field"},
        {"the level is over", true, "YouLose", "YouLose"},
        // Resuming from the pause page would close the offer unanswered.
        {"the extra-moves offer is open", true, "NoMoreMoves", "NoMoreMoves"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s(LevelText(R"("limit": 1, "firstStarScore": 100)"));
        ASSERT_TRUE(s.WaitCalm());
        if (c.answered) s.session().HavePermission();
        const std::string before = c.before;
        if (before == "YouLose") s.session().DeveloperCommands()[1].second();  // "Fail the level"
        if (before == "NoMoreMoves") s.Swap({2, 1}, {2, 0});
        ASSERT_TRUE(ReachPage(s, before)) << s.page();
        s.inputQueue().push_back([](engine::Input& in) { in.appPauseChanged = true; });
        s.Step(2);
        EXPECT_EQ(s.page(), c.page);
    }
}

TEST(SessionLifecycle, DeveloperCommandsEndTheLevel) {
    {
        Scenario s(LevelText(R"("limit": 3, "firstStarScore": 100, "thirdStarScore": 300)"));
        s.session().DeveloperCommands()[0].second();  // "Complete the level"
        EXPECT_EQ(s.session().score, 300);
        ASSERT_TRUE(ReachPage(s, "YouWin")) << s.page();
    }
    {
        Scenario s(LevelText(R"("limit": 3)"));
        EXPECT_EQ(s.session().DeveloperCommands()[1].first, "Fail the level");
        s.session().DeveloperCommands()[1].second();
        ASSERT_TRUE(ReachPage(s, "YouLose")) << s.page();
    }
}

TEST(SessionLifecycle, ADropIsCollectedAtItsExitOnlyOnACalmBoard) {
    Scenario s(R"({"rows": ["YRP", "GDB"], "target": "SugarDrop", "targetSugarDropsCount": 1,
                   "limit": 5, "firstStarScore": 0,
                   "legend": {"D": {"chip": "Sugar", "tags": ["SugarDrop"]}}})");
    ASSERT_TRUE(s.built());
    Chip* busy = s.ChipAt({0, 1});
    busy->SetBusy(true);
    s.StepSeconds(1);
    EXPECT_EQ(s.session().targetSugarDropsCount, 0) << "something still moves";
    EXPECT_EQ(s.Kind({1, 0}), "Sugar");

    busy->SetBusy(false);
    ASSERT_TRUE(s.StepUntil([&] { return s.session().targetSugarDropsCount == 1; }, 2));
    s.StepSeconds(0.5f);
    EXPECT_EQ(s.Kind({1, 0}), "SimpleChip")
        << "the drop left its slot to fly away and the red fell in";
    EXPECT_FALSE(s.session().targetRoutineIsOver) << "the goal waits until the flying drop is gone";
    ASSERT_TRUE(ReachPage(s, "YouWin")) << s.page();
}

TEST(SessionLifecycle, ChipsUnderABlockerStayButTheirNeighboursMaySwap) {
    // The green at (2, 0) is held by a branch; the yellow at (0, 1) sits beside a crate.
    // The columns on the right keep a move, so the board is not shuffled.
    Scenario s(R"({"rows": ["YXROBPPOP", "RRGBGOYPY"], "limit": 5, "firstStarScore": 1000,
                   "legend": {"X": {"block_type": "Block", "block_level": 1}},
                   "layers": [{"rows": [".........", "..H......"],
                               "legend": {"H": {"block_type": "Branch", "block_level": 1}}}]})");
    ASSERT_TRUE(s.built());
    ASSERT_TRUE(s.WaitCalm());
    ASSERT_TRUE(s.SlotAt({2, 0})->block);
    s.Swap({2, 1}, {2, 0});
    s.Step(30);
    EXPECT_EQ(s.session().movesCount, 5);
    EXPECT_EQ(s.ColorAt({2, 1}), s.RealColor(1));

    // Beside the crate: the swap is allowed (it plays back, making nothing).
    s.Swap({0, 1}, {0, 0});
    s.Step(3);
    EXPECT_TRUE(s.session().swaping);
    ASSERT_TRUE(s.WaitCalm());
    EXPECT_EQ(s.session().movesCount, 5);
}

TEST(SessionLifecycle, NoSecondsLeftRefusesEverySwap) {
    Scenario s(LevelText(R"("limit": 3, "limitation": "Time", "firstStarScore": 1000)"));
    ASSERT_TRUE(s.WaitCalm());
    s.session().timeLeft = 0;
    s.Swap({2, 1}, {2, 0});
    s.Step(2);
    EXPECT_FALSE(s.session().swaping);
    EXPECT_EQ(s.session().score, 0);
}
