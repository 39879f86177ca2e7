/*
 * Drives the pages around a level, such as the bar, pause, offer and result pages, through real
 * presses and frames. The fixture sets up a level and a session, builds the pages over them and
 * then lets each test change that state before showing a page. Buttons reach the session through
 * replaceable hooks, which the tests fill with functions that note their name in a list. Page
 * changes are animated and refused while another one runs, so a test must let each settle before
 * the next and before it ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/GameCamera.h"
#include "board/LevelProfile.h"
#include "content/LevelPages.h"
#include "content/pages/ResultCard.h"
#include "engine/AppOptions.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIToggle.h"
#include "profile/ItemCounter.h"
#include "profile/ProfileAssistant.h"
#include "screens/BackKeys.h"
#include "screens/CPanel.h"
#include "screens/LevelPageLink.h"
#include "screens/UIAssistant.h"
#include "session/SessionAssistant.h"
#include "session/SessionHooks.h"
#include "tests/support/MenuPages.h"

using namespace engine;

namespace {

// The game's UI on a 720 x 1280 screen (canvas units are pixels) over a session that
// is not playing, a level of 1000/2000/3000 points and a record in memory.
struct PagesFixture : game_test::MenuPages {
    SessionAssistant* session = nullptr;
    // The hooks append here in the order they are called, so one comparison checks which buttons
    // worked, how often and in what order.
    std::vector<std::string> calls;

    void SetUp() override {
        // The level must exist before Level() is used, and both it and the session are in place
        // before the pages are built over them.
        LevelProfile::main = std::make_shared<LevelProfile>();
        Level().level = 1;
        Level().firstStarScore = 1000;
        Level().secondStarScore = 2000;
        Level().thirdStarScore = 3000;
        Level().limit = 20;
        session = runtime.CreateObject("Session")->AddComponent<SessionAssistant>();
        session->movesCount = 20;
        BuildPages(false);
    }
    LevelProfile& Level() { return *LevelProfile::main; }
    void TearDown() override {
        AppOptions::Reset();
        // The level and the options are static and would otherwise carry over into the next test.
        LevelProfile::main.reset();
        // The counter is static too. A test whose last act changes the page must therefore call
        // Settle() before it returns.
        EXPECT_EQ(CPanel::uiAnimation, 0) << "a transition was left running";
    }
    // Shows a page and waits for its clips to end.
    void Show(const std::string& page) {
        ui->ShowPage(page);
        Settle();
    }
    GameObject* Find(const std::string& path) { return root->FindDescendant(path); }
    // The press needs a visible object but not an enabled one, so it can also show that a disabled
    // button does nothing. A failed ASSERT here leaves only this helper, and the test goes on.
    void Click(const std::string& path) {
        GameObject* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path;
        PressAt(*o);
    }
    // A wrong path comes back as text, so the failed comparison prints the path. An object that is
    // found must carry a label.
    std::string Text(const std::string& path) {
        GameObject* o = Find(path);
        return o ? o->GetComponent<UILabel>()->text : "<missing " + path + ">";
    }
    // The page must be registered, since the result is a reference.
    const UIAssistant::Page& Page(const std::string& name) {
        const UIAssistant::Page* p = ui->FindPage(name);
        EXPECT_NE(p, nullptr) << name;
        return *p;
    }
};

TEST_F(PagesFixture, EveryLevelPageExistsWithAnimatedPanelsAndLoadingIsTheDefault) {
    for (const std::string& name : content::LevelPageNames()) {
        const UIAssistant::Page* page = ui->FindPage(name);
        ASSERT_NE(page, nullptr) << name;
        EXPECT_FALSE(page->panels.empty()) << name;
        for (const auto& panel : page->panels) {
            ASSERT_TRUE(panel) << name;
            ASSERT_NE(panel->anim, nullptr) << name;
            // A clip of no length would mean that the panel has no such clip to play, and the page
            // would change without a transition.
            EXPECT_GT(panel->anim->ClipLength(panel->show), 0) << name << " shows with a clip";
            EXPECT_GT(panel->anim->ClipLength(panel->hide), 0) << name << " hides with a clip";
        }
    }
    ASSERT_NE(ui->GetDefaultPage(), nullptr);
    EXPECT_EQ(ui->GetDefaultPage()->name, "Loading");
    // The default page is already the first history entry, which is why later tests expect
    // "Loading" in front.
    EXPECT_EQ(ui->history, (std::vector<std::string>{"Loading"}));
    EXPECT_EQ(CPanel::uiAnimation, 0) << "the default page is shown at once";
}

TEST_F(PagesFixture, TheLevelPagesKeepTheBoardBarWhileTheResultPagesDoNot) {
    // Tells whether a page lists a panel, found by its object's name. A panel shared by two pages
    // can stay in place when one follows the other.
    auto lists = [&](const std::string& page, const std::string& panel) {
        const auto& panels = Page(page).panels;
        return std::any_of(panels.begin(), panels.end(),
                           [&](const auto& p) { return p->gameObject().name == panel; });
    };
    for (const char* page : {"Field", "Pause", "TargetIsReached", "NoMoreMoves"})
        EXPECT_TRUE(lists(page, "FieldHud")) << page;
    for (const char* page : {"YouWin", "YouWinBestScore", "YouLose", "Loading"})
        EXPECT_FALSE(lists(page, "FieldHud")) << page;
}

TEST_F(PagesFixture, PageChangesAnimateAndRefuseToOverlap) {
    ui->ShowPage("Field");
    EXPECT_GT(CPanel::uiAnimation, 0) << "the bar slides in, the loading page fades out";
    // This request is dropped, not queued: after Settle() the page is still Field, and Pause has
    // to be asked for again.
    ui->ShowPage("Pause");
    EXPECT_EQ(ui->GetCurrentPage(), "Field") << "refused during the transition";
    Settle();
    EXPECT_FALSE(Find("Loading")->activeSelf()) << "the hide clip ends by hiding the panel";
    EXPECT_TRUE(Find("FieldHud")->activeSelf());
    ui->ShowPage("Pause");
    EXPECT_EQ(ui->GetCurrentPage(), "Pause");
    Settle();
    ui->ShowPreviousPage();
    EXPECT_EQ(ui->GetCurrentPage(), "Field");
    Settle();
    // Going back removes Pause from the history and does not add Field a second time.
    EXPECT_EQ(ui->history, (std::vector<std::string>{"Loading", "Field"}));
    EXPECT_FALSE(Find("Pause")->activeSelf());
}

TEST_F(PagesFixture, PauseFreezesTheGameWhileItsCardStillAnimates) {
    Show("Field");
    const double before = runtime.time();
    ui->ShowPage("Pause");
    // No frame has run yet, so the page change itself stops the game's time.
    EXPECT_EQ(runtime.timeScale(), 0);
    int frames = 0;
    // The limit ends the loop if the clip waits on game time, which stands still here. The two
    // checks after it tell a clip that was skipped (too few frames) from one that never ended
    // (120).
    while (CPanel::uiAnimation > 0 && frames < 120) {
        runtime.Step(kFrame);
        ++frames;
    }
    EXPECT_GT(frames, 5) << "the card's clip ran in real time";
    EXPECT_LT(frames, 120);
    // An exact comparison is right: with a time scale of 0 nothing may be added at all.
    EXPECT_EQ(runtime.time(), before) << "no game time passed under the pause page";
    EXPECT_FLOAT_EQ(Find("Pause/Card")->localScale.x, 1) << "the card ended at full size";
    Click("Pause/Card/Body/Resume");
    EXPECT_EQ(ui->GetCurrentPage(), "Field");
    EXPECT_EQ(runtime.timeScale(), 1);
    Settle();
}

TEST_F(PagesFixture, PauseButtonsReachTheSession) {
    // These stand in for the session and leave the page as it is, so Quit can still be pressed
    // after Restart.
    LevelPageLink::restartLevel = [this] { calls.push_back("restart"); };
    LevelPageLink::quitLevel = [this] { calls.push_back("quit"); };
    Show("Field");
    Click("FieldHud/Bottom/PauseButton");
    ASSERT_EQ(ui->GetCurrentPage(), "Pause");
    // Pressed without settling first, while the card is still coming in.
    Click("Pause/Card/Body/Restart");
    EXPECT_TRUE(calls.empty()) << "a press during the show clip is ignored";
    Settle();
    Click("Pause/Card/Body/Restart");
    Click("Pause/Card/Body/Quit");
    EXPECT_EQ(calls, (std::vector<std::string>{"restart", "quit"}));
}

TEST_F(PagesFixture, PauseSwitchesShowAndChangeTheSound) {
    // The two start out different, so switches wired to each other's setting would already show
    // the wrong state.
    bool music = false, sound = true;
    LevelPageLink::musicOn = [&] { return music; };
    LevelPageLink::soundOn = [&] { return sound; };
    LevelPageLink::setMusicOn = [&](bool on) { music = on; };
    LevelPageLink::setSoundOn = [&](bool on) { sound = on; };
    Show("Field");
    Show("Pause");
    auto* musicSwitch = Find("Pause/Card/Body/Music/Switch")->GetComponent<UIToggle>();
    auto* soundSwitch = Find("Pause/Card/Body/Sound/Switch")->GetComponent<UIToggle>();
    EXPECT_FALSE(musicSwitch->isOn());
    EXPECT_TRUE(soundSwitch->isOn());
    // One press must flip the switch and pass the new value to its own setter: music goes from off
    // to on, sound from on to off.
    Click("Pause/Card/Body/Music/Switch");
    Click("Pause/Card/Body/Sound/Switch");
    EXPECT_TRUE(music);
    EXPECT_FALSE(sound);
}

TEST_F(PagesFixture, TheBackKeyPausesAPlayAndResumesItFromThePausePage) {
    // The back key asks this hook whether a level is being played; here the answer is fixed, as no
    // session is playing.
    BackKeyHooks::isInPlay = [] { return true; };
    Show("Field");
    PressBack();
    EXPECT_EQ(ui->GetCurrentPage(), "Pause");
    Settle();
    // The first transition has settled by now; otherwise this second page change would be refused.
    PressBack();
    EXPECT_EQ(ui->GetCurrentPage(), "Field") << "Escape presses the resume button";
    Settle();
}

struct OfferCase {
    bool timed;
    // How many of the matching item the player owns; with none, the accept button is disabled.
    int items;
    const char* title;
    const char* accept;
    const char* expectedCall;  // of the accept button
    bool interactable;
};

// The fixture is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class NoMoreMovesOffer : public PagesFixture, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(NoMoreMovesOffer, OffersTheLevelsOwnLimitKind) {
    const OfferCase& c = GetParam();
    // The limit kind decides the title, the wording of the offer and which item is counted as
    // owned.
    Level().limitation = c.timed ? Limitation::Time : Limitation::Moves;
    (*profile->local_profile)[c.timed ? "time" : "move"] = c.items;
    LevelPageLink::addExtraMoves = [this] { calls.push_back("moves"); };
    LevelPageLink::addExtraTime = [this] { calls.push_back("time"); };
    LevelPageLink::continueLevel = [this] { calls.push_back("continue"); };
    Show("Field");
    Show("NoMoreMoves");
    EXPECT_EQ(Text("NoMoreMoves/Card/Ribbon/Title"), c.title);
    EXPECT_EQ(Text("NoMoreMoves/Card/Body/Accept/Face/Label"), c.accept);
    EXPECT_EQ(Text("NoMoreMoves/Card/Body/Owned"), "You have: " + std::to_string(c.items));
    EXPECT_EQ(Find("NoMoreMoves/Card/Body/Accept")->GetComponent<UIButton>()->interactable,
              c.interactable);
    // With no item left this press must do nothing, although the button is visible.
    Click("NoMoreMoves/Card/Body/Accept");
    Click("NoMoreMoves/Card/Body/Decline");
    // With one time item the calls are "time", "continue"; with no item, only "continue". The
    // accept hook leaves the page open, so Decline can be pressed after it.
    std::vector<std::string> expected;
    if (c.interactable) expected.push_back(c.expectedCall);
    expected.push_back("continue");
    EXPECT_EQ(calls, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, NoMoreMovesOffer,
    ::testing::Values(OfferCase{false, 2, "Out of moves!", "+5 moves", "moves", true},
                      OfferCase{true, 1, "Out of time!", "+15 seconds", "time", true},
                      OfferCase{false, 0, "Out of moves!", "+5 moves", "", false}));

// Each shelf button's corner badge (its count, or the plus of the store) stands out of
// the button but stays clear of the buttons beside it, and on the screen.
TEST_F(PagesFixture, TheShelfsBadgesStayClearOfTheNeighbouringButtons) {
    Show("Field");
    GameObject* shelf = Find("FieldHud/Bottom/Shelf/Boosters");
    ASSERT_NE(shelf, nullptr);
    std::vector<GameObject*> buttons;
    // Buttons hidden on this level take no room, so they are left out.
    for (int i = 0; i < shelf->childCount(); ++i)
        if (shelf->GetChild(i)->activeInHierarchy()) buttons.push_back(shelf->GetChild(i));
    // With a single button there would be no neighbour to compare, and the test would pass without
    // checking anything.
    ASSERT_GE(buttons.size(), 2u);
    const auto rect = [](const GameObject& o) {
        return o.GetComponent<RectTransform>()->screenRect();
    };
    // Two rectangles are apart if one lies wholly to a side of the other; sharing an edge still
    // counts as apart.
    const auto apart = [](const Rect& a, const Rect& b) {
        return a.xMax() <= b.x || b.xMax() <= a.x || a.yMax() <= b.y || b.yMax() <= a.y;
    };
    // The first round owns three of each booster and looks at the count badge; the second owns
    // none and looks at the plus.
    for (bool none : {false, true}) {
        // The object's name without "Booster_" is the booster's key in the profile.
        for (GameObject* b : buttons)
            (*profile->local_profile)[b->name.substr(std::string("Booster_").size())] =
                none ? 0 : 3;
        ItemCounter::RefreshAll();
        Frames(2);
        for (size_t i = 0; i < buttons.size(); ++i) {
            GameObject* badge = buttons[i]->FindDescendant(none ? "Buy/Plus" : "Have/Badge");
            ASSERT_NE(badge, nullptr) << buttons[i]->name;
            ASSERT_TRUE(badge->activeInHierarchy()) << buttons[i]->name << (none ? " plus" : "");
            const Rect r = rect(*badge);
            EXPECT_GE(r.x, 0) << buttons[i]->name;
            // Canvas units are pixels here, and the screen is 720 wide.
            EXPECT_LE(r.xMax(), 720) << buttons[i]->name;
            for (size_t j = 0; j < buttons.size(); ++j) {
                if (j == i) continue;
                EXPECT_TRUE(apart(r, rect(*buttons[j])))
                    << buttons[i]->name << "'s badge covers " << buttons[j]->name;
            }
        }
    }
}

// The page that says no life is left turns into good news once a life is back, instead
// of counting down to "Full".
TEST_F(PagesFixture, TheNoLivesPageSaysSoWhenALifeIsBack) {
    (*profile->local_profile)["life"] = 0;
    // The profile was changed directly, so the counters are told to read it again.
    ItemCounter::RefreshAll();
    Show("NotEnoughLifes");
    EXPECT_EQ(Text("NotEnoughLifes/Card/Ribbon/Title"), "No lives left");
    // Only the start is compared, because the rest is a running countdown.
    EXPECT_EQ(Text("NotEnoughLifes/Card/Body/Text").rfind("Next life in ", 0), 0u)
        << Text("NotEnoughLifes/Card/Body/Text");
    (*profile->local_profile)["life"] = 1;
    // The page stays open during this change: it has to rewrite its own text without being shown
    // again.
    ItemCounter::RefreshAll();
    Frames(2);
    EXPECT_EQ(Text("NotEnoughLifes/Card/Ribbon/Title"), "A life is back!");
    EXPECT_EQ(Text("NotEnoughLifes/Card/Body/Text"), "You can play again.");
}

// "So close!" is for a play that came near the goal, never for one that scored nothing.
TEST_F(PagesFixture, TheOfferSaysSoCloseOnlyNearTheGoal) {
    // For "None" the goal is points: 500 of 1000 left is too far, 300 is near. For a duel the two
    // scores decide: 4 against 9 is not near, 11 against 9 is. A goal with everything left, such
    // as 12 of 12 jellies, is never near.
    struct Case {
        const char* goal;
        int goalLeft, goalTotal, mine, rival;
        bool timed, near;
    } cases[] = {
        {"None", 1000, 1000, 0, 0, false, false},  // no points at all
        {"None", 500, 1000, 0, 0, false, false},  {"None", 300, 1000, 0, 0, false, true},
        {"Jelly", 2, 12, 0, 0, true, true},       {"Jelly", 12, 12, 0, 0, true, false},
        {"Duel", 0, 0, 0, 0, false, false},       {"Duel", 9, 0, 4, 9, false, false},
        {"Duel", 9, 0, 11, 9, false, true},
    };
    for (const Case& c : cases) {
        LevelPageState state;
        state.goal = c.goal;
        state.goalLeft = c.goalLeft;
        state.goalTotal = c.goalTotal;
        state.duelMine = c.mine;
        state.duelRival = c.rival;
        state.timed = c.timed;
        // The state is captured by copy, since the local one ends with this round of the loop.
        LevelPageLink::state = [state] { return state; };
        Level().limitation = c.timed ? Limitation::Time : Limitation::Moves;
        // Returning to the board first makes the offer appear anew, so its text is built from this
        // case and not from the last one.
        Show("Field");
        Show("NoMoreMoves");
        const std::string unit = c.timed ? "seconds" : "moves";
        // For 2 of 12 jellies on a timed level this gives "So close! Take 15 more seconds and keep
        // going?".
        EXPECT_EQ(Text("NoMoreMoves/Card/Body/Question"), std::string(c.near ? "So close! " : "") +
                                                              "Take " + (c.timed ? "15" : "5") +
                                                              " more " + unit + " and keep going?")
            << c.goal << " " << c.goalLeft << "/" << c.goalTotal << " " << c.mine << ":" << c.rival;
    }
}

TEST_F(PagesFixture, TheBackKeyOnTheOfferDeclinesIt) {
    LevelPageLink::continueLevel = [this] { calls.push_back("continue"); };
    Show("Field");
    Show("NoMoreMoves");
    PressBack();
    // Exactly one call: the key acts as the decline button and must not also accept or trigger it
    // twice.
    EXPECT_EQ(calls, (std::vector<std::string>{"continue"}));
}

TEST_F(PagesFixture, TheOfferWithoutASessionJustReturnsToTheBoard) {
    Show("Field");
    Show("NoMoreMoves");
    // No hook is set for continuing, so the page itself has to lead back and the player is not
    // left stuck on the offer.
    Click("NoMoreMoves/Card/Body/Decline");
    EXPECT_EQ(ui->GetCurrentPage(), "Field");
    Settle();
}

TEST_F(PagesFixture, TheBarShowsTheRunningLevel) {
    Level().level = 12;
    Level().target = FieldTarget::SugarDrop;
    Level().targetSugarDropsCount = 14;
    session->movesCount = 7;
    session->targetSugarDropsCount = 3;
    Show("Field");
    EXPECT_EQ(Text("FieldHud/Top/Content/Level"), "LEVEL 12");
    EXPECT_EQ(Text("FieldHud/Top/Content/Limit/Moves/Value"), "7");
    EXPECT_EQ(Text("FieldHud/Top/Content/Limit/Moves/Caption"), "MOVES");
    EXPECT_FALSE(Find("FieldHud/Top/Content/Limit/Time/Value")->activeInHierarchy());
    // The bar shows what is left, not what was collected: 14 wanted minus 3 collected.
    EXPECT_EQ(Text("FieldHud/Top/Content/Goal/SugarDrop/Value"), "11") << "drops left";
    EXPECT_FALSE(Find("FieldHud/Top/Content/Goal/Jelly")->activeSelf());

    session->movesCount = 6;
    session->score = 900;  // rolls up at 900 points a second (thresholds up to 3000)
    // Far enough for the score to have moved but not to have arrived, so the text must be neither
    // 0 nor 900.
    Frames(30);
    EXPECT_EQ(Text("FieldHud/Top/Content/Limit/Moves/Value"), "6");
    const std::string halfway = Text("FieldHud/Top/Content/Score/Value");
    EXPECT_NE(halfway, "0");
    EXPECT_NE(halfway, "900");
    runtime.SetTimeScale(0);  // the score keeps rolling under a paused game
    Frames(60);
    EXPECT_EQ(Text("FieldHud/Top/Content/Score/Value"), "900");
    runtime.SetTimeScale(1);
}

TEST_F(PagesFixture, ATimedLevelShowsItsClock) {
    Level().limitation = Limitation::Time;
    session->timeLeft = 64.3f;
    Show("Field");
    // The clock rounds up: 64.3 seconds show as 65, so it does not reach zero while time is still
    // left.
    EXPECT_EQ(Text("FieldHud/Top/Content/Limit/Time/Value"), "01:05");
    EXPECT_EQ(Text("FieldHud/Top/Content/Limit/Time/Caption"), "TIME");
    EXPECT_FALSE(Find("FieldHud/Top/Content/Limit/Moves/Value")->activeInHierarchy());
}

TEST_F(PagesFixture, ADuelShowsBothJamsBesideThePauseButton) {
    // Starts with a goal other than a duel, to see that the duel counters stay hidden.
    Level().target = FieldTarget::Jelly;
    Show("Field");
    EXPECT_FALSE(Find("FieldHud/Bottom/Duel")->activeSelf());
    // Leaving Field lets it be shown again below, after the goal has changed to a duel.
    Show("Pause");
    Level().target = FieldTarget::Duel;
    SessionHooks::duelJamAcount = [] { return 14; };
    SessionHooks::duelJamBcount = [] { return 9; };
    Show("Field");  // the masks look again whenever a page is shown
    Frames(15);
    EXPECT_TRUE(Find("FieldHud/Bottom/Duel")->activeSelf());
    EXPECT_EQ(Text("FieldHud/Bottom/Duel/Mine"), "14");
    EXPECT_EQ(Text("FieldHud/Bottom/Duel/Rival"), "9");
    EXPECT_EQ(Text("FieldHud/Top/Content/Goal/Duel/Value"), "VS");
}

TEST_F(PagesFixture, TheBoardAreaFollowsTheLayoutBetweenTheBars) {
    Show("Field");
    FieldArea* area = Find("FieldHud/FieldArea")->GetComponent<FieldArea>();
    ASSERT_EQ(FieldArea::main(), area);
    EXPECT_EQ(FieldArea::screen_size, (Vec2{720, 1280}));
    EXPECT_GT(FieldArea::size->y, 700);
    // The bars take up at least 350 of the 1280 pixels between them, so the board area is 700 to
    // 930 high.
    EXPECT_LT(FieldArea::size->y, 1280 - 350);
    EXPECT_LT(FieldArea::position->y, 0) << "the top bar is taller than the bottom one";
    // Only the screen changes and no page is shown: the area must notice the new size by itself
    // within the next frames.
    backend->SetScreenSize({720, 1600});  // a taller phone: the area grows
    Frames(2);
    EXPECT_EQ(FieldArea::screen_size, (Vec2{720, 1600}));
    EXPECT_GT(FieldArea::size->y, 1000);
}

struct ResultCase {
    const char* page;
    int score;
    // The stars come at 1000, 2000 and 3000 points: 2500 lights two, exactly 3000 lights all three
    // and 700 none.
    int litStars;
    const char* mainButton;
    const char* mainCall;
};

class ResultPage : public PagesFixture, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ResultPage, CountsTheScoreLightsTheStarsAndLeadsOn) {
    const ResultCase& c = GetParam();
    Level().level = 4;
    // Set before the page is shown, since the card counts up to the session's score.
    session->score = c.score;
    LevelPageLink::playNextLevel = [this] { calls.push_back("next"); };
    LevelPageLink::restartLevel = [this] { calls.push_back("restart"); };
    LevelPageLink::backToList = [this] { calls.push_back("list"); };
    Show(c.page);
    const std::string card = std::string(c.page) + "/Card";
    EXPECT_EQ(Text(card + "/Ribbon/Title"), "Level 4");
    Frames(150);  // the count and the stars take a moment
    EXPECT_EQ(Text(card + "/Body/Score"), std::to_string(c.score));
    int lit = 0;
    // A star counts as lit by its sprite, as the image object is there in either state.
    for (int i = 1; i <= 3; ++i)
        if (Find(card + "/Body/Star" + std::to_string(i) + "/Image")
                ->GetComponent<UIImage>()
                ->sprite == "ui/star")
            ++lit;
    EXPECT_EQ(lit, c.litStars);
    // The hooks do not change the page, so the second button can be pressed on the same card.
    Click(card + "/Body/" + c.mainButton);
    Click(card + "/Body/List");
    EXPECT_EQ(calls, (std::vector<std::string>{c.mainCall, "list"}));
}

INSTANTIATE_TEST_SUITE_P(Pages, ResultPage,
                         ::testing::Values(ResultCase{"YouWin", 2500, 2, "Next", "next"},
                                           ResultCase{"YouWinBestScore", 3000, 3, "Next", "next"},
                                           ResultCase{"YouLose", 700, 0, "Retry", "restart"}));

struct LossCase {
    FieldTarget goal;
    int score;     // the first star is at 1000
    int goalLeft;  // for a duel: the rival's cells
    LoseReason reason;
};

// What the goal still missed comes first, whatever the score; the points only once
// the goal itself was met.
TEST(LoseReason, NamesTheGoalLeftBeforeThePoints) {
    // A level with no goal but points reports the points, whatever its goalLeft says. Jelly at 400
    // points with 2 left names the jelly; with 0 left it names the points. Block at 1500 with 0
    // left has neither to blame, so the reason is being stuck.
    const LossCase cases[] = {
        {FieldTarget::None,
         700,
         300,
         {"result_lose_points", "result_points_to_go", "ScoreToFirstStar"}},
        {FieldTarget::Jelly, 1200, 5, {"result_lose_goal", "result_left_Jelly", "GoalLeft"}},
        {FieldTarget::Jelly, 400, 2, {"result_lose_goal", "result_left_Jelly", "GoalLeft"}},
        {FieldTarget::Jelly,
         400,
         0,
         {"result_lose_points", "result_points_to_go", "ScoreToFirstStar"}},
        {FieldTarget::Block, 0, 3, {"result_lose_goal", "result_left_Block", "GoalLeft"}},
        {FieldTarget::Color, 0, 14, {"result_lose_goal", "result_left_Color", "GoalLeft"}},
        {FieldTarget::LuckyDrop, 0, 2, {"result_lose_goal", "result_left_LuckyDrop", "GoalLeft"}},
        {FieldTarget::Jam, 0, 1200, {"result_lose_goal", "result_left_Jam", "GoalLeft"}},
        {FieldTarget::Duel, 1200, 12, {"result_lose_rival", "result_rival_cells", "RivalJamCount"}},
        {FieldTarget::Duel,
         400,
         0,
         {"result_lose_points", "result_points_to_go", "ScoreToFirstStar"}},
        {FieldTarget::Block, 1500, 0, {"result_lose_stuck", "result_lose_stuck_detail", ""}},
    };
    for (const LossCase& c : cases)
        EXPECT_EQ(LoseReasonOf(c.goal, c.goalLeft, c.score, 1000), c.reason)
            << FieldTargetName(c.goal) << " " << c.score << " " << c.goalLeft;
}

struct LossText {
    FieldTarget goal;
    int score;
    int colourLeft;  // of the first colour, for a colour goal
    int rivalCells;
    const char* headline;
    const char* pill;
};

class LossCard : public PagesFixture, public ::testing::WithParamInterface<LossText> {};

// Follows the reason through to the card: the session's state goes in, and the finished English
// texts come out.
TEST_P(LossCard, SaysWhatWasMissing) {
    const LossText& c = GetParam();
    Level().target = c.goal;
    session->score = c.score;
    // Only the first colour has chips left to collect, so that number is also the whole remainder
    // the card shows.
    session->countOfEachTargetCount = {c.colourLeft, 0, 0, 0, 0, 0};
    const int rival = c.rivalCells;
    SessionHooks::duelJamBcount = [rival] { return rival; };
    Show("YouLose");
    EXPECT_EQ(Text("YouLose/Card/Body/Headline"), c.headline);
    EXPECT_EQ(Text("YouLose/Card/Body/Goal/Text"), c.pill);
}

// The points to go are counted up to the first star at 1000: a score of 700 leaves 300 and 400
// leaves 600.
INSTANTIATE_TEST_SUITE_P(
    Goals, LossCard,
    ::testing::Values(
        LossText{FieldTarget::None, 700, 0, 0, "Not enough points", "Points to go: 300"},
        LossText{FieldTarget::Color, 1200, 14, 0, "The goal was not reached", "Candies left: 14"},
        LossText{FieldTarget::Color, 400, 0, 0, "Not enough points", "Points to go: 600"},
        LossText{FieldTarget::Duel, 1200, 0, 12, "Your rival won", "Rival's jam cells: 12"},
        LossText{FieldTarget::Color, 1200, 0, 0, "No more moves",
                 "No move was left on the board"}));

TEST(PageOption, OnlyKnownPagesAreAccepted) {
    // Options are static, so they are cleared before the test and again after it.
    AppOptions::Reset();
    content::RegisterPageOptions();
    std::string error;
    // An unknown page name is refused while parsing, before any page is built.
    EXPECT_FALSE(AppOptions::Parse({"--page", "Nowhere"}, error));
    EXPECT_TRUE(AppOptions::Parse({"--page", "YouWin"}, error)) << error;
    EXPECT_EQ(AppOptions::Value("--page"), "YouWin");
    AppOptions::Reset();
}

TEST(PageOption, ThePageIsShownAtOnceWithASampleOfTheLevel) {
    AppOptions::Reset();
    content::RegisterPageOptions();
    std::string error;
    // The option has to be parsed before the pages are created, so this test sets up its own
    // runtime instead of using the fixture.
    ASSERT_TRUE(AppOptions::Parse({"--page", "YouWin"}, error)) << error;
    Runtime runtime{std::make_unique<HeadlessBackend>(Vec2{720, 1280})};
    LevelProfile::main = std::make_shared<LevelProfile>();
    LevelProfile::main->secondStarScore = 2000;
    LevelProfile::main->thirdStarScore = 3000;
    runtime.CreateObject("Session")->AddComponent<SessionAssistant>();
    content::CreatePages(runtime);
    runtime.Step(game_test::MenuPages::kFrame);
    ASSERT_NE(UIAssistant::main, nullptr);
    // The default page still comes first; the requested one follows within a single frame.
    EXPECT_EQ(UIAssistant::main->history, (std::vector<std::string>{"Loading", "YouWin"}));
    // Nothing is left running after that frame, so the page was shown without its clip.
    EXPECT_EQ(CPanel::uiAnimation, 0);
    ASSERT_NE(SessionAssistant::main.get(), nullptr);
    ASSERT_NE(LevelProfile::main.get(), nullptr);
    // The test sets no score itself. The sample has to supply one, and it must reach at least the
    // second star at 2000.
    EXPECT_GE(SessionAssistant::main->score, LevelProfile::main->secondStarScore)
        << "a win worth showing";
    AppOptions::Reset();
    LevelProfile::main.reset();
}

}  // namespace
