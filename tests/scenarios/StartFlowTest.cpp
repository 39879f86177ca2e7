// The game from start to finish as a player meets it: the loading page gives way to
// the main menu, the story button opens the map, the map's button of the level reached
// opens it, results lead on, back or again, and progress survives a restart of the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/Jelly.h"
#include "board/Level.h"
#include "board/LevelProfile.h"
#include "content/Characters.h"
#include "content/Content.h"
#include "content/SessionObjects.h"
#include "engine/AppOptions.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIToggle.h"
#include "profile/Common.h"
#include "profile/LevelBonus.h"
#include "profile/ProfileAssistant.h"
#include "profile/UserProfileUtils.h"
#include "screens/BackKeys.h"
#include "screens/CPanel.h"
#include "screens/LevelButton.h"
#include "screens/LevelMap.h"
#include "screens/LevelPageLink.h"
#include "screens/MainMenuManager.h"
#include "screens/ServiceAssistant.h"
#include "screens/UIAssistant.h"
#include "services/AudioAssistant.h"
#include "services/ProjectParameters.h"
#include "session/SessionAssistant.h"
#include "session/SessionHooks.h"
#include "tests/support/Frame.h"
#include "tests/support/GameDataCheck.h"

using namespace engine;

namespace {

using game_test::kFrame;

// The real game scenes on a headless 720 x 1280 screen, with a save in memory that
// outlives one run of the game (Restart() starts the game again on it).
class Game {
  public:
    // These flows are about the menus and wins, not rewards: the levels' gifts were
    // handed out before, so no gift dialog comes between a win and its page, and the
    // day's free spin is not due and the game was rated, so the map puts up no prompt.
    explicit Game(std::shared_ptr<SettingsStore> save) {
        for (const auto& [level, gift] : LevelBonus::DefaultGifts())
            save->SetInt(LevelBonus::Key(level), 1);
        save->SetInt(ServiceAssistant::kRated, 1);
        if (!save->HasKey(UserProfileUtils::kDailyRewardKey))
            save->SetString(UserProfileUtils::kDailyRewardKey,
                            UserProfileUtils::DateTimeText(*DateTime::FromCalendar(9000, 1, 1)));
        auto owned = std::make_unique<HeadlessBackend>(Vec2{720, 1280});
        backend_ = owned.get();
        runtime_ = std::make_unique<Runtime>(std::move(owned), 7);
        SettingsStore::SetCurrent(save);
        content::RegisterContent();
        runtime_->LoadSceneNow("Loader");
    }
    ~Game() { runtime_.reset(); }

    std::string page() const {
        return UIAssistant::main ? UIAssistant::main->GetCurrentPage() : "";
    }
    SessionAssistant& session() { return *SessionAssistant::main; }
    UserProfile& record() { return *ProfileAssistant::main->local_profile; }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            runtime_->Step(kFrame);
            testsupport::RequireGameData();
        }
    }
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // The page is shown and its clips have finished.
    bool Reach(const std::string& name, float seconds = 60) {
        return StepUntil([&] { return page() == name && CPanel::uiAnimation == 0; }, seconds);
    }
    GameObject* Find(const std::string& path) const {
        return UIAssistant::main ? UIAssistant::main->gameObject().FindDescendant(path) : nullptr;
    }
    std::string Text(const std::string& path) const {
        GameObject* o = Find(path);
        auto* label = o ? o->GetComponent<UILabel>() : nullptr;
        return label ? label->text : "<no label " + path + ">";
    }
    // A press and release in the middle of the object, as a player's tap.
    void Click(const std::string& path) {
        GameObject* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path << " on page " << page();
        const Vec2 at = o->GetComponent<RectTransform>()->screenRect().center();
        backend_->QueueInput([at](Input& in) { in.PressMouse(0, at); });
        Step();
        backend_->QueueInput([at](Input& in) { in.ReleaseMouse(0, at); });
        Step();
    }
    void PressBack() { PressKey(Key::Escape); }
    void PressKey(Key key) {
        backend_->QueueInput([key](Input& in) { in.PressKey(key); });
        Step();
        backend_->QueueInput([key](Input& in) { in.ReleaseKey(key); });
        Step();
    }
    // A press and release at a point of the screen (pixels, origin bottom-left).
    void Tap(Vec2 at) {
        backend_->QueueInput([at](Input& in) { in.PressMouse(0, at); });
        Step();
        backend_->QueueInput([at](Input& in) { in.ReleaseMouse(0, at); });
        Step();
    }
    // A tap on the map's button of `level` (on the screen as the map shows it now).
    void TapLevelButton(int level) {
        GameObject* button = Runtime::Current().Find("LevelButton_" + std::to_string(level));
        ASSERT_NE(button, nullptr) << "no button of level " << level << " on the map";
        ASSERT_TRUE(LevelMap::main && LevelMap::main->mapCamera);
        const Vec3 at = LevelMap::main->mapCamera->WorldToScreenPoint(button->position());
        Tap({at.x, at.y});
    }
    // From the main menu to the map, picking the first face when the save has none.
    void OpenMap() {
        ASSERT_TRUE(Reach("MainMenu")) << page();
        Click("MainMenu/Story");
        Step(30);
        if (GameObject* tile = Find("DialogPickPlayer/Card/Body/Grid/Content/Row/Avatar_0"))
            Tap(tile->GetComponent<RectTransform>()->screenRect().center());
        ASSERT_TRUE(Reach("LevelList", 5)) << page();
        Step(2);  // the first location fills its slots
    }
    // The popup of the level reached, from the main menu through the map.
    void OpenLevelReached() {
        OpenMap();
        TapLevelButton(MainMenuManager::PlayLevel());
    }
    // From the main menu into the level reached.
    void PlayFromMenu() {
        OpenLevelReached();
        ASSERT_TRUE(Reach("LevelSelectedPopup", 5)) << page();
        Click("LevelSelectedPopup/Card/Body/Play");
        ASSERT_TRUE(StepUntil([&] { return page() == "Field" && session().isPlaying; }, 30))
            << page();
        ASSERT_TRUE(Reach("Field", 5));
    }
    void Win() {
        session().DeveloperCommands()[0].second();  // "Complete the level"
        ASSERT_TRUE(Reach("YouWin", 120)) << page();
    }
    void Lose() {
        session().DeveloperCommands()[1].second();  // "Fail the level"
        ASSERT_TRUE(Reach("YouLose", 60)) << page();
    }

  private:
    HeadlessBackend* backend_ = nullptr;
    std::unique_ptr<Runtime> runtime_;
};

struct StartFlow : ::testing::Test {
    std::shared_ptr<SettingsStore> save = SettingsStore::CreateInMemory();

    void SetUp() override {
        AppOptions::Reset();
        // The avatar is picked (the picker has tests of its own).
        save->SetInt("Avata", 0);
    }
    void TearDown() override { SettingsStore::SetCurrent(SettingsStore::CreateInMemory()); }
};

TEST_F(StartFlow, LoadingGivesWayToTheMainMenuWithTheLevelReached) {
    Game game(save);
    game.Step(2);
    ASSERT_TRUE(game.StepUntil([&] { return game.page() == "Loading"; }, 1)) << game.page();
    game.Step(30);
    EXPECT_EQ(game.page(), "Loading") << "the loading page shows for a moment";
    ASSERT_TRUE(game.Reach("MainMenu", 5)) << game.page();
    EXPECT_EQ(game.Text("MainMenu/Level"), "Level 1");
    EXPECT_FALSE(LevelProfile::main) << "no level is chosen before the player presses Play";
}

TEST_F(StartFlow, TheMapsButtonOpensTheCurrentLevelsPopupThenItsBoard) {
    save->SetInt(UserProfileUtils::kCurrentLevelKey, 3);
    Game game(save);
    ASSERT_TRUE(game.Reach("MainMenu")) << game.page();
    EXPECT_EQ(game.Text("MainMenu/Level"), "Level 3");
    game.OpenLevelReached();
    ASSERT_TRUE(game.Reach("LevelSelectedPopup", 5)) << game.page();
    EXPECT_EQ(game.Text("LevelSelectedPopup/Card/Ribbon/Title"), "Level 3");
    ASSERT_TRUE(LevelProfile::main);
    EXPECT_EQ(LevelProfile::main->level, 3);

    game.Click("LevelSelectedPopup/Card/Body/Play");
    EXPECT_EQ(game.Text("LevelSelectedPopup/Card/Body/Play/Face/Label"), "Let's go!");
    game.Click("LevelSelectedPopup/Card/Body/Play");  // a second press starts nothing more
    ASSERT_TRUE(game.StepUntil([&] { return game.session().isPlaying; }, 30)) << game.page();
    EXPECT_EQ(game.page(), "Field");
    EXPECT_EQ(game.session().movesCount, Level::all->at(3)->limit);
}

TEST_F(StartFlow, ARecordPastTheLastLevelPlaysTheLastLevel) {
    save->SetInt(UserProfileUtils::kCurrentLevelKey, 9999);  // "Unlock all levels"
    Game game(save);
    ASSERT_TRUE(game.Reach("MainMenu")) << game.page();
    const int last = MainMenuManager::LastStoryLevel();
    EXPECT_EQ(game.Text("MainMenu/Level"), "Level " + std::to_string(last));
    game.OpenLevelReached();
    ASSERT_TRUE(game.Reach("LevelSelectedPopup", 5)) << game.page();
    EXPECT_EQ(LevelProfile::main->level, last);
}

// A save damaged or made by someone else: the game still starts and opens the menu,
// with what the record holds brought into the range the game can hold.
TEST_F(StartFlow, ADamagedRecordStillOpensTheMenu) {
    std::string manyItems;
    for (int i = 0; i < 200000; ++i) manyItems += "item" + std::to_string(i) + ":1;";
    std::string manyScores;
    for (int i = 1; i <= 200000; ++i) manyScores += std::to_string(i) + ":100;";
    struct Case {
        const char* name;
        const char* key;
        std::string text;  // "" for the int of current_level
    };
    const Case cases[] = {
        {"a level no game reaches", UserProfileUtils::kCurrentLevelKey, ""},
        {"200,000 items", UserProfileUtils::kInventoryKey, manyItems},
        {"200,000 scores", UserProfileUtils::kScoreKey, manyScores},
        {"counts at the top of the int range", UserProfileUtils::kInventoryKey,
         "seed:2147483647;life:2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = SettingsStore::CreateInMemory();
        if (c.text.empty())
            store->SetInt(c.key, 2147483647);
        else
            store->SetString(c.key, c.text);
        Game game(store);
        ASSERT_TRUE(game.Reach("MainMenu")) << game.page();
        EXPECT_LE(game.record().current_level, UserProfile::kMaxLevel);
        // The game adds items of its own (lives) to those it read.
        EXPECT_LE(game.record().inventory.size(),
                  static_cast<int>(UserProfile::kMaxItemKinds) + 16);
        EXPECT_LE(game.record().score.size(), UserProfile::kMaxLevel + 1);
        // A reward on top of the most a count can hold stays there.
        game.record()["seed"] += 20;
        EXPECT_LE(game.record()["seed"], UserProfile::kMaxCount);
    }
}

TEST_F(StartFlow, ClosingThePopupOrTheBackKeyReturnsToTheMap) {
    Game game(save);
    game.OpenLevelReached();
    ASSERT_TRUE(game.Reach("LevelSelectedPopup", 5));
    game.Click("LevelSelectedPopup/Card/Close");
    ASSERT_TRUE(game.Reach("LevelList", 5)) << game.page();

    game.TapLevelButton(1);
    ASSERT_TRUE(game.Reach("LevelSelectedPopup", 5));
    game.PressBack();
    ASSERT_TRUE(game.Reach("LevelList", 5)) << game.page();
    game.PressBack();
    ASSERT_TRUE(game.Reach("MainMenu", 5)) << game.page();
    game.Step(120);
    EXPECT_FALSE(game.session().isPlaying) << "closing the popup starts no level";
}

TEST_F(StartFlow, AWinMovesTheMenuOnAndSurvivesARestart) {
    {
        Game game(save);
        game.PlayFromMenu();
        game.Win();
        EXPECT_EQ(game.record().current_level, 2);
        EXPECT_GT(game.record().GetScore(1), 0);
        EXPECT_EQ(save->GetInt(UserProfileUtils::kCurrentLevelKey, 0), 2) << "written to the save";

        game.Click("YouWin/Card/Body/List");
        ASSERT_TRUE(game.Reach("LevelList", 10)) << game.page();
        EXPECT_GE(MainMenuManager::totalStar, 1) << "the win's stars count on the map";
        game.Click("LevelList/Back");
        ASSERT_TRUE(game.Reach("MainMenu", 10)) << game.page();
        EXPECT_EQ(game.Text("MainMenu/Level"), "Level 2");
    }
    Game again(save);
    ASSERT_TRUE(again.Reach("MainMenu")) << again.page();
    EXPECT_EQ(again.Text("MainMenu/Level"), "Level 2");
    again.PlayFromMenu();
    EXPECT_EQ(LevelProfile::main->level, 2);
}

// The avatar picked in an earlier run shows on the main menu of the next one at once,
// not only once the Story button has been pressed again.
TEST_F(StartFlow, ThePickedAvatarShowsOnTheMenuAfterARestart) {
    const auto shown = [](Game& game) {
        GameObject* badge = game.Find("MainMenu/Avatar");
        auto* image = badge ? badge->GetComponent<UIImage>() : nullptr;
        return image ? image->sprite : "<no avatar badge>";
    };
    save->DeleteKey("Avata");
    std::string picked;
    {
        Game game(save);
        ASSERT_TRUE(game.Reach("MainMenu")) << game.page();
        EXPECT_EQ(shown(game), content::kUnknownAvatar) << "nobody picked yet";
        game.OpenMap();
        game.Click("LevelList/Back");
        ASSERT_TRUE(game.Reach("MainMenu", 10)) << game.page();
        picked = shown(game);
        EXPECT_NE(picked, content::kUnknownAvatar);
    }
    Game again(save);
    ASSERT_TRUE(again.Reach("MainMenu")) << again.page();
    EXPECT_EQ(shown(again), picked);
    again.OpenMap();
    const auto users = std::count_if(MainMenuManager::instane->listBot.begin(),
                                     MainMenuManager::instane->listBot.end(),
                                     [](const BotPlayer& b) { return b.name == "user"; });
    EXPECT_EQ(users, 1) << "the Story button takes the pick no second time";
    EXPECT_EQ(MainMenuManager::instane->listBot.size(), content::Characters().size());
}

TEST_F(StartFlow, NextLevelAndRetryFromTheResultPages) {
    Game game(save);
    game.PlayFromMenu();
    game.Win();
    EXPECT_EQ(game.Text("YouWin/Card/Body/Next/Face/Label"), "Next level");
    game.Click("YouWin/Card/Body/Next");
    ASSERT_TRUE(game.Reach("LevelSelectedPopup", 10)) << game.page();
    EXPECT_EQ(LevelProfile::main->level, 2);
    game.Click("LevelSelectedPopup/Card/Body/Play");
    ASSERT_TRUE(game.StepUntil([&] { return game.session().isPlaying; }, 30)) << game.page();

    game.Lose();
    EXPECT_EQ(game.record().current_level, 2) << "a loss moves nothing on";
    game.Click("YouLose/Card/Body/Retry");
    ASSERT_TRUE(game.Reach("LevelSelectedPopup", 10)) << game.page();
    EXPECT_EQ(LevelProfile::main->level, 2);
    game.PressBack();
    ASSERT_TRUE(game.Reach("LevelList", 5)) << game.page();
}

TEST_F(StartFlow, BeatingAnEarlierBestScoreShowsItsOwnPage) {
    Game game(save);
    game.PlayFromMenu();
    game.Win();  // a first win is a plain win
    const int first = game.record().GetScore(1);
    game.Click("YouWin/Card/Body/Retry");
    ASSERT_TRUE(game.Reach("LevelSelectedPopup", 10)) << game.page();
    game.Click("LevelSelectedPopup/Card/Body/Play");
    ASSERT_TRUE(game.StepUntil([&] { return game.session().isPlaying; }, 30)) << game.page();
    ASSERT_TRUE(game.Reach("Field", 5));

    game.session().DeveloperCommands()[0].second();  // "Complete the level"
    game.session().score = first + 500;
    ASSERT_TRUE(game.Reach("YouWinBestScore", 120)) << game.page();
    EXPECT_EQ(game.record().GetScore(1), first + 500);
    game.Step(120);  // the score has rolled up
    EXPECT_EQ(game.Text("YouWinBestScore/Card/Body/Best"), "Best: " + std::to_string(first + 500));
    game.Click("YouWinBestScore/Card/Body/Next");
    ASSERT_TRUE(game.Reach("LevelSelectedPopup", 10)) << game.page();
    EXPECT_EQ(LevelProfile::main->level, 2);
}

TEST_F(StartFlow, AfterTheLastLevelTheWayOnLeadsToTheMap) {
    Game game(save);
    ASSERT_TRUE(game.Reach("MainMenu")) << game.page();
    const int last = MainMenuManager::LastStoryLevel();
    game.record().current_level = last;
    game.PlayFromMenu();
    EXPECT_EQ(LevelProfile::main->level, last);
    game.Win();
    EXPECT_EQ(game.record().current_level, last) << "there is no level after it";
    EXPECT_EQ(game.Text("YouWin/Card/Body/Next/Face/Label"), "Map");
    game.Click("YouWin/Card/Body/Next");
    ASSERT_TRUE(game.Reach("LevelList", 10)) << game.page();
    game.Step(60);
    EXPECT_EQ(game.page(), "LevelList");
}

TEST_F(StartFlow, BackFromALossAndQuitFromPauseReturnToTheMap) {
    Game game(save);
    game.PlayFromMenu();
    game.Lose();
    game.Click("YouLose/Card/Body/List");
    ASSERT_TRUE(game.Reach("LevelList", 10)) << game.page();
    game.Click("LevelList/Back");
    ASSERT_TRUE(game.Reach("MainMenu", 10)) << game.page();
    EXPECT_EQ(game.Text("MainMenu/Level"), "Level 1");

    game.PlayFromMenu();
    game.PressBack();
    ASSERT_TRUE(game.Reach("Pause", 5)) << game.page();
    game.Click("Pause/Card/Body/Quit");
    ASSERT_TRUE(game.Reach("LevelList", 10)) << game.page();
    EXPECT_FALSE(game.session().isPlaying);
}

struct EndlessCase {
    const char* what;
    int lives;
    const char* page;
};

// The endless level opens from the menu without the level popup; without lives the
// game asks for them instead. Either way the menu remembers the mode.
TEST_F(StartFlow, TheEndlessButtonStartsItsLevelAtOnceOrAsksForLives) {
    const EndlessCase cases[] = {{"lives to spend", 5, "Field"},
                                 {"no life left", 0, "NotEnoughLifes"}};
    for (const EndlessCase& c : cases) {
        Game game(save);
        ASSERT_TRUE(game.Reach("MainMenu")) << c.what << ": " << game.page();
        game.record()["life"] = c.lives;
        std::vector<std::string> pages;
        game.Click("MainMenu/Endless");
        ASSERT_TRUE(game.StepUntil(
            [&] {
                if (pages.empty() || pages.back() != game.page()) pages.push_back(game.page());
                return game.page() == c.page && CPanel::uiAnimation == 0;
            },
            30))
            << c.what << ": " << game.page();
        for (const std::string& p : pages)
            EXPECT_NE(p, "LevelSelectedPopup") << c.what << ": no popup on the way";
        EXPECT_EQ(save->GetInt(Common::KEYMODEGAME, -1), Common::MODE_ENDLESS) << c.what;
        ASSERT_TRUE(LevelProfile::main) << c.what;
        EXPECT_EQ(LevelProfile::main->level, ProjectParameters::level_endless) << c.what;
        if (c.lives == 0) continue;
        ASSERT_TRUE(game.StepUntil([&] { return game.session().isPlaying; }, 10)) << c.what;
        EXPECT_EQ(game.session().movesCount, Level::all->at(78)->limit);
        // Left, it returns to the main menu, where the player came from.
        game.PressBack();
        ASSERT_TRUE(game.Reach("Pause", 5)) << game.page();
        game.Click("Pause/Card/Body/Quit");
        ASSERT_TRUE(game.Reach("MainMenu", 10)) << game.page();
        // The map then opens on the location of the level just left.
        game.OpenMap();
        const auto& loaded = LevelMap::main->locationsList;
        const int at = LevelMap::main->LocationOfLevel(ProjectParameters::level_endless);
        EXPECT_TRUE(loaded.count(at) && loaded.at(at)) << "location " << at;
    }
}

// The endless mode has no next level and no list: its win and loss cards lead back to
// the main menu. The same level played from the map is a story level like any other.
TEST_F(StartFlow, TheEndlessModesCardsLeadBackToTheMainMenu) {
    Game game(save);
    ASSERT_TRUE(game.Reach("MainMenu")) << game.page();
    game.Click("MainMenu/Endless");
    ASSERT_TRUE(game.StepUntil([&] { return game.session().isPlaying; }, 30)) << game.page();
    game.Win();
    EXPECT_EQ(game.Text("YouWin/Card/Body/Next/Face/Label"), "Main menu");
    game.Click("YouWin/Card/Body/Next");
    ASSERT_TRUE(game.Reach("MainMenu", 10)) << game.page();
    EXPECT_EQ(game.record().current_level, 1) << "the story did not move on";

    game.Click("MainMenu/Endless");
    ASSERT_TRUE(game.StepUntil([&] { return game.session().isPlaying; }, 30)) << game.page();
    // Started again, from the pause and from the loss card, it plays again at once:
    // no story map, no level popup on the way.
    for (const char* restart : {"Pause/Card/Body/Restart", "YouLose/Card/Body/Retry"}) {
        if (std::string(restart).rfind("Pause", 0) == 0) {
            ASSERT_TRUE(game.Reach("Field", 10)) << game.page();
            game.PressBack();
            ASSERT_TRUE(game.Reach("Pause", 5)) << game.page();
        } else {
            game.Lose();
        }
        game.Click(restart);
        std::vector<std::string> pages;
        ASSERT_TRUE(game.StepUntil(
            [&] {
                if (pages.empty() || pages.back() != game.page()) pages.push_back(game.page());
                return game.page() == "Field" && game.session().isPlaying &&
                       game.session().score == 0 && CPanel::uiAnimation == 0;
            },
            30))
            << restart << ": " << game.page();
        for (const std::string& p : pages)
            EXPECT_TRUE(p != "LevelList" && p != "LevelSelectedPopup") << restart << ": " << p;
        EXPECT_EQ(LevelProfile::main->level, ProjectParameters::level_endless);
    }
    game.Lose();
    game.Click("YouLose/Card/Body/List");
    ASSERT_TRUE(game.Reach("MainMenu", 10)) << game.page();

    // From the map, in the story mode.
    game.record().current_level = ProjectParameters::level_endless;
    game.PlayFromMenu();
    ASSERT_EQ(LevelProfile::main->level, ProjectParameters::level_endless);
    game.PressBack();
    ASSERT_TRUE(game.Reach("Pause", 5)) << game.page();
    game.Click("Pause/Card/Body/Quit");
    ASSERT_TRUE(game.Reach("LevelList", 10)) << game.page();
}

// The developer overlay's "Unlock all levels" and "Clear Data" show on the map at once.
TEST_F(StartFlow, TheProfilesDeveloperActionsReachTheOpenMap) {
    Game game(save);
    game.OpenMap();
    const auto action = [](const std::string& label) {
        for (auto& [name, run] : ProfileAssistant::main->DeveloperActions())
            if (name == label) return run;
        ADD_FAILURE() << "no developer action " << label;
        return std::function<void()>([] {});
    };
    const auto buttons = [] { return Runtime::Current().FindObjectsOfType<LevelButton>(); };
    ASSERT_FALSE(buttons().empty());
    EXPECT_TRUE(Runtime::Current().Find("LevelButton_2")->GetComponent<LevelButton>()->IsLocked());

    action("Unlock all levels")();
    game.Step(3);
    ASSERT_FALSE(buttons().empty()) << "the map is built again";
    for (const LevelButton* b : buttons()) EXPECT_FALSE(b->IsLocked()) << b->level;

    Camera& camera = *LevelMap::main->mapCamera;
    camera.orthographicSize = LevelMap::main->camSizeMin;
    action("Clear Data")();
    game.Step(1);
    EXPECT_FLOAT_EQ(camera.orthographicSize, LevelMap::main->camSizeMax) << "fully zoomed out";
}

// The session reaches the menu through its hooks: a win is counted among the menu's
// stars at once, and a challenge level's win adds to that level's total.
TEST_F(StartFlow, TheSessionsHooksReachTheMenu) {
    Game game(save);
    ASSERT_TRUE(game.Reach("MainMenu")) << game.page();
    for (const std::string& name : SessionHooks::Missing())
        EXPECT_TRUE(name != "isLevelChallange" && name != "getTotalStar")
            << name << " is left at its default";

    game.PlayFromMenu();
    ASSERT_EQ(MainMenuManager::totalStar, 0);
    game.Win();
    EXPECT_GE(MainMenuManager::totalStar, 1) << "counted before the menu is shown again";
    // "Complete the level" scores the third star's threshold exactly: the card shows
    // three stars, and so do the menus.
    EXPECT_EQ(game.session().score, LevelProfile::main->thirdStarScore);
    EXPECT_EQ(MainMenuManager::totalStar, 3) << "the stars the card showed";
    game.Click("YouWin/Card/Body/List");
    ASSERT_TRUE(game.Reach("LevelList", 10)) << game.page();

    // The first challenge of the list, played on level 1's board.
    auto challenge = std::make_shared<LevelProfile>(*Level::all->at(1));
    challenge->level = 301;
    Level::all[301] = challenge;
    Level::RunLevel(301);
    ASSERT_TRUE(game.StepUntil([&] { return game.session().isPlaying; }, 30)) << game.page();
    ASSERT_TRUE(game.Reach("Field", 5));
    // A challenge has no story number to show: it is named for what it is.
    EXPECT_EQ(game.Text("FieldHud/Top/Content/Level"), "CHALLENGE");
    game.Win();
    EXPECT_EQ(game.Text("YouWin/Card/Ribbon/Title"), "Challenge");
    EXPECT_GT(game.record().GetScoreTotal(301), 0) << "a challenge keeps its total";
    EXPECT_EQ(game.record().GetScoreTotal(1), 0) << "a story level keeps none";
    // Its card's way on says where it leads: back to the challenge list.
    EXPECT_EQ(game.Text("YouWin/Card/Body/Next/Face/Label"), "Challenges");
    game.Click("YouWin/Card/Body/Next");
    ASSERT_TRUE(game.Reach("ChallengePanel", 10)) << game.page();
}

// Every hook the session calls is answered by a part of the game, so no game names a
// missing part in the log, however often it starts.
TEST_F(StartFlow, EveryHookOfTheSessionHasAPartThatAnswersIt) {
    std::vector<std::string> lines;
    const int sink = Log::AddSink([&](const LogLine& l) {
        if (l.name == "SessionHooks") lines.push_back(l.message);
    });
    for (int run = 0; run < 2; ++run) {
        Game game(save);
        ASSERT_TRUE(game.Reach("MainMenu")) << game.page();
        std::string missing;
        for (const std::string& name : SessionHooks::Missing()) missing += name + " ";
        EXPECT_TRUE(missing.empty()) << missing;
    }
    Log::RemoveSink(sink);
    EXPECT_TRUE(lines.empty()) << lines.front();
}

// Level 2 asks for the jelly: lost with jelly still on the board, its card names the
// jelly, not the points.
TEST_F(StartFlow, ALossNamesTheGoalLeftBeforeThePoints) {
    save->SetInt(UserProfileUtils::kCurrentLevelKey, 2);
    Game game(save);
    game.PlayFromMenu();
    ASSERT_EQ(LevelProfile::main->target, FieldTarget::Jelly);
    const int jelly = static_cast<int>(Runtime::Current().FindObjectsOfType<Jelly>().size());
    ASSERT_GT(jelly, 0);
    game.Lose();
    EXPECT_EQ(game.Text("YouLose/Card/Body/Headline"), "The goal was not reached");
    EXPECT_EQ(game.Text("YouLose/Card/Body/Goal/Text"), "Jelly left: " + std::to_string(jelly));
}

// Level 1 won with all its moves left: the end bonus sets off a special chip for every
// move. A tap or a key once it has begun plays the rest of it four times as fast, to
// the same score; the back key keeps its own meaning.
TEST_F(StartFlow, ATapOrAKeyPlaysTheRestOfTheEndBonusFourTimesAsFast) {
    struct Case {
        const char* what;
        std::function<void(Game&)> press;
        bool faster;
    };
    const Case cases[] = {
        {"no press", nullptr, false},
        {"a key", [](Game& g) { g.PressKey(Key::Space); }, true},
        {"a tap on the board",
         [](Game& g) {
             g.Tap({360, 640});
         },
         true},
        {"the back key", [](Game& g) { g.PressBack(); }, false},
    };
    int normalFrames = 0, normalScore = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game game(SettingsStore::CreateInMemory());
        game.PlayFromMenu();
        game.session().score = LevelProfile::main->thirdStarScore;  // the goal is met
        ASSERT_TRUE(game.StepUntil([&] { return game.session().IsBurnLastMovesToPowerups(); }, 10));
        ASSERT_GT(game.session().movesCount, 5) << "moves left for the bonus";
        int frames = 0;
        if (c.press) {
            c.press(game);
            frames += 2;
        }
        if (game.page() == "Pause") {  // the back key paused the bonus: go on
            game.Click("Pause/Card/Body/Resume");
            frames += 2;
        }
        while (game.page() != "YouWin" && game.page() != "YouWinBestScore" && frames < 60 * 300) {
            game.Step();
            ++frames;
        }
        ASSERT_EQ(game.page(), "YouWin");
        EXPECT_EQ(Runtime::Current().framesPerStep(), 1) << "normal speed after the bonus";
        if (!c.press) {
            normalFrames = frames;
            normalScore = game.session().score;
            continue;
        }
        EXPECT_EQ(game.session().score, normalScore) << "the same bonus, only quicker";
        if (c.faster) {
            EXPECT_LT(frames, normalFrames / 2) << frames << " frames against " << normalFrames;
        } else {
            EXPECT_GT(frames, normalFrames * 3 / 4) << frames << " frames against " << normalFrames;
        }
    }
}

TEST_F(StartFlow, TheMenusSoundSwitchMutesAndBringsSoundBack) {
    Game game(save);
    ASSERT_TRUE(game.Reach("MainMenu")) << game.page();
    AudioAssistant& audio = *AudioAssistant::main;
    auto* sound = game.Find("MainMenu/Sound")->GetComponent<UIToggle>();
    ASSERT_FALSE(audio.mute);
    EXPECT_TRUE(sound->isOn());

    game.Click("MainMenu/Sound");
    EXPECT_TRUE(audio.mute);
    EXPECT_FALSE(sound->isOn());
    EXPECT_EQ(save->GetInt("Mute", 0), 1) << "kept for the next start";

    // Both volumes turned down on the pause card: switching on brings them back too.
    audio.ChangeMusicVolume(0);
    audio.ChangeSFXVolume(0);
    game.Click("MainMenu/Sound");
    EXPECT_FALSE(audio.mute);
    EXPECT_GT(AudioAssistant::musicVolume(), 0);
    EXPECT_GT(AudioAssistant::sfxVolume(), 0);
    EXPECT_TRUE(sound->isOn());
}

TEST_F(StartFlow, TheBackKeyOnTheMenuAsksBeforeQuitting) {
    bool quit = false;
    Game game(save);
    MainMenuManager::quitApp = [&] { quit = true; };
    ASSERT_TRUE(game.Reach("MainMenu")) << game.page();
    game.PressBack();
    ASSERT_TRUE(game.Reach("Exit", 5)) << game.page();
    game.PressBack();
    ASSERT_TRUE(game.Reach("MainMenu", 5)) << game.page();
    game.Click("MainMenu/Quit");
    ASSERT_TRUE(game.Reach("Exit", 5)) << game.page();
    game.Click("Exit/Card/Body/Stay");
    ASSERT_TRUE(game.Reach("MainMenu", 5)) << game.page();
    EXPECT_FALSE(quit);
    game.Click("MainMenu/Quit");
    ASSERT_TRUE(game.Reach("Exit", 5));
    game.Click("Exit/Card/Body/Quit");
    EXPECT_TRUE(quit);
}

}  // namespace
