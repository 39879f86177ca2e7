// The note shown while the game waits for the network: it shows the spinner or a
// message, and folds or unfolds only when its panel plays no clip. In the real game it
// tells the player when the promoted apps' feed could not be had.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/AnimationClip.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UI.h"
#include "screens/CPanel.h"
#include "screens/ConnectionView.h"
#include "screens/PanelAnimation.h"
#include "tests/ads/FeedServer.h"
#include "tests/support/Frame.h"
#include "tests/support/GameScript.h"

using namespace engine;

namespace {

using game_test::kFrame;

struct ConnectionScene : ::testing::Test {
    Runtime runtime;
    GameObject* panel = runtime.CreateObject("Connection");
    ConnectionView* view = nullptr;
    GameObject* waiting = nullptr;
    GameObject* message = nullptr;
    UILabel* label = nullptr;

    void SetUp() override {
        panel->SetActive(false);
        auto* anim = panel->AddComponent<PanelAnimation>();
        for (const char* clip : {"Minimize", "Maximize"})
            anim->AddClip(std::make_shared<const AnimationClip>(
                AnimationClip(clip).Scale("", {{0.0f, 1.0f}, {0.2f, 0.5f}})));
        auto* cpanel = panel->AddComponent<CPanel>();
        waiting = runtime.CreateObject("Waiting", panel);
        message = runtime.CreateObject("Message", panel);
        label = runtime.CreateObject("Text", message)->AddComponent<UILabel>();
        GameObject* root = runtime.CreateObject("Root");
        view = root->AddComponent<ConnectionView>();
        view->cpanel = cpanel;
        view->minimizingClipName = "Minimize";
        view->maximizingClipName = "Maximize";
        view->messageLabel = label;
        view->connectionView = waiting;
        view->messageView = message;
        runtime.Step(kFrame);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Step(kFrame);
    }
};

TEST_F(ConnectionScene, ShowsTheSpinnerOrTheMessageAndHides) {
    EXPECT_EQ(ConnectionView::main.get(), view);
    view->Show();
    EXPECT_TRUE(view->shown());
    EXPECT_TRUE(waiting->activeSelf());
    EXPECT_FALSE(message->activeSelf());

    view->ShowMessage("No connection");
    EXPECT_EQ(label->text, "No connection");
    EXPECT_FALSE(waiting->activeSelf());
    EXPECT_TRUE(message->activeSelf());

    view->Show();  // waiting again: the old message goes
    EXPECT_TRUE(waiting->activeSelf());
    EXPECT_FALSE(message->activeSelf());
    view->Hide();
    EXPECT_FALSE(view->shown());
}

TEST_F(ConnectionScene, FoldsAndUnfoldsOnlyWhenThePanelIsIdle) {
    view->Show();
    view->Minimize();
    EXPECT_TRUE(view->isMinimized);
    EXPECT_EQ(CPanel::uiAnimation, 1) << "the minimizing clip plays";
    view->Maximize();  // while the clip plays: refused
    EXPECT_TRUE(view->isMinimized);
    Frames(20);
    EXPECT_EQ(CPanel::uiAnimation, 0);
    EXPECT_FLOAT_EQ(panel->localScale.x, 0.5f);

    view->Minimize();  // already folded: nothing plays
    EXPECT_EQ(CPanel::uiAnimation, 0);
    view->Maximize();
    EXPECT_FALSE(view->isMinimized);
    Frames(20);
    EXPECT_EQ(CPanel::uiAnimation, 0);
}

TEST_F(ConnectionScene, AHiddenPanelDoesNotFold) {
    view->Minimize();
    EXPECT_FALSE(view->isMinimized);
    EXPECT_EQ(CPanel::uiAnimation, 0);
}

}  // namespace

// A feed address that has no feed: the menu tells the player, then the note goes. The
// slow server answers after five seconds of real time, long after the headless game
// could have played its 20 s: the script's frames keep pace with the download.
TEST(ConnectionViewInGame, AFeedThatFailsIsToldOnTheMenuForAWhile) {
    ads_test::FeedServer server;
    ASSERT_TRUE(server.Running());
    const auto text = [](const nlohmann::json& dump) {
        for (const auto& t : dump["texts"])
            if (t["path"].get<std::string>().find("Connection/Card/Message") != std::string::npos)
                return t["text"].get<std::string>();
        return std::string();
    };
    for (const char* feed : {"missing.json", "slow-missing.json"}) {
        SCOPED_TRACE(feed);
        game_test::GameScript game;
        const game_test::ScriptOutcome run = game.Play(
            "until-page MainMenu\nuntil-shown Connection/Card/Message 20\ndump failed.json\n"
            "wait 6\ndump later.json\n",
            {"--feed", server.Url(feed), "--feed-ca", server.CertFile()});
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(text(run.Dump("failed.json")), "No connection: the other games show later.");
        EXPECT_EQ(text(run.Dump("later.json")), "");
    }
}
