/*
 * Checks how a level's goal is put before the player: the colour counters, the summary of a chosen
 * level, the goal and limit sentences, the masks that show or hide pieces, and the goal dialog.
 * The tests fill the current level or the session first, then build a small object tree by hand
 * and switch it on, as the displays read the level from then on. Later changes reach the colour
 * bar through a frame and the masks through Pages::onShowPage. The colour tests share a fixture
 * that wires six icons and labels, while the summary and the sentences run once for each row of a
 * table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Level.h"
#include "engine/ui/UILabel.h"
#include "screens/TargetControl.h"
#include "services/Pages.h"
#include "tests/screens/HudFixture.h"

using namespace engine;
using hudtest::HudFixture;

namespace {

struct ColourFixture : HudFixture {
    GameObject* icons[6] = {};
    UILabel* counts[6] = {};

    // Works for any component with items and counters arrays, here the bar in play and the card at
    // the start. The mask and all six pairs are in place before the object is switched on, so the
    // component does not wake up half wired.
    template <class Counters>
    Counters* MakeCounters(std::vector<FieldTarget> mask = {}) {
        GameObject* obj = Make("Colours");
        if (!mask.empty()) obj->AddComponent<ModeMask>()->visibleMask = mask;
        auto* counters = obj->AddComponent<Counters>();
        for (int i = 0; i < 6; ++i) {
            icons[i] = runtime->CreateObject("Icon" + std::to_string(i), obj);
            counts[i] = runtime->CreateObject("Count", icons[i])->AddComponent<UILabel>();
            counters->items[i] = icons[i];
            counters->counters[i] = counts[i];
        }
        obj->SetActive(true);
        return counters;
    }
    // Reads each icon's own flag, which can be set even while a parent is hidden. The mask test
    // therefore also asks activeInHierarchy.
    std::vector<int> Shown() const {
        std::vector<int> shown;
        for (int i = 0; i < 6; ++i)
            if (icons[i]->activeSelf()) shown.push_back(i);
        return shown;
    }
};

TEST_F(ColourFixture, TheBarShowsTheIconsOfTheColoursStillWanted) {
    Level().target = FieldTarget::Color;
    // The places are colour indexes: 5 wanted of colour 0 and 3 of colour 2, so icons 0 and 2
    // show.
    session->countOfEachTargetCount = {5, 0, 3, 0, 0, 0};
    MakeCounters<ColorTargetBar>({FieldTarget::Color});
    EXPECT_EQ(Shown(), (std::vector<int>{0, 2}));
    EXPECT_EQ(counts[0]->text, "5");
    EXPECT_EQ(counts[2]->text, "3");
    // A count may drop below zero when more is collected than was asked for. It must hide the icon
    // just as 0 does, leaving colour 2 with its 1.
    session->countOfEachTargetCount = {0, 0, 1, 0, 0, -1};  // red done; one more blue
    Frames(1);
    EXPECT_EQ(Shown(), (std::vector<int>{2}));
    EXPECT_EQ(counts[2]->text, "1");
}

TEST_F(ColourFixture, UnderAMaskForOtherGoalsNoIconShowsUntilTheGoalIsColours) {
    Level().target = FieldTarget::Jelly;
    session->countOfEachTargetCount = {5, 0, 3, 0, 0, 0};
    MakeCounters<ColorTargetBar>({FieldTarget::Color});
    Frames(1);
    // The icons' own flags do not matter here; the mask has to keep them off the screen.
    for (GameObject* icon : icons) EXPECT_FALSE(icon->activeInHierarchy());
    Level().target = FieldTarget::Color;
    // Changing the goal does not wake the mask by itself. The page event makes it look at the
    // level again, and the frame after it lets the bar refresh.
    Pages::onShowPage->Invoke("Field");
    Frames(1);
    EXPECT_TRUE(icons[0]->activeInHierarchy());
    EXPECT_EQ(Shown(), (std::vector<int>{0, 2}));
}

TEST_F(ColourFixture, TheStartCardCountsTheLevelsOwnColours) {
    Level().target = FieldTarget::Color;
    // These numbers are set on the level and not on the session, so a card that read the session's
    // remaining counts would fail.
    Level().countOfEachTargetCount = {0, 12, 0, 0, 7, 0};
    MakeCounters<ColorTargetPopupStart>();
    EXPECT_EQ(Shown(), (std::vector<int>{1, 4}));
    EXPECT_EQ(counts[4]->text, "7");
}

// A level of five cells: three with jelly, two with blocks, one with the player's jam.
std::shared_ptr<LevelProfile> FiveCells(FieldTarget target) {
    auto level = std::make_shared<LevelProfile>();
    level->target = target;
    level->firstStarScore = 1200;
    level->targetSugarDropsCount = 4;
    // Cells 0 to 2 get jelly, 3 and 4 a block, and cell 0 also the jam. This gives the summary its
    // 3, its 2 and its "1/5", one jam cell out of five.
    for (int x = 0; x < 5; ++x) {
        SlotSettings cell(x, 0);
        cell.jelly_level = x < 3 ? 1 : 0;
        cell.block_type = x >= 3 ? "Block" : "";
        cell.jam = x == 0 ? "Jam A" : "";
        level->slots.push_back(cell);
    }
    return level;
}

struct SummaryCase {
    FieldTarget target;
    const char* child;  // the one shown
    const char* text;   // its number ("" for none)
};

class GoalSummary : public HudFixture, public ::testing::WithParamInterface<SummaryCase> {};

TEST_P(GoalSummary, ShowsTheLevelsGoalWithItsNumber) {
    const SummaryCase& c = GetParam();
    // The level is entered under number 40 because the summary looks it up by the number given to
    // setLevelID.
    Level::all[40] = FiveCells(c.target);
    GameObject* obj = Make("Target");
    auto* summary = obj->AddComponent<TargetControl>();
    // All nine goal children exist, but seven have a label linked to the summary. TargetColor and
    // TargetDuel have none, so the duel's text stays empty.
    for (const char* name :
         {"TargetNone", "TargetJelly", "TargetBlock", "TargetColor", "TargetSugarDrop",
          "TargetHoneyDrop", "TargetLuckyDrop", "TargetJam", "TargetDuel"}) {
        GameObject* child = runtime->CreateObject(name, obj);
        auto* label = child->AddComponent<UILabel>();
        const std::string n = name;
        if (n == "TargetNone") summary->None = label;
        if (n == "TargetJelly") summary->Jelly = label;
        if (n == "TargetBlock") summary->Block = label;
        if (n == "TargetSugarDrop") summary->Surger = label;
        if (n == "TargetHoneyDrop") summary->Honey = label;
        if (n == "TargetLuckyDrop") summary->Lucky = label;
        if (n == "TargetJam") summary->Jam = label;
    }
    obj->SetActive(true);
    summary->setLevelID(40);
    summary->Load();
    // Collecting every active child, and not just testing the expected one, also catches a second
    // goal left showing.
    std::vector<std::string> shown;
    for (int i = 0; i < obj->childCount(); ++i)
        if (obj->GetChild(i)->activeSelf()) shown.push_back(obj->GetChild(i)->name);
    EXPECT_EQ(shown, (std::vector<std::string>{c.child}));
    EXPECT_EQ(obj->FindChild(c.child)->GetComponent<UILabel>()->text, c.text);
    // Level::all is shared beyond this test, so the entry is taken out again. The checks above are
    // EXPECTs, which do not return early, so this line is reached even when one fails.
    Level::all->erase(40);
}

// The lucky drop row expects the same 4 as the sugar drop row, as targetSugarDropsCount is the one
// drop count FiveCells sets.
INSTANTIATE_TEST_SUITE_P(
    Goals, GoalSummary,
    ::testing::Values(SummaryCase{FieldTarget::None, "TargetNone", "1200"},
                      SummaryCase{FieldTarget::Jelly, "TargetJelly", "3"},
                      SummaryCase{FieldTarget::Block, "TargetBlock", "2"},
                      SummaryCase{FieldTarget::SugarDrop, "TargetSugarDrop", "4"},
                      SummaryCase{FieldTarget::LuckyDrop, "TargetLuckyDrop", "4"},
                      SummaryCase{FieldTarget::Jam, "TargetJam", "1/5"},
                      SummaryCase{FieldTarget::Duel, "TargetDuel", ""}));

struct SentenceCase {
    FieldTarget target;
    Limitation limitation;
    int limit;
    const char* goal;
    const char* limitText;
};

class GoalSentence : public HudFixture, public ::testing::WithParamInterface<SentenceCase> {};

TEST_P(GoalSentence, FillsTheGoalAndTheLimitOfTheCurrentLevel) {
    const SentenceCase& c = GetParam();
    // The current level is replaced before Level() is used, so the limit is written into the new
    // level.
    LevelProfile::main = FiveCells(c.target);
    Level().limitation = c.limitation;
    Level().limit = c.limit;
    GameObject* obj = Make("Goal");
    auto* goal = obj->AddComponent<UILabel>();
    auto* limit = runtime->CreateObject("Limit")->AddComponent<UILabel>();
    // The goal sentence goes to the label on the component's own object, the limit to the label
    // linked as limitDes.
    obj->AddComponent<TargetDescriptionDisplay>()->limitDes = limit;
    obj->SetActive(true);
    EXPECT_EQ(goal->text, c.goal);
    EXPECT_EQ(limit->text, c.limitText);
}

// 75 seconds are 1 minute and 15 seconds, hence "01:15". A colour goal gets a sentence without a
// number.
INSTANTIATE_TEST_SUITE_P(Goals, GoalSentence,
                         ::testing::Values(SentenceCase{FieldTarget::None, Limitation::Moves, 20,
                                                        "Reach 1200 points", "Moves: 20"},
                                           SentenceCase{FieldTarget::Jelly, Limitation::Time, 75,
                                                        "Clear the jelly: 3", "Time: 01:15"},
                                           SentenceCase{FieldTarget::Color, Limitation::Moves, 1,
                                                        "Collect the candies", "Moves: 1"}));

TEST_F(HudFixture, WithoutALevelTheSentencesAreEmpty) {
    LevelProfile::main.reset();
    GameObject* obj = Make("Goal");
    auto* goal = obj->AddComponent<UILabel>();
    // The old text shows that the label is really emptied and not just left alone. No limitDes is
    // linked here, so the component has to manage without it.
    goal->text = "old";
    obj->AddComponent<TargetDescriptionDisplay>();
    obj->SetActive(true);
    EXPECT_EQ(goal->text, "");
}

TEST_F(HudFixture, MasksShowTheirPieceOnlyForTheGoalsAndLimitsTheyList) {
    GameObject* parent = Make("Panel");
    GameObject* jelly = runtime->CreateObject("Jelly", parent);
    jelly->AddComponent<ModeMask>()->visibleMask = {FieldTarget::Jelly, FieldTarget::Block};
    GameObject* timed = runtime->CreateObject("Timed", parent);
    timed->AddComponent<LimitationMask>()->visibleMask = {Limitation::Time};
    // A child is needed because the limitation mask acts on what lies below its object, whereas
    // ModeMask switches its own object.
    GameObject* clock = runtime->CreateObject("Clock", timed);
    Level().target = FieldTarget::None;
    parent->SetActive(true);
    EXPECT_FALSE(jelly->activeSelf());
    EXPECT_FALSE(clock->activeSelf());
    EXPECT_TRUE(timed->activeSelf()) << "a limitation mask hides its children only";
    // Both masks sit under one page event: Block is the second goal in the first mask's list, so
    // any listed goal is enough.
    Level().target = FieldTarget::Block;
    Level().limitation = Limitation::Time;
    Pages::onShowPage->Invoke("Field");
    EXPECT_TRUE(jelly->activeSelf()) << "looked at again as a page is shown";
    EXPECT_TRUE(clock->activeSelf());
    // With no level there is no goal to match, so the mask hides its piece.
    LevelProfile::main.reset();
    Pages::onShowPage->Invoke("Field");
    EXPECT_FALSE(jelly->activeSelf()) << "no level, no goal";
}

TEST_F(HudFixture, TheTargetDialogShowsTheChildOfTheLevelsGoal) {
    Level().target = FieldTarget::HoneyDrop;
    GameObject* dialog = Make("Dialog");
    // The dialog has no links to set up; it finds the child whose name matches the goal, so these
    // names must stay equal to the goal names.
    for (const char* name : {"Jelly", "HoneyDrop", "Block"}) runtime->CreateObject(name, dialog);
    dialog->AddComponent<TargetDialogControl>();
    dialog->SetActive(true);
    EXPECT_FALSE(dialog->FindChild("Jelly")->activeSelf());
    EXPECT_TRUE(dialog->FindChild("HoneyDrop")->activeSelf());
    EXPECT_FALSE(dialog->FindChild("Block")->activeSelf());
}

}  // namespace
