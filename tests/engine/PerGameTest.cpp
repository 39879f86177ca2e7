// State reached through static names that belongs to one game: every Runtime has its
// own values, a new game starts from the initial ones, and the current game is the one
// that was made current last.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/PerGame.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "tests/support/Frame.h"

using namespace engine;

namespace {

using game_test::kFrame;

// The value in braces is what each new game starts with; changes made under one game stay with
// that game.
PerGame<int> gScore{5};
PerGame<std::vector<std::string>> gLog;
PerGamePtr<Handle<GameObject>> gFolder;

// Counts its game's removals, as the game's components do when a scene goes.
class Leaver : public Component {
  protected:
    // The log is looked up when the removal runs, so the entry lands in whichever game is current
    // at that moment.
    void OnDestroy() override { gLog->push_back(gameObject().name + " left"); }
};

TEST(PerGame, EachGameHasItsOwnValuesStartingFromTheInitialOnes) {
    Runtime a;
    gScore += 10;
    gLog->push_back("a");
    gFolder = a.CreateObject("Slots");
    // Constructing a game also makes it current, so from here the same names read b's values.
    Runtime b;
    EXPECT_EQ(gScore, 5) << "a new game starts from the initial value";
    EXPECT_TRUE(gLog->empty());
    EXPECT_FALSE(gFolder) << "the first game's object is not this game's";
    gScore = 7;

    a.MakeCurrent();
    EXPECT_EQ(gScore, 15);
    EXPECT_EQ(*gLog, std::vector<std::string>{"a"});
    ASSERT_TRUE(gFolder);
    EXPECT_EQ(gFolder->name, "Slots");
    // The first game is still current here; b is never made current by hand, only by stepping it.
    b.Step(kFrame);
    EXPECT_EQ(gScore, 7) << "a frame makes its game current";
}

TEST(PerGame, TheCurrentGameStaysWhenAnotherGoesAndTheOneBeforeTakesOverFromTheCurrent) {
    auto first = std::make_unique<Runtime>();
    gScore = 1;
    auto second = std::make_unique<Runtime>();
    gScore = 2;
    auto third = std::make_unique<Runtime>();
    gScore = 3;

    // The order of being current is now first, third, second, which differs from the order of
    // creation.
    second->MakeCurrent();
    first.reset();
    EXPECT_EQ(gScore, 2) << "removing a game that is not current keeps the current one";
    // The second game was current just before this call, so it is the one that must return when
    // the third goes.
    third->MakeCurrent();
    third.reset();
    EXPECT_EQ(gScore, 2) << "the game current before the removed one takes over";
    second.reset();
    EXPECT_FALSE(Runtime::HasCurrent());
}

TEST(PerGame, AGameThatGoesRemovesItsSceneWithItsOwnState) {
    auto a = std::make_unique<Runtime>();
    a->CreateObject("A")->AddComponent<Leaver>();
    Runtime b;
    b.CreateObject("B")->AddComponent<Leaver>();
    // The removal runs OnDestroy while b is the current game, so a must be current for the length
    // of its teardown and b again afterwards.
    a.reset();
    EXPECT_TRUE(gLog->empty()) << "the removed game wrote into the current game's log";
    EXPECT_TRUE(Runtime::HasCurrent());
}

TEST(PerGame, TheClocksAndTheSaveBelongToTheGame) {
    auto saveA = SettingsStore::CreateInMemory();
    SettingsStore::SetCurrent(saveA);  // no game yet: the store the next game takes
    Runtime a;
    SettingsStore::Current().SetInt("life", 3);
    Runtime b;
    // With a game running, this replaces the store of the current game b and leaves a's alone.
    SettingsStore::SetCurrent(SettingsStore::CreateInMemory());
    SettingsStore::Current().SetInt("life", 1);
    b.Step(kFrame);
    b.Step(kFrame);
    a.MakeCurrent();
    EXPECT_EQ(SettingsStore::Current().GetInt("life", 0), 3);
    EXPECT_EQ(saveA->GetInt("life", 0), 3);
    EXPECT_EQ(Time::frameCount(), 0u) << "the other game's frames";
    b.MakeCurrent();
    EXPECT_EQ(SettingsStore::Current().GetInt("life", 0), 1);
    SettingsStore::SetCurrent(nullptr);
}

TEST(PerGameDeathTest, StateUsedWithNoGameRunningStopsTheProgram) {
    // Depends on every earlier test having destroyed its games.
    ASSERT_FALSE(Runtime::HasCurrent());
    EXPECT_FALSE(gFolder) << "a singleton reads as empty without a game";
    // The death test runs the assignment in a child process, so this process goes on.
    EXPECT_DEATH(gScore = 1, "no game running");
}

}  // namespace
