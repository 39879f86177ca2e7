/*
 * Builds small trees of boxes, buttons, canvases and masks, sends them presses, moves and releases
 * through the pointer fixture, and checks which element answers. Button listeners and the Dragger
 * write to one log in the fixture, so a test can compare the exact sequence of events. The state
 * of a press is read from the button and from UI::pressed(), and whether a point is covered from
 * UI::IsPointerOverUI. Later siblings lie on top, so the order of creation matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UI.h"
#include "tests/engine/ui/PointerFixture.h"

using namespace engine;

namespace {

// A drag handler standing in for a scroll list.
class Dragger : public UIElement {
  public:
    // Points at the fixture's log. The handlers use it unchecked, so it has to be set before the
    // first drag.
    std::vector<std::string>* log = nullptr;
    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const PointerEvent&) override { log->push_back("begin"); }
    void OnDrag(const PointerEvent& e) override {
        log->push_back("drag " + std::to_string(int(e.delta.y)));
    }
    void OnEndDrag(const PointerEvent&) override { log->push_back("end"); }
};

// Boxes and buttons that log their clicks.
struct UIFixture : ui_test::PointerFixture {
    std::vector<std::string> log;

    // Creates an empty rectangle around center. Directly under a canvas, center counts from the
    // bottom-left corner; under other parents it counts from the parent's centre, so {0, 0} is the
    // middle. The parent must not be null.
    GameObject* Box(const char* name, GameObject* parent, Vec2 center, Vec2 size) {
        GameObject* o = runtime.CreateObject(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        if (!parent->GetComponent<Canvas>()) rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(center);
        return o;
    }
    UIButton* Button(const char* name, GameObject* parent, Vec2 center, Vec2 size) {
        GameObject* o = Box(name, parent, center, size);
        o->AddComponent<UIImage>();
        auto* b = o->AddComponent<UIButton>();
        // The lambda keeps the name pointer, not a copy of the text, so the name must live as long
        // as the button; the tests pass string literals.
        b->onClick.Add([this, name] { log.push_back(std::string("click ") + name); });
        return b;
    }
};

TEST_F(UIFixture, TheTopmostButtonGetsTheClick) {
    // Under spans x 200 to 400 and Over 250 to 450: 380 lies in both, 210 only in Under and 440
    // only in Over.
    Button("Under", root, {300, 300}, {200, 200});
    UIButton* over = Button("Over", root, {350, 300}, {200, 200});
    Click({380, 300});  // inside both: the later one is on top
    EXPECT_EQ(log, (std::vector<std::string>{"click Over"}));
    Click({210, 300});  // only inside the first
    EXPECT_EQ(log.back(), "click Under");
    log.clear();
    over->interactable = false;
    Click({440, 300});  // a disabled button still covers, but clicks nothing
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(UI::IsPointerOverUI());
}

TEST_F(UIFixture, ALaterCanvasCoversAnEarlierOne) {
    Button("Back", root, {360, 640}, {300, 300});
    GameObject* dialogRoot = runtime.CreateObject("Dialog");
    auto* dialog = dialogRoot->AddComponent<Canvas>();
    dialog->sortingOrder = 5;
    GameObject* shade = Box("Shade", dialogRoot, {360, 640}, {720, 1280});
    shade->AddComponent<UIImage>()->color = Color::Black().WithAlpha(0.5f);
    Click({360, 640});
    EXPECT_TRUE(log.empty()) << "the dialog's shade blocks the button below";
    dialog->sortingOrder = -5;
    Click({360, 640});
    EXPECT_EQ(log, (std::vector<std::string>{"click Back"}));
}

TEST_F(UIFixture, ReleaseOutsideTheButtonIsNoClick) {
    UIButton* b = Button("B", root, {100, 100}, {100, 100});
    Press({100, 100});
    EXPECT_TRUE(b->isPressed());
    EXPECT_EQ(UI::pressed(), b);
    Move({400, 400});
    Release({400, 400});
    EXPECT_FALSE(b->isPressed());
    EXPECT_TRUE(log.empty());
}

TEST_F(UIFixture, PressOnACaptionReachesItsButtonAndShrinksIt) {
    UIButton* b = Button("Play", root, {360, 200}, {300, 100});
    GameObject* caption = Box("Caption", &b->gameObject(), {0, 0}, {300, 100});
    caption->AddComponent<UILabel>()->text = "Play";
    Press({360, 200});
    EXPECT_NEAR(b->rectTransform()->feedbackScale.x, b->pressScale, 1e-6f);
    EXPECT_EQ(b->gameObject().GetComponent<UIImage>()->tint, b->pressedColor);
    Release({360, 200});
    EXPECT_EQ(log, (std::vector<std::string>{"click Play"}));
    EXPECT_NEAR(b->rectTransform()->feedbackScale.x, 1, 1e-6f);
}

TEST_F(UIFixture, ADragTakenByAScrollListCancelsTheButtonsClick) {
    GameObject* list = Box("List", root, {360, 640}, {600, 800});
    list->AddComponent<UIImage>();
    list->AddComponent<Dragger>()->log = &log;
    UIButton* item = Button("Item", list, {0, 0}, {500, 100});
    Press({360, 640});
    EXPECT_TRUE(item->isPressed());
    Move({360, 645});  // below the threshold: still a press
    EXPECT_TRUE(item->isPressed());
    // This move passes the threshold and is logged as begin alone. The next one reports its own
    // step, 720 - 700 = 20, not the 80 since the press.
    Move({360, 700});
    EXPECT_FALSE(item->isPressed());
    Move({360, 720});
    Release({360, 720});
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "drag 20", "end"}));
}

TEST_F(UIFixture, PointerOverUICountsOnlyRaycastTargetsOfActiveObjects) {
    GameObject* panel = Box("Panel", root, {360, 100}, {720, 200});
    auto* image = panel->AddComponent<UIImage>();
    GameObject* title = Box("Title", root, {360, 1200}, {720, 100});
    title->AddComponent<UILabel>()->text = "Score";
    EXPECT_TRUE(UI::IsPointerOverUI({50, 50}));
    EXPECT_FALSE(UI::IsPointerOverUI({360, 640}));
    EXPECT_FALSE(UI::IsPointerOverUI({360, 1200})) << "labels let touches through";
    image->raycastTarget = false;
    EXPECT_FALSE(UI::IsPointerOverUI({50, 50}));
    image->raycastTarget = true;
    panel->AddComponent<UICanvasGroup>()->blocksRaycasts = false;
    EXPECT_FALSE(UI::IsPointerOverUI({50, 50}));
    panel->GetComponent<UICanvasGroup>()->blocksRaycasts = true;
    panel->SetActive(false);
    EXPECT_FALSE(UI::IsPointerOverUI({50, 50}));
    panel->SetActive(true);
    // Set by hand with no frame in between: the call without a point has to read the current mouse
    // position.
    runtime.input().mousePosition = {50, 50};
    EXPECT_TRUE(UI::IsPointerOverUI());
}

TEST_F(UIFixture, AMaskClipsHitsOfItsChildren) {
    GameObject* view = Box("View", root, {360, 640}, {400, 200});
    view->AddComponent<UIRectMask>();
    Button("Row", view, {0, 150}, {400, 100});  // lies above the view's top edge
    // Row's centre is at 640 + 150 = 790, while the view ends at 640 + 100 = 740, so this would
    // hit the button without the mask.
    Click({360, 790});
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(UI::IsPointerOverUI({360, 790}));
}

TEST_F(UIFixture, AClickThatRemovesItsButtonIsSafe) {
    UIButton* b = Button("Close", root, {100, 100}, {100, 100});
    // Destroys the button from inside its own click. b must not be used after the next step, hence
    // the lookup by name below.
    b->onClick.Add([b] { b->gameObject().Destroy(); });
    Click({100, 100});
    runtime.Step(kFrame);
    EXPECT_EQ(runtime.Find("Close"), nullptr);
    EXPECT_EQ(UI::pressed(), nullptr);
    Click({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"click Close"}));
}

TEST_F(UIFixture, ClickSoundPlaysOnEveryClick) {
    int sounds = 0;
    UIButton::clickSound = [&] { ++sounds; };
    Button("B", root, {100, 100}, {100, 100});
    Click({100, 100});
    Click({100, 100});
    // clickSound is shared by all buttons and this lambda refers to the local counter, so it has
    // to be cleared before the test returns.
    UIButton::clickSound = nullptr;
    EXPECT_EQ(sounds, 2);
}

}  // namespace
