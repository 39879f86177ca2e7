/*
 * Runs the slider, toggle, drop-down and scroll list against simulated pointer input. A test
 * builds its widget from boxes at known screen positions, steps frames so that the widget can
 * update, then presses, drags or turns the wheel and reads the result from the widget's own state.
 * Listeners collect into vectors, so an extra or missing notification shows as well as a wrong
 * value. The expected numbers follow from the box positions, so moving a box means working out the
 * pointer positions again. The slider's rounding is tested apart, from a table and without a
 * scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIDropdown.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UIToggle.h"
#include "tests/engine/ui/PointerFixture.h"

using namespace engine;

namespace {

// Boxes are placed by their centre from the canvas's bottom-left corner.
struct WidgetFixture : ui_test::PointerFixture {
    // The anchor is the parent's bottom-left corner for nested boxes too: {70, 35} centres a child
    // in a 140 x 70 parent.
    GameObject* Box(const char* name, GameObject* parent, Vec2 center, Vec2 size) {
        GameObject* o = runtime.CreateObject(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(center);
        return o;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Step(kFrame);
    }
    // Press at `from`, move to `to` in `steps` even steps, release there.
    void Drag(Vec2 from, Vec2 to, int steps = 10) {
        Press(from);
        // The cast comes before the division, as i / steps in integers would be 0 until the last
        // move. That last move already reaches the end point, so the release adds no movement.
        for (int i = 1; i <= steps; ++i) Move(from + (to - from) * (static_cast<float>(i) / steps));
        Release(to);
    }
    void Wheel(Vec2 at, float notches) {
        // Queued input is taken up by the Step below, so that one frame sees both the pointer
        // position and the wheel movement.
        backend->QueueInput([at, notches](Input& in) {
            in.mousePosition = at;
            in.wheel = {0, notches};
        });
        runtime.Step(kFrame);
    }
};

// ---------------------------------------------------------------- slider

struct ConstrainCase {
    float min, max;
    bool whole;
    float step;
    float input;
    float expected;
};

void PrintTo(const ConstrainCase& c, std::ostream* os) {
    *os << "[" << c.min << ", " << c.max << "] step " << c.step << (c.whole ? " whole" : "")
        << " <- " << c.input;
}

class SliderConstrain : public ::testing::TestWithParam<ConstrainCase> {};

TEST_P(SliderConstrain, KeepsTheValueInTheRangeAndOnTheSteps) {
    const ConstrainCase& c = GetParam();
    // No game object or runtime is made here, so Constrain may rely on nothing but the slider's
    // own fields.
    UISlider slider;
    slider.minValue = c.min;
    slider.maxValue = c.max;
    slider.wholeNumbers = c.whole;
    slider.step = c.step;
    EXPECT_NEAR(slider.Constrain(c.input), c.expected, 1e-4f);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Steps are counted from the minimum and rounded: with 25, 37 is 1.48 steps and gives 25, 38 is
// 1.52 and gives 50; in 10 to 20 by 4, 13 is 0.75 steps and gives 14. The maximum counts as a stop
// even off the grid: 9.8 is nearer to 10 than to 9, while 9.2 is nearer to 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, SliderConstrain,
    ::testing::Values(
        // min, max, whole, step, input, expected
        ConstrainCase{0, 1, false, 0, 0.37f, 0.37f},  // free values stay
        ConstrainCase{0, 1, false, 0, -0.5f, 0},      // below the range
        ConstrainCase{0, 1, false, 0, 7, 1},          // above the range
        ConstrainCase{0, 1, false, 0, kNaN, 0},       // nonsense lands on the minimum
        ConstrainCase{0, 10, true, 0, 6.6f, 7},       // whole numbers round
        ConstrainCase{-5, 5, true, 0, -2.4f, -2},
        ConstrainCase{0, 100, false, 25, 37, 25},  // nearest step
        ConstrainCase{0, 100, false, 25, 38, 50},
        ConstrainCase{10, 20, false, 4, 13, 14},   // steps count from the minimum
        ConstrainCase{0, 10, false, 3, 9.8f, 10},  // the top stays reachable
        ConstrainCase{0, 10, false, 3, 9.2f, 9},
        ConstrainCase{0, 1, false, 0.1f, 0.449f, 0.4f},  // small steps
        ConstrainCase{5, 1, false, 0, 9, 5}));           // swapped bounds still clamp

TEST_F(WidgetFixture, SliderNotifiesOnlyRealChanges) {
    GameObject* o = Box("Volume", root, {360, 640}, {400, 60});
    auto* slider = o->AddComponent<UISlider>();
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    std::vector<float> heard;
    slider->onValueChanged.Add([&](float v) { heard.push_back(v); });
    slider->SetValue(4);
    slider->SetValue(4.2f);  // rounds to the same value
    slider->SetValue(40);    // clamps to 10
    slider->SetValueWithoutNotify(2);
    // Of three SetValue calls only two change the value, and the silent 2 must not show up here,
    // though value() returns it.
    EXPECT_EQ(heard, (std::vector<float>{4, 10}));
    EXPECT_EQ(slider->value(), 2);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.2f);
}

TEST_F(WidgetFixture, SliderFollowsThePointerAndMovesItsFillAndHandle) {
    // Track from x = 160 to x = 560 on the screen.
    GameObject* o = Box("Volume", root, {360, 640}, {400, 60});
    auto* slider = o->AddComponent<UISlider>();
    slider->maxValue = 100;
    slider->step = 5;
    GameObject* fill = Box("Fill", o, {0, 0}, {0, 0});
    GameObject* knob = Box("Knob", o, {0, 0}, {60, 60});
    knob->AddComponent<UIImage>();  // the knob covers the track: presses on it reach the slider
    slider->fillRect = fill->GetComponent<RectTransform>();
    slider->handleRect = knob->GetComponent<RectTransform>();
    Frames(1);

    // (262 - 160) / 400 is 0.255, or 25.5 of 100, and the nearest step of 5 is 25. The knob's
    // centre then sits at 160 + 0.25 * 400 = 260, not under the pointer.
    Press({262, 640});  // a quarter along, snapped to 25
    EXPECT_FLOAT_EQ(slider->value(), 25);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.25f);
    EXPECT_NEAR(knob->GetComponent<RectTransform>()->screenRect().center().x, 260, 0.5f);
    // The pointer leaves the track here, 700 against an end at 560; the slider has to go on
    // following it until the release.
    for (float x : {300.0f, 400.0f, 700.0f}) Move({x, 655});  // past the end
    EXPECT_FLOAT_EQ(slider->value(), 100);
    Move({100, 640});  // and back past the start
    EXPECT_FLOAT_EQ(slider->value(), 0);
    Release({100, 640});

    slider->interactable = false;
    Press({460, 640});
    Release({460, 640});
    EXPECT_FLOAT_EQ(slider->value(), 0) << "a locked slider ignores the pointer";
}

// ---------------------------------------------------------------- toggle

TEST_F(WidgetFixture, ToggleFlipsOnClickAndShowsItsState) {
    GameObject* o = Box("Music", root, {360, 640}, {140, 70});
    o->AddComponent<UIImage>();
    auto* toggle = o->AddComponent<UIToggle>();
    GameObject* on = Box("On", o, {70, 35}, {140, 70});
    GameObject* off = Box("Off", o, {70, 35}, {140, 70});
    toggle->onGraphic = on->handle();
    toggle->offGraphic = off->handle();
    std::vector<bool> heard;
    toggle->onValueChanged.Add([&](bool v) { heard.push_back(v); });
    Frames(1);
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());

    Click({360, 640});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    Click({360, 640});
    EXPECT_FALSE(toggle->isOn());
    // Turns the toggle on silently, so the SetIsOn(true) after it changes nothing and heard keeps
    // just the two clicks.
    toggle->SetIsOnWithoutNotify(true);
    toggle->SetIsOn(true);  // no change
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(WidgetFixture, ToggleKnobSlidesInRealTimeEvenWhenTheGameIsPaused) {
    GameObject* o = Box("Sound", root, {360, 640}, {140, 70});
    o->AddComponent<UIImage>();
    auto* toggle = o->AddComponent<UIToggle>();
    GameObject* knob = Box("Knob", o, {0, 0}, {60, 60});
    toggle->knob = knob->GetComponent<RectTransform>();
    toggle->knobSeconds = 0.1f;
    toggle->SetIsOn(true);  // before the first frame: placed at once
    Frames(1);
    EXPECT_FLOAT_EQ(toggle->knob->anchorMin.x, toggle->knobOnX);

    // With a time scale of 0 game time stands still, so a slide measured in it would never finish.
    runtime.SetTimeScale(0);
    toggle->SetIsOn(false);
    // Two frames have to be shorter than knobSeconds and the eight in total at least as long,
    // which ties these counts to kFrame.
    Frames(2);
    const float between = toggle->knob->anchorMin.x;
    EXPECT_GT(between, toggle->knobOffX);
    EXPECT_LT(between, toggle->knobOnX);
    Frames(6);
    EXPECT_FLOAT_EQ(toggle->knob->anchorMin.x, toggle->knobOffX);
}

TEST_F(WidgetFixture, TogglesInAGroupActAsRadioButtons) {
    auto* group = root->AddComponent<UIToggleGroup>();
    std::vector<UIToggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        GameObject* o = Box("Choice", root, {160.0f + 200 * i, 640}, {140, 70});
        o->AddComponent<UIImage>();
        toggles.push_back(o->AddComponent<UIToggle>());
        toggles.back()->SetGroup(group);
    }
    Frames(1);
    Click({160, 640});
    Click({560, 640});
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_EQ(group->ActiveToggle(), toggles[2]);
    Click({560, 640});
    EXPECT_TRUE(toggles[2]->isOn()) << "the chosen one cannot be switched off by itself";
    group->allowSwitchOff = true;
    Click({560, 640});
    EXPECT_EQ(group->ActiveToggle(), nullptr);
    // toggles[1] must not be used once the next frame has run. The click after it checks that the
    // group still works with a former member gone.
    toggles[1]->gameObject().Destroy();
    Frames(1);
    Click({160, 640});
    EXPECT_EQ(group->ActiveToggle(), toggles[0]) << "a removed member is forgotten";
}

// ---------------------------------------------------------------- drop-down

struct DropdownFixture : WidgetFixture {
    UIDropdown* dropdown = nullptr;
    UILabel* caption = nullptr;
    std::vector<int> heard;

    void SetUp() override {
        // 420 x 80 with its bottom edge at y = 800.
        GameObject* o = Box("Language", root, {360, 840}, {420, 80});
        o->AddComponent<UIImage>();
        dropdown = o->AddComponent<UIDropdown>();
        dropdown->options = {"English", "Deutsch", "Français", "Español"};
        dropdown->itemHeight = 80;
        GameObject* c = Box("Caption", o, {210, 40}, {400, 80});
        caption = c->AddComponent<UILabel>();
        dropdown->captionText = caption;
        dropdown->onValueChanged.Add([this](int v) { heard.push_back(v); });
        Frames(1);
    }
    // Screen rectangle of row i of the open list. Take it while the list is open; at() throws on
    // an index past the end.
    Rect ItemRect(int i) {
        return dropdown->Items().at(i)->GetComponent<RectTransform>()->screenRect();
    }
};

TEST_F(DropdownFixture, ChoosingAnOptionSetsTheValueAndClosesTheList) {
    EXPECT_EQ(caption->text, "English");
    Click({360, 840});
    ASSERT_TRUE(dropdown->IsExpanded());
    ASSERT_EQ(dropdown->Items().size(), 4u);
    const Rect third = ItemRect(2);
    EXPECT_LT(third.yMax(), 800.5f) << "the list opens below the button";
    Click(third.center());
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(caption->text, "Français");
    EXPECT_EQ(heard, (std::vector<int>{2}));
    Frames(1);
    EXPECT_EQ(runtime.Find("Dropdown Blocker"), nullptr) << "the list is gone from the scene";
}

TEST_F(DropdownFixture, APressOutsideTheListClosesItUnchanged) {
    Click({360, 840});
    ASSERT_TRUE(dropdown->IsExpanded());
    Click({50, 100});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_TRUE(heard.empty());
}

TEST_F(DropdownFixture, TheValueStaysAnIndexOfTheOptions) {
    // Out-of-range values go to the nearest end: 99 becomes 3, the last of four options, and -4
    // becomes 0. With no options the value is -1.
    dropdown->SetValue(99);
    EXPECT_EQ(dropdown->value(), 3);
    dropdown->SetValue(-4);
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(heard, (std::vector<int>{3, 0}));
    dropdown->options.clear();
    dropdown->SetValue(1);
    EXPECT_EQ(dropdown->value(), -1);
    EXPECT_EQ(caption->text, "");
    Click({360, 840});
    EXPECT_FALSE(dropdown->IsExpanded()) << "nothing to choose from";
}

TEST_F(DropdownFixture, ALongListScrollsAndOpensAtTheChosenOption) {
    dropdown->options.clear();
    for (int i = 0; i < 20; ++i) dropdown->options.push_back("Option " + std::to_string(i));
    dropdown->maxVisibleItems = 4;
    dropdown->SetValue(15);
    Click({360, 840});
    ASSERT_TRUE(dropdown->IsExpanded());
    Frames(1);
    // Four rows of 80 show y 480 to 800. Unscrolled, option 15 would have its top at 800 - 15 * 80
    // = -400, far below; the lower bound of 460 allows 20 pixels of slack.
    const Rect chosen = ItemRect(15);
    EXPECT_GT(chosen.y, 800 - 4 * 80 - 20.0f);
    EXPECT_LT(chosen.yMax(), 800.5f) << "the chosen option is in view";
    Click(chosen.center());
    EXPECT_EQ(dropdown->value(), 15);
}

TEST_F(DropdownFixture, AnOpenListGoesAwayWithItsDropdown) {
    Click({360, 840});
    ASSERT_TRUE(dropdown->IsExpanded());
    dropdown->gameObject().Destroy();
    Frames(2);
    EXPECT_EQ(runtime.Find("Dropdown Blocker"), nullptr);
    Click({360, 600});  // where the list was: nothing left to press
    Click({360, 840});  // and the scene goes down with nothing open either
}

TEST_F(DropdownFixture, AnOpenListIsSafeWhenTheSceneEnds) {
    Click({360, 840});
    // The list is left open on purpose; the real check is that the fixture's teardown after this
    // line goes through.
    EXPECT_TRUE(dropdown->IsExpanded());
}

// ---------------------------------------------------------------- scroll list

struct ScrollFixture : WidgetFixture {
    UIScrollList* list = nullptr;
    GameObject* content = nullptr;
    std::vector<std::string> clicks;

    // A 400 x 300 view (x 160..560, y 500..800) over ten rows of 100, no gaps.
    void SetUp() override {
        GameObject* view = Box("List", root, {360, 650}, {400, 300});
        list = view->AddComponent<UIScrollList>();
        list->spacing = 0;
        list->padding = 0;
        content = runtime.CreateObject("Content", view);
        list->content = content->AddComponent<RectTransform>();
        for (int i = 0; i < 10; ++i) {
            // The position is a placeholder: the list stacks its rows itself, the first at y 700
            // to 800.
            GameObject* row = Box("Row", content, {0, 0}, {400, 100});
            row->AddComponent<UIImage>();
            auto* b = row->AddComponent<UIButton>();
            b->onClick.Add([this, i] { clicks.push_back("row " + std::to_string(i)); });
        }
        Frames(1);
    }
};

TEST_F(ScrollFixture, RowsAreStackedAndTheEndsClampTheScroll) {
    // Ten rows of 100 less the view's 300.
    EXPECT_FLOAT_EQ(list->maxScroll().y, 700);
    Click({360, 750});
    EXPECT_EQ(clicks, (std::vector<std::string>{"row 0"}));

    // Dragging up moves the content up and raises the scroll. The tolerance of 25 is a little more
    // than one of the ten 20-pixel moves.
    Drag({360, 520}, {360, 720});  // drag up by 200
    EXPECT_NEAR(list->scroll().y, 200, 25);
    // 680 more from about 200 would pass the end at 700; the frames after it let the list come to
    // rest before the exact comparison.
    Drag({360, 520}, {360, 1200});  // far past the bottom end
    Frames(30);
    EXPECT_FLOAT_EQ(list->scroll().y, 700);
    Drag({360, 780}, {360, 0});  // far past the top end
    Frames(30);
    EXPECT_FLOAT_EQ(list->scroll().y, 0);
}

TEST_F(ScrollFixture, TheWheelScrollsWithinTheEnds) {
    Wheel({360, 650}, 1);  // wheel up at the top: nothing
    EXPECT_FLOAT_EQ(list->scroll().y, 0);
    Wheel({360, 650}, -2);
    EXPECT_FLOAT_EQ(list->scroll().y, 2 * list->wheelStep);
    Wheel({360, 650}, -100);
    EXPECT_FLOAT_EQ(list->scroll().y, 700);
    // At the bottom end a wheel up would scroll if it counted, so an unchanged 700 shows that it
    // was ignored.
    Wheel({50, 650}, 1);  // outside the view
    EXPECT_FLOAT_EQ(list->scroll().y, 700);
}

TEST_F(ScrollFixture, ADragScrollsInsteadOfClickingARowAndAFlickGlidesOn) {
    Press({360, 600});
    // 40 pixels in each move up to the release, with no pause, so the list is still moving when
    // the pointer lets go.
    for (int i = 1; i <= 4; ++i) Move({360, 600.0f + 40 * i});
    Release({360, 760});
    EXPECT_TRUE(clicks.empty()) << "the row under the press loses its click to the scroll";
    const float atRelease = list->scroll().y;
    Frames(10);
    EXPECT_GT(list->scroll().y, atRelease) << "a flick keeps going";
    Frames(300);
    EXPECT_FLOAT_EQ(list->velocity().y, 0);
    EXPECT_LE(list->scroll().y, 700);
}

TEST_F(ScrollFixture, RowsOutsideTheViewAreClippedFromThePointer) {
    // Row 4 lies at y 300..400 on the screen, below the view: a click there hits nothing.
    Click({360, 350});
    EXPECT_TRUE(clicks.empty());
    list->ScrollTo({0, 400});
    Click({360, 750});  // now row 4 is at the top of the view
    EXPECT_EQ(clicks, (std::vector<std::string>{"row 4"}));
}

TEST_F(ScrollFixture, ShrinkingContentPullsTheScrollBack) {
    list->ScrollTo({0, 700});
    for (int i = 9; i >= 5; --i) content->GetChild(i)->SetActive(false);
    Frames(1);
    // Five rows are left: 500 - 300 = 200.
    EXPECT_FLOAT_EQ(list->maxScroll().y, 200);
    EXPECT_FLOAT_EQ(list->scroll().y, 200);
    // Deactivated rows keep their child index, so going over 9 to 5 again is harmless. Two rows
    // make 200, less than the view's 300, and the scroll has to stop at 0 instead of -100.
    for (int i = 9; i >= 2; --i) content->GetChild(i)->SetActive(false);
    Frames(1);
    EXPECT_FLOAT_EQ(list->scroll().y, 0) << "content shorter than the view does not scroll";
}

}  // namespace
