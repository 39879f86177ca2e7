// The game opened from its command line: a level, a page over a level's board, a page
// with a sample play of a level, and what cannot be done refused.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/Level.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "content/BoardTemplates.h"
#include "content/Content.h"
#include "content/LevelPages.h"
#include "engine/AppOptions.h"
#include "engine/Backend.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "screens/BackKeys.h"
#include "screens/LevelPageLink.h"
#include "screens/UIAssistant.h"
#include "session/SessionAssistant.h"
#include "sim/GameScene.h"
#include "tests/support/Frame.h"
#include "tests/support/GameDataCheck.h"

using namespace engine;

namespace {

using game_test::kFrame;

struct CommandLine : ::testing::Test {
    std::unique_ptr<Runtime> runtime;

    void SetUp() override { Forget(); }
    void TearDown() override {
        runtime.reset();
        Forget();
    }
    static void Forget() {
        AppOptions::Reset();
        SettingsStore::SetCurrent(SettingsStore::CreateInMemory());
    }
    // Parses the words as match3 does and starts the game's scenes on them.
    void Start(const std::vector<std::string>& args) {
        content::RegisterContent();
        content::RegisterPageOptions();
        content::RegisterBoardOptions();
        std::string error;
        ASSERT_TRUE(AppOptions::Parse(args, error)) << error;
        runtime = std::make_unique<Runtime>(std::make_unique<HeadlessBackend>(Vec2{720, 1280}), 7);
        runtime->LoadSceneNow("Loader");
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            runtime->Step(kFrame);
            testsupport::RequireGameData();
        }
    }
    std::string Page() const {
        return UIAssistant::main ? UIAssistant::main->GetCurrentPage() : "";
    }
    // Steps until `page` is shown and still; false after a minute of game time.
    bool Reach(const std::string& page) {
        for (int i = 0; i < 3600; ++i) {
            if (content::PageIsShown(page)) return true;
            Step();
        }
        return false;
    }
};

struct OpenCase {
    const char* name;
    std::vector<std::string> args;
    std::string page;
    int level;
    bool board;  // a level is played under the page
};

void PrintTo(const OpenCase& c, std::ostream* os) {
    *os << c.name;
}

class OpensOn : public CommandLine, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpensOn, ThePageAskedForWithTheLevelAskedFor) {
    const OpenCase& c = GetParam();
    Start(c.args);
    ASSERT_TRUE(Reach(c.page)) << Page();
    // Nothing takes the page away once it is up.
    Step(120);
    EXPECT_EQ(Page(), c.page);
    EXPECT_EQ(content::StartupRefusal(), "");
    ASSERT_TRUE(LevelProfile::main);
    EXPECT_EQ(LevelProfile::main->level, c.level);
    EXPECT_EQ(LevelPageLink::Current().level, c.level);
    EXPECT_EQ(static_cast<bool>(Slot::folder), c.board);
    if (c.board) {
        EXPECT_GT(Slot::all->Count(), 0);
        EXPECT_TRUE(SessionAssistant::main && SessionAssistant::main->isPlaying);
    }
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, OpensOn,
    ::testing::Values(
        OpenCase{"Level", {"--level", "5"}, "Field", 5, true},
        OpenCase{"FieldPage", {"--page", "Field"}, "Field", 1, true},
        OpenCase{"PausePage", {"--page", "Pause"}, "Pause", 1, true},
        OpenCase{"TargetPage", {"--page", "TargetIsReached"}, "TargetIsReached", 1, true},
        OpenCase{
            "OfferOverALevel", {"--level", "3", "--page", "NoMoreMoves"}, "NoMoreMoves", 3, true},
        OpenCase{"PauseOverALevel", {"--level", "6", "--page", "Pause"}, "Pause", 6, true},
        OpenCase{"LossOfALevel", {"--level", "2", "--page", "YouLose"}, "YouLose", 2, false},
        OpenCase{"WinOfTheFirstLevel", {"--page", "YouWin"}, "YouWin", 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The offer shows a sample play that ran out of moves while it is up; back on the
// board the bar shows the real play again.
TEST_F(CommandLine, ASamplePageOverTheBoardShowsSampleNumbersOnlyWhileItIsUp) {
    Start({"--level", "3", "--page", "NoMoreMoves"});
    ASSERT_TRUE(Reach("NoMoreMoves")) << Page();
    const int limit = Level::all->at(3)->limit;
    EXPECT_EQ(LevelPageLink::Current().movesLeft, 0);
    EXPECT_EQ(SessionAssistant::main->movesCount, limit);
    UIAssistant::main->ShowPage("Field");
    ASSERT_TRUE(Reach("Field"));
    EXPECT_EQ(LevelPageLink::Current().movesLeft, limit);
}

struct RefusalCase {
    const char* name;
    std::vector<std::string> args;
    const char* said;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class Refuses : public CommandLine, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refuses, ALevelThatDoesNotExist) {
    const RefusalCase& c = GetParam();
    Start(c.args);
    for (int i = 0; i < 120 && content::StartupRefusal().empty(); ++i) Step();
    const std::string why = content::StartupRefusal();
    EXPECT_NE(why.find(c.said), std::string::npos) << why;
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, Refuses,
    ::testing::Values(
        RefusalCase{"Level", {"--level", "400"}, "there is no level 400 (the levels are 1 to 321)"},
        RefusalCase{
            "PageOverTheBoard", {"--level", "322", "--page", "Pause"}, "there is no level 322"},
        RefusalCase{"ResultPage", {"--level", "999", "--page", "YouWin"}, "there is no level 999"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
