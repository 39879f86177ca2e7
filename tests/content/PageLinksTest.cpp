#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/LevelProfile.h"
#include "content/LevelPages.h"
#include "content/PageLinks.h"
#include "engine/AppOptions.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UI.h"
#include "screens/BackKeys.h"
#include "screens/CPanel.h"
#include "screens/LevelPageLink.h"
#include "screens/UIAssistant.h"
#include "session/SessionAssistant.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

// The pages over a session that is playing a moves level whose moves ran out.
struct LinkedPages : ::testing::Test {
    std::unique_ptr<HeadlessBackend> owned = std::make_unique<HeadlessBackend>(Vec2{720, 1280});
    HeadlessBackend* backend = owned.get();
    Runtime runtime{std::move(owned)};
    SessionAssistant* session = nullptr;
    UIAssistant* ui = nullptr;

    void SetUp() override {
        AppOptions::Reset();
        LevelPageLink::Reset();
        BackKeyHooks::isInPlay = nullptr;
        auto level = std::make_shared<LevelProfile>();
        level->level = 7;
        level->limit = 20;
        level->firstStarScore = 500;
        level->secondStarScore = 900;
        level->thirdStarScore = 1500;
        LevelProfile::main = level;
        session = runtime.CreateObject("Session")->AddComponent<SessionAssistant>();
        session->isPlaying = true;
        session->movesCount = 0;
        session->score = 420;
        session->wait = true;
        ui = content::CreatePages(runtime)->GetComponent<UIAssistant>();
        runtime.Step(kFrame);
    }
    void TearDown() override {
        LevelPageLink::Reset();
        BackKeyHooks::isInPlay = nullptr;
        LevelProfile::main.reset();
        EXPECT_EQ(CPanel::uiAnimation, 0);
    }
    void Settle() {
        for (int i = 0; i < 300 && CPanel::uiAnimation > 0; ++i) runtime.Step(kFrame);
    }
    void Show(const std::string& page) {
        ui->ShowPage(page);
        Settle();
    }
    void Click(const std::string& path) {
        GameObject* o = ui->gameObject().FindDescendant(path);
        ASSERT_NE(o, nullptr) << path;
        const Vec2 at = o->GetComponent<RectTransform>()->screenRect().center();
        backend->QueueInput([at](Input& in) { in.PressMouse(0, at); });
        runtime.Step(kFrame);
        backend->QueueInput([at](Input& in) { in.ReleaseMouse(0, at); });
        runtime.Step(kFrame);
    }
};

TEST_F(LinkedPages, ThePagesReadTheSessionAndTheLevel) {
    const LevelPageState s = LevelPageLink::Current();
    EXPECT_EQ(s.level, 7);
    EXPECT_EQ(s.score, 420);
    EXPECT_EQ(s.movesLeft, 0);
    EXPECT_EQ(s.limit, 20);
    EXPECT_EQ(s.goal, "None");
    EXPECT_EQ(s.goalLeft, 80) << "points still missing to the first star";
}

TEST_F(LinkedPages, DecliningTheOfferLetsTheSessionEndTheLevel) {
    Show("Field");
    Show("NoMoreMoves");
    Click("NoMoreMoves/Card/Body/Accept");  // no "move" item: the session refuses
    EXPECT_TRUE(session->wait);
    EXPECT_EQ(session->movesCount, 0);
    Click("NoMoreMoves/Card/Body/Decline");
    EXPECT_FALSE(session->wait) << "Continue() ran";
    EXPECT_EQ(ui->GetCurrentPage(), "Field");
    Settle();
}

TEST_F(LinkedPages, TheBackKeyPausesOnlyWhileTheLevelIsPlayed) {
    Show("Field");
    backend->QueueInput([](Input& in) { in.PressKey(Key::Escape); });
    runtime.Step(kFrame);
    EXPECT_EQ(ui->GetCurrentPage(), "Pause");
    Settle();
    Show("Field");
    session->isPlaying = false;
    backend->QueueInput([](Input& in) { in.PressKey(Key::Escape); });
    runtime.Step(kFrame);
    EXPECT_EQ(ui->GetCurrentPage(), "Field");
}

}  // namespace
