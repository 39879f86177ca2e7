/*
 * Lets menus be worked from the keyboard by keeping one focused button and drawing a ring round
 * it. The input handler set in Awake runs HandleKeys, which asks ReachableButtons what a press
 * could hit now, then moves the focus by Tab or by Nearest, or clicks the button. LateUpdate
 * afterwards fits the ring to the focused button, or drops the focus when the pointer moves. The
 * two share focused and lastPointer_; a page change clears the focus too.
 */
#include "screens/KeyboardFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UI.h"
#include "services/Pages.h"

engine::PerGamePtr<engine::Handle<KeyboardFocus>> KeyboardFocus::main;

namespace {

using engine::Key;
using engine::UIButton;
using engine::Vec2;

// Rows of buttons whose centres differ by less than this many pixels read as one row.
constexpr float kRowPixels = 12;

Vec2 CentreOf(const UIButton& b) {
    const engine::Rect r = b.rectTransform()->screenRect();
    return r.center();
}

// Climbs from the element that was hit through its parents, so a label or icon inside the button
// counts as the button itself.
bool Covers(const engine::GameObject& button, const engine::GameObject* hit) {
    for (const engine::GameObject* o = hit; o; o = o->parent())
        if (o == &button) return true;
    return false;
}

// Clears the key's down flag, so that code asking for it later in the same frame does not act on
// it a second time.
void Take(engine::Input& input, Key key) {
    input.keyDown[static_cast<int>(key)] = false;
}

}  // namespace

void KeyboardFocus::Awake() {
    main = this;
    // The callbacks hold a handle and test it, so a call that comes after this component is gone
    // does nothing.
    const engine::Handle<KeyboardFocus> self(this);
    runtime().SetInputHandler(
        kInputHandler,
        [self](engine::Runtime& game) {
            if (self) self->HandleKeys(game.input());
        },
        // Keys only: nothing to do in a frame where none goes down.
        [](const engine::Runtime&) { return true; });
    // A new page starts without a focus: the last one's button may be gone or hidden.
    pageSubscription_ = Pages::onShowPage->Add([self](const std::string&) {
        if (self) self->focused.reset();
    });
}

void KeyboardFocus::OnDestroy() {
    runtime().SetInputHandler(kInputHandler, nullptr);
    Pages::onShowPage->Remove(pageSubscription_);
    // Cleared only while it still points here, as a newer instance may have put itself in main.
    if (main.get() == this) main.reset();
}

std::vector<UIButton*> KeyboardFocus::ReachableButtons() {
    std::vector<UIButton*> out;
    if (!engine::Runtime::HasCurrent()) return out;
    engine::Runtime& game = engine::Runtime::Current();
    const Vec2 screen = game.backend().ScreenSize();
    for (UIButton* b : game.FindObjectsOfType<UIButton>()) {
        if (!b->enabled() || !b->IsInteractable() || !b->GroupsBlockRaycasts()) continue;
        const Vec2 c = CentreOf(*b);
        if (c.x < 0 || c.y < 0 || c.x > screen.x || c.y > screen.y) continue;
        // Only the centre is tested: a button whose edge is covered still counts, while one whose
        // centre lies under a dialog does not.
        const engine::UIElement* top = engine::UI::RaycastTop(c);
        if (!top || !Covers(b->gameObject(), &top->gameObject())) continue;
        out.push_back(b);
    }
    std::stable_sort(out.begin(), out.end(), [](const UIButton* a, const UIButton* b) {
        const Vec2 ca = CentreOf(*a), cb = CentreOf(*b);
        // Screen y grows upwards, so the larger y is the higher row and comes first.
        if (std::fabs(ca.y - cb.y) >= kRowPixels) return ca.y > cb.y;
        return ca.x < cb.x;
    });
    return out;
}

// Splits the offset to each button into a part along the direction and a part across it; the
// lowest along + 2 * across wins. Going up, a button at offset (0, 100) scores 100 and one at (30,
// 60) scores 60 + 60 = 120, so the first wins though it is farther away. One at (100, 40) is left
// out, because 40 * 2 is less than 100.
UIButton* KeyboardFocus::Nearest(const std::vector<UIButton*>& buttons, const UIButton& from,
                                 Vec2 direction) {
    const Vec2 c = CentreOf(from);
    UIButton* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (UIButton* b : buttons) {
        if (b == &from) continue;
        const Vec2 v = CentreOf(*b) - c;
        const float along = v.x * direction.x + v.y * direction.y;
        const float across = std::fabs(v.x * direction.y - v.y * direction.x);
        // Within a wide cone that way: a button of the same row is not "up".
        if (along <= 1 || along * 2 < across) continue;
        // Straight ahead wins over nearer ones far to the side.
        const float score = along + 2 * across;
        if (score < bestScore) bestScore = score, best = b;
    }
    return best;
}

// A key is taken only when it is used here. Return or Space without a focus, and arrows on a page
// with its own keys, stay in the input for others.
void KeyboardFocus::HandleKeys(engine::Input& input) {
    if (Pages::InTransition()) return;
    const bool tab = input.GetKeyDown(Key::Tab);
    static constexpr struct {
        Key key;
        Vec2 direction;
    } kArrows[] = {
        {Key::Up, {0, 1}}, {Key::Down, {0, -1}}, {Key::Left, {-1, 0}}, {Key::Right, {1, 0}}};
    const Key* arrow = nullptr;
    Vec2 direction;
    // With several arrows down in one frame the first in the table wins, so Up goes before Left.
    for (const auto& a : kArrows)
        if (input.GetKeyDown(a.key)) {
            arrow = &a.key;
            direction = a.direction;
            break;
        }
    const bool press = input.GetKeyDown(Key::Enter) || input.GetKeyDown(Key::Space);
    if (!tab && !arrow && !press) return;
    const std::vector<UIButton*> buttons = ReachableButtons();
    UIButton* current = focused.get();
    if (current && std::find(buttons.begin(), buttons.end(), current) == buttons.end())
        current = nullptr;  // hidden or covered since
    if (!tab && !current && pagesWithOwnKeys.count(Pages::Current())) return;
    // Has to come before the code below, which dereferences the result of min_element and calls
    // front().
    if (buttons.empty()) return;
    // LateUpdate compares the pointer with this place. Without the update, pointer movement from
    // before the key press would drop the new focus in the same frame.
    lastPointer_ = input.mousePosition;
    if (!current && (tab || arrow)) {
        // The first key lands on the button nearest the middle of the screen: a dialog's
        // own button before the bars round the edges.
        Take(input, tab ? Key::Tab : *arrow);
        const Vec2 middle = runtime().backend().ScreenSize() * 0.5f;
        focused = *std::min_element(buttons.begin(), buttons.end(), [&](UIButton* a, UIButton* b) {
            return (CentreOf(*a) - middle).Length() < (CentreOf(*b) - middle).Length();
        });
        return;
    }
    if (tab) {
        Take(input, Key::Tab);
        auto it = std::find(buttons.begin(), buttons.end(), current);
        // After the last button the focus goes round to the first. The search cannot fail, since a
        // focus missing from the list was set to nullptr above.
        focused = it + 1 == buttons.end() ? buttons.front() : *(it + 1);
        return;
    }
    if (arrow) {
        Take(input, *arrow);
        // With no button that way the focus stays where it is, yet the arrow has been taken.
        if (UIButton* next = Nearest(buttons, *current, direction)) focused = next;
        return;
    }
    if (press && current) {
        Take(input, Key::Enter);
        Take(input, Key::Space);
        current->Click();
    }
}

void KeyboardFocus::BuildRing() {
    using namespace engine;
    GameObject* root = runtime().CreateObject("KeyboardFocus");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = 900;  // over the pages, under the developer overlay
    GameObject* ring = runtime().CreateObject("Ring", root);
    auto* rt = ring->AddComponent<RectTransform>();
    // Anchors and pivot sit in the lower left corner, so LateUpdate can use canvas coordinates
    // directly as position and size.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    auto* image = ring->AddComponent<UIImage>();
    image->sprite = UIImage::RoundedRectSprite(18, 5, true);
    image->color = Color::Hex(0xfff27a);
    // The ring lies over the focused button. If it took raycasts it would be the top element at
    // the button's centre, and ReachableButtons would treat the button as covered.
    image->raycastTarget = false;
    ring_ = ring;
}

void KeyboardFocus::LateUpdate() {
    const engine::Input& input = runtime().input();
    // A player back on the pointer does not need the focus any more.
    if (focused && (input.mousePosition != lastPointer_ || input.GetMouseButtonDown(0)))
        focused.reset();
    UIButton* current = focused.get();
    if (current && !current->gameObject().activeInHierarchy()) focused.reset(), current = nullptr;
    if (!current) {
        if (engine::GameObject* ring = ring_.get()) ring->SetActive(false);
        return;
    }
    if (!ring_) BuildRing();
    engine::GameObject* ring = ring_.get();
    auto* rt = ring->GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = rt->canvas();
    if (!canvas) return;
    ring->SetActive(true);
    const engine::Rect r = current->rectTransform()->screenRect();
    const float pad = 8;
    // The button's corners are turned from screen pixels into canvas units, then widened by the
    // pad on both sides: from 100 to 300 the ring starts at 92 and is 216 wide.
    const Vec2 low = canvas->ScreenToCanvas({r.x, r.y});
    const Vec2 high = canvas->ScreenToCanvas({r.xMax(), r.yMax()});
    rt->SetAnchoredPosition({low.x - pad, low.y - pad});
    rt->sizeDelta = {high.x - low.x + 2 * pad, high.y - low.y + 2 * pad};
}

// Stays busy while the ring is still active, even after the focus has gone, because it is
// LateUpdate that switches the ring off.
bool KeyboardFocus::IsIdle() const {
    const engine::GameObject* ring = ring_.get();
    return !focused && (!ring || !ring->activeSelf());
}
