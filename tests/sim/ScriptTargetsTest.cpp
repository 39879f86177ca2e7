/*
 * Checks how a script's target, be it a name, a path or a canvas point, is turned into a screen
 * position. The tests build small scenes of panels, buttons or objects seen by a camera, then ask
 * for an aim, which carries either a point or an error saying why there is none. Elements that
 * cannot be seen are reported as hidden, covered ones give way to a reachable match, and the list
 * of visible buttons has to agree about what is hidden.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "sim/ScriptTargets.h"
#include "tests/engine/ui/PointerFixture.h"

namespace {

using engine::GameObject;
using engine::Vec2;

// A 720 x 1280 canvas on a screen of the same size: canvas units are pixels.
struct ScriptTargetsTest : ui_test::PointerFixture {
    // Takes the centre in screen units, whatever the parent. The box is anchored to the parent's
    // lower-left corner, so that corner is subtracted: a label at 600,1100 in a 200 x 100 button
    // centred there gets 100,50. The parent must already be in place, as its rectangle is read
    // here.
    GameObject* Box(GameObject* parent, const std::string& name, Vec2 centre, Vec2 size) {
        GameObject* o = runtime.CreateObject(name, parent);
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(centre - PivotOf(parent));
        return o;
    }
    // A button at a screen point, with a label when `text` is given.
    GameObject* Button(GameObject* parent, const std::string& name, Vec2 centre,
                       const std::string& text = "") {
        GameObject* o = Box(parent, name, centre, {200, 100});
        o->AddComponent<engine::UIImage>();
        o->AddComponent<engine::UIButton>();
        if (!text.empty()) {
            GameObject* label = Box(o, "Label", centre, {200, 100});
            auto* l = label->AddComponent<engine::UILabel>();
            l->text = text;
            // The label covers its whole button, so it is kept from catching presses meant for the
            // button.
            l->raycastTarget = false;
        }
        return o;
    }
    // A full-screen holder, as a page's panel is.
    GameObject* Panel(const std::string& name) { return Box(root, name, {360, 640}, {720, 1280}); }

    static Vec2 PivotOf(GameObject* parent) {
        // Children are placed from their parent's lower-left corner; a full-screen panel
        // starts at the screen's.
        if (!parent || !parent->GetComponent<engine::RectTransform>()) return {0, 0};
        const engine::Rect r = parent->GetComponent<engine::RectTransform>()->screenRect();
        return {r.x, r.y};
    }

    static bool Listed(const std::string& name) {
        for (const sim::ScreenText& b : sim::VisibleButtons())
            if (b.name == name) return true;
        return false;
    }
};

TEST_F(ScriptTargetsTest, AMatchACardCoversGivesWayToOneAPressReaches) {
    GameObject* hub = Panel("Hub");
    Button(hub, "Play", {360, 300});
    // Made after the hub, so it lies on top. The panel has no image of its own; the full-screen
    // Dim image is what covers the hub's button, and the popup's button comes after Dim and stays
    // reachable.
    GameObject* popup = Panel("Popup");
    GameObject* dim = Box(popup, "Dim", {360, 640}, {720, 1280});
    dim->AddComponent<engine::UIImage>();
    Button(popup, "Play", {360, 900});

    auto aim = sim::AimAt({"Play"});
    ASSERT_TRUE(aim.screen) << aim.error;
    EXPECT_EQ(*aim.screen, (Vec2{360, 900}));

    // Nothing covers the hub's button: the first one wins.
    dim->SetActive(false);
    aim = sim::AimAt({"Play"});
    ASSERT_TRUE(aim.screen) << aim.error;
    EXPECT_EQ(*aim.screen, (Vec2{360, 300}));
}

TEST_F(ScriptTargetsTest, AHiddenElementIsNamedAsHiddenAndNotListed) {
    // The first case hides nothing and is the control: it proves that the same setup is found when
    // no hiding is done.
    const struct {
        const char* how;
        std::function<void(GameObject* panel, GameObject* button)> hide;
    } cases[] = {
        {"shown", [](GameObject*, GameObject*) {}},
        {"inactive", [](GameObject*, GameObject* b) { b->SetActive(false); }},
        {"its panel inactive", [](GameObject* p, GameObject*) { p->SetActive(false); }},
        {"faded out",
         [](GameObject* p, GameObject*) { p->AddComponent<engine::UICanvasGroup>()->alpha = 0; }},
        {"scaled to nothing",
         [](GameObject*, GameObject* b) {
             b->localScale = {0, 0, 1};
         }},
        {"off the screen",
         [](GameObject*, GameObject* b) {
             b->localPosition = {-500, -500, 0};
         }},
        {"clipped by its list",
         [](GameObject* p, GameObject*) {
             // The lower-left 300 x 300 of the screen; the button lies outside it.
             p->AddComponent<engine::UIRectMask>();
             auto* rt = p->GetComponent<engine::RectTransform>();
             // The panel still starts at 0,0 after the shrink, so the button keeps its place at
             // 600,1100 and falls outside the mask.
             rt->sizeDelta = {300, 300};
             rt->SetAnchoredPosition({150, 150});
         }},
    };
    for (const auto& c : cases) {
        GameObject* panel = Panel(std::string("Panel ") + c.how);
        GameObject* button = Button(panel, "Go", {600, 1100}, "Go on");
        c.hide(panel, button);
        const auto aim = sim::AimAt({"Go"});
        const bool shown = std::string(c.how) == "shown";
        EXPECT_EQ(aim.screen.has_value(), shown) << c.how;
        EXPECT_EQ(Listed("Go"), shown) << c.how;
        if (!shown) {
            EXPECT_NE(aim.error.find("\"Go\" is hidden"), std::string::npos)
                << c.how << ": " << aim.error;
        }
        // The panel is removed and a frame run so that no earlier "Go" is left for the next case
        // to find.
        panel->Destroy();
        runtime.Step(kFrame);
    }
}

TEST_F(ScriptTargetsTest, NamesPathsAndButtonTexts) {
    GameObject* pause = Panel("Pause");
    Button(pause, "Quit", {200, 200}, "Quit level");
    GameObject* exit = Panel("Exit");
    Button(exit, "Quit", {500, 200}, "Quit");

    // A bare name takes the first match in scene order, so Quit means the one on Pause. A path
    // confines the search, for texts as well: `Quit level` is not found under Exit. An unknown
    // first part is blamed itself, as with Menu.
    const struct {
        std::vector<std::string> path;
        std::optional<Vec2> at;
        const char* error;
    } cases[] = {
        {{"Quit"}, Vec2{200, 200}, ""},
        {{"Exit", "Quit"}, Vec2{500, 200}, ""},
        {{"Pause", "Quit"}, Vec2{200, 200}, ""},
        {{"Quit level"}, Vec2{200, 200}, ""},  // no object has that name: the text does
        {{"Pause", "Quit level"}, Vec2{200, 200}, ""},
        {{"Exit", "Quit level"}, std::nullopt, "no element, scene object or button text"},
        {{"Menu", "Quit"}, std::nullopt, "nothing active is named \"Menu\""},
        {{"Nothing"}, std::nullopt, "no element, scene object or button text is \"Nothing\""},
    };
    for (const auto& c : cases) {
        std::string path;
        for (const auto& p : c.path) path += "/" + p;
        const auto aim = sim::AimAt(c.path);
        EXPECT_EQ(aim.screen, c.at) << path;
        if (!c.at) {
            EXPECT_NE(aim.error.find(c.error), std::string::npos) << path << ": " << aim.error;
        }
    }

    const auto buttons = sim::VisibleButtons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].path, "UI/Pause/Quit");
    EXPECT_EQ(buttons[0].text, "Quit level");
    const auto texts = sim::VisibleTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].path, "UI/Exit/Quit/Label");
}

TEST_F(ScriptTargetsTest, SceneObjectsAreAimedAtThroughTheirCamera) {
    GameObject* eye = runtime.CreateObject("Main Camera");
    eye->tag = "MainCamera";
    eye->localPosition = {0, 0, -10};
    // The size is half the view's height: 12.8 units over 1280 pixels.
    eye->AddComponent<engine::Camera>()->orthographicSize = 6.4f;  // 100 pixels a unit
    GameObject* board = runtime.CreateObject("Board");
    board->localPosition = {1, 1, 0};
    runtime.CreateObject("Slot_1x2", board)->localPosition = {1, 2, 0};
    runtime.CreateObject("Slot_9x0", board)->localPosition = {9, 0, 0};

    auto aim = sim::AimAt({"Slot_1x2"});
    ASSERT_TRUE(aim.screen) << aim.error;
    // The slot sits at 1,1 + 1,2 = 2,3 in the world, and the camera's centre is the screen's
    // middle: 360 + 200 = 560 and 640 + 300 = 940.
    EXPECT_EQ(*aim.screen, (Vec2{560, 940}));
    aim = sim::AimAt({"Board", "Slot_1x2"});
    EXPECT_TRUE(aim.screen) << aim.error;
    aim = sim::AimAt({"Slot_9x0"});
    // Its world x is 10, which lands at 360 + 1000 = 1360, past the 720-pixel screen.
    EXPECT_FALSE(aim.screen);
    EXPECT_NE(aim.error.find("is hidden"), std::string::npos) << aim.error;

    // A camera that does not draw the object's layer does not show it.
    eye->GetComponent<engine::Camera>()->cullingMask = 1 << 3;
    // Only layer 3 is drawn now, and the slot was never put on it.
    EXPECT_FALSE(sim::AimAt({"Slot_1x2"}).screen);
}

TEST_F(ScriptTargetsTest, CanvasPointsCountFromTheBottomLeftInCanvasUnits) {
    EXPECT_EQ(sim::CanvasToScreen({360, 470}), (Vec2{360, 470}));
    backend->SetScreenSize({540, 960});  // three quarters
    // 540 / 720 and 960 / 1280 are both 0.75, so 470 becomes 352.5; the fraction is kept, not
    // rounded.
    EXPECT_EQ(sim::CanvasToScreen({360, 470}), (Vec2{270, 352.5f}));
}

}  // namespace
