// Menus on the keyboard: Tab walks the buttons a press could reach in reading order,
// the arrows go to the nearest one that way, Return presses the focused one, and the
// pointer takes over again as soon as it moves.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UI.h"
#include "screens/KeyboardFocus.h"
#include "tests/support/Frame.h"

using namespace engine;

namespace {

using game_test::kFrame;

// A 2x2 grid of buttons (A B / C D) with a fifth, E, under a panel that covers it,
// and a hidden one, H. The canvas is the 720x1280 reference on a 720x1280 screen.
struct FocusFixture : ::testing::Test {
    HeadlessBackend* backend = new HeadlessBackend({720, 1280});
    Runtime runtime{std::unique_ptr<Backend>(backend)};
    GameObject* ui = nullptr;
    KeyboardFocus* focus = nullptr;
    std::map<std::string, int> clicks;

    void SetUp() override {
        ui = runtime.CreateObject("UI");
        ui->AddComponent<Canvas>();
        Button("A", {200, 900});
        Button("B", {500, 905});  // a few pixels off A's row still reads as its row
        Button("C", {200, 600});
        Button("D", {500, 600});
        Button("E", {350, 300});
        Button("H", {350, 1100})->SetActive(false);
        GameObject* cover = runtime.CreateObject("Cover", ui);
        auto* rt = cover->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->sizeDelta = {300, 200};
        rt->SetAnchoredPosition({350, 300});
        cover->AddComponent<UIImage>();
        focus = runtime.CreateObject("Focus")->AddComponent<KeyboardFocus>();
        Frames(2);
    }
    GameObject* Button(const std::string& name, Vec2 at) {
        GameObject* b = runtime.CreateObject(name, ui);
        auto* rt = b->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->sizeDelta = {160, 100};
        rt->SetAnchoredPosition(at);
        b->AddComponent<UIImage>();
        b->AddComponent<UIButton>()->onClick.Add([this, name] { ++clicks[name]; });
        return b;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Step(kFrame);
    }
    void Press(Key key) {
        backend->QueueInput([key](Input& in) { in.PressKey(key); });
        Frames(1);
        backend->QueueInput([key](Input& in) { in.ReleaseKey(key); });
        Frames(1);
    }
    std::string Focused() const { return focus->focused ? focus->focused->gameObject().name : ""; }
    GameObject* Ring() const {
        GameObject* root = nullptr;
        for (Canvas* c : runtime.FindObjectsOfType<Canvas>(true))
            if (c->gameObject().name == "KeyboardFocus") root = &c->gameObject();
        return root ? root->FindChild("Ring") : nullptr;
    }
};

TEST_F(FocusFixture, TabWalksTheReachableButtonsInReadingOrderAndWrapsRound) {
    std::vector<std::string> names;
    for (UIButton* b : KeyboardFocus::ReachableButtons()) names.push_back(b->gameObject().name);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", "D"}))
        << "E is covered by the panel, H is hidden";
    EXPECT_EQ(Focused(), "");
    std::vector<std::string> walk;
    for (int i = 0; i < 5; ++i) {
        Press(Key::Tab);
        walk.push_back(Focused());
    }
    EXPECT_EQ(walk, (std::vector<std::string>{"D", "A", "B", "C", "D"}))
        << "the first Tab lands nearest the middle of the screen (360, 640)";
    ASSERT_NE(Ring(), nullptr);
    EXPECT_TRUE(Ring()->activeSelf()) << "the focus shows";
}

TEST_F(FocusFixture, ArrowsGoToTheNearestButtonThatWay) {
    Press(Key::Down);
    EXPECT_EQ(Focused(), "D") << "the first arrow lands nearest the middle, as Tab does";
    const struct {
        Key key;
        const char* then;
    } steps[] = {{Key::Up, "B"},    {Key::Left, "A"}, {Key::Down, "C"}, {Key::Right, "D"},
                 {Key::Right, "D"}, {Key::Down, "D"}};  // nothing that way: it stays
    for (const auto& s : steps) {
        Press(s.key);
        EXPECT_EQ(Focused(), s.then);
    }
}

TEST_F(FocusFixture, ReturnAndSpacePressTheFocusedButtonOnly) {
    Press(Key::Enter);
    EXPECT_TRUE(clicks.empty()) << "no focus, no press";
    Press(Key::Tab);  // D
    Press(Key::Tab);  // A
    Press(Key::Tab);  // B
    Press(Key::Enter);
    Press(Key::Space);
    EXPECT_EQ(clicks, (std::map<std::string, int>{{"B", 2}}));
}

TEST_F(FocusFixture, AButtonThatGoesAwayLosesTheFocusAndTheNextTabStartsOver) {
    Press(Key::Tab);
    ASSERT_EQ(Focused(), "D");
    ui->FindChild("D")->SetActive(false);
    Frames(1);
    EXPECT_EQ(Focused(), "");
    EXPECT_FALSE(Ring()->activeSelf());
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "C") << "nearest the middle of those left";
}

TEST_F(FocusFixture, ThePointerTakesOverAsSoonAsItMoves) {
    Press(Key::Tab);
    ASSERT_EQ(Focused(), "D");
    backend->QueueInput([](Input& in) { in.mousePosition = {10, 10}; });
    Frames(1);
    EXPECT_EQ(Focused(), "");
    EXPECT_FALSE(Ring()->activeSelf());
}

}  // namespace
