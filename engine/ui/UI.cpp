/*
 * Turns the mouse state of a frame into events on UI elements, and answers which elements lie
 * under a screen point. ProcessPointer casts at the pointer, climbs from the hit to the nearest
 * handlers, then runs hover, press, drag, release and wheel in that order, so a press and release
 * that arrive in one frame are both served. What must last between frames sits in one
 * PointerState, whose handles are read again after callbacks because a callback may remove an
 * element.
 */
#include "engine/ui/UI.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UIWalk.h"

namespace engine {
namespace {

struct PointerState {
    Handle<UIElement> pressed;
    Handle<UIElement> hovered;
    Handle<UIElement> dragTarget;
    Vec2 pressPosition;
    Vec2 lastPosition;
    bool held = false;
    bool dragging = false;
    bool clickEligible = false;
    bool seen = false;  // the device has reported the pointer at least once
};

PerGame<PointerState> gPointer;

PointerState& State(Runtime&) {
    return *gPointer;
}

enum class Wants { Pointer, Drag, Scroll };

// An element that declines, such as a button that is not interactable, is passed over, so the
// event can reach a handler further up the tree.
bool HandlesIt(const UIElement& e, Wants w) {
    if (!e.isActiveAndEnabled() || e.IsDestroying()) return false;
    switch (w) {
        case Wants::Pointer:
            return e.HandlesPointer();
        case Wants::Drag:
            return e.HandlesDrag();
        case Wants::Scroll:
            return e.HandlesScroll();
    }
    return false;
}

// The nearest element at or above the hit that handles `w`.
UIElement* NearestHandler(UIElement* hit, Wants w) {
    if (!hit) return nullptr;
    for (GameObject* o = &hit->gameObject(); o; o = o->parent())
        for (UIElement* e : o->GetComponents<UIElement>())
            if (HandlesIt(*e, w)) return e;
    return nullptr;
}

Vec2 ScreenOf(Runtime& rt) {
    return rt.backend().ScreenSize();
}

}  // namespace

float UI::dragThreshold = 10;

std::vector<UIElement*> UI::RaycastAll(Vec2 screen) {
    std::vector<UIElement*> hits;
    if (!Runtime::HasCurrent()) return hits;
    const Vec2 size = ScreenOf(Runtime::Current());
    for (Canvas* canvas : Canvas::All()) {
        WalkCanvas(*canvas, size, [&](const UIVisit& v) {
            if (!v.blocksRaycasts) return;
            if (v.clipped && !v.clip.Contains(screen)) return;
            bool inside = false, tested = false;
            for (UIElement* e : v.object->GetComponents<UIElement>()) {
                if (!e->raycastTarget || !e->enabled() || e->IsDestroying()) continue;
                if (!tested) {
                    // The point is taken into the object's own space, so turned and scaled
                    // rectangles are tested exactly. Elements on the same object share the
                    // rectangle, so the result is worked out once per object.
                    inside = v.rect.Contains(v.toScreen.Inverse().Apply(screen));
                    tested = true;
                }
                // The default test is the rectangle; a widget with its own shape refines it.
                if (inside && e->HitTest(screen)) hits.push_back(e);
            }
        });
    }
    // The walk gathers hits from back to front; RaycastTop relies on the topmost being first.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

UIElement* UI::RaycastTop(Vec2 screen) {
    auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front();
}

bool UI::IsPointerOverUI(Vec2 screen) {
    return RaycastTop(screen) != nullptr;
}

bool UI::IsPointerOverUI() {
    if (!Runtime::HasCurrent()) return false;
    return IsPointerOverUI(Runtime::Current().input().mousePosition);
}

UIElement* UI::pressed() {
    if (!Runtime::HasCurrent()) return nullptr;
    return State(Runtime::Current()).pressed.get();
}

UIElement* UI::hovered() {
    if (!Runtime::HasCurrent()) return nullptr;
    return State(Runtime::Current()).hovered.get();
}

void UI::Install(Runtime& runtime) {
    // A pointer never reported hovers nothing, frame after frame.
    runtime.SetInputHandler(
        "UI", [](Runtime& rt) { ProcessPointer(rt); },
        [](const Runtime&) { return !gPointer->seen; });
}

void UI::ProcessPointer(Runtime& rt) {
    PointerState& s = State(rt);
    const Input& in = rt.input();
    const Vec2 pos = in.mousePosition;
    if (!s.seen) {
        // A pointer the device never reported (headless play, a touch screen before
        // its first touch) hovers and presses nothing: spare the walk of every canvas.
        bool any = pos != Vec2{} || in.wheel != Vec2{};
        for (int b = 0; b < 3; ++b)
            any = any || in.mouseDown[b] || in.mouseHeld[b] || in.mouseUp[b];
        if (!any) return;
        // Stays set from here on, so a pointer that later returns to (0, 0) is still routed.
        s.seen = true;
    }
    PointerEvent ev;
    ev.position = pos;
    ev.pressPosition = s.pressPosition;
    ev.delta = pos - s.lastPosition;

    UIElement* hit = RaycastTop(pos);

    // Hover.
    UIElement* hover = NearestHandler(hit, Wants::Pointer);
    // This also fires when the pointer rests but the old element stops handling it, for instance
    // when it is disabled. Exit goes out before Enter.
    if (hover != s.hovered.get()) {
        if (UIElement* old = s.hovered.get()) old->OnPointerExit(ev);
        // Stored before OnPointerEnter runs, so UI::hovered() already names the new element inside
        // that callback.
        s.hovered = hover;
        if (UIElement* now = s.hovered.get()) now->OnPointerEnter(ev);
    }

    // Press.
    if (in.GetMouseButtonDown(0)) {
        s.held = true;
        s.dragging = false;
        s.clickEligible = true;
        s.pressPosition = ev.pressPosition = pos;
        // Both targets are fixed at the press; moving over other elements later does not change
        // who gets the drag or the release.
        s.pressed = NearestHandler(hit, Wants::Pointer);
        s.dragTarget = NearestHandler(hit, Wants::Drag);
        if (UIElement* p = s.pressed.get()) p->OnPointerDown(ev);
    }

    // Drag.
    if (s.held && (in.GetMouseButton(0) || in.GetMouseButtonUp(0))) {
        // With the threshold at 10, a press at (100, 100) begins a drag at (106, 108), a distance
        // of exactly 10. That frame sends OnBeginDrag alone; OnDrag follows in later frames that
        // move.
        if (!s.dragging && s.dragTarget && Vec2::Distance(pos, s.pressPosition) >= dragThreshold) {
            s.dragging = true;
            ev.dragging = true;
            if (UIElement* d = s.dragTarget.get()) d->OnBeginDrag(ev);
            // A separate press handler gets its OnPointerUp now and is let go, so the release
            // below skips it. An element that handles both keeps the press and can still be
            // clicked after dragging.
            if (s.pressed.get() != s.dragTarget.get()) {
                s.clickEligible = false;
                if (UIElement* p = s.pressed.get()) p->OnPointerUp(ev);
                s.pressed.reset();
            }
        } else if (s.dragging && ev.delta != Vec2{}) {
            ev.dragging = true;
            if (UIElement* d = s.dragTarget.get()) d->OnDrag(ev);
        }
    }

    // Release.
    if (s.held && in.GetMouseButtonUp(0)) {
        ev.dragging = s.dragging;
        UIElement* p = s.pressed.get();
        if (p) p->OnPointerUp(ev);
        p = s.pressed.get();  // the handler may have removed it
        // Casts again because the callbacks above may have moved or hidden elements since the
        // first cast.
        if (p && s.clickEligible && NearestHandler(RaycastTop(pos), Wants::Pointer) == p)
            p->OnPointerClick(ev);
        if (s.dragging)
            if (UIElement* d = s.dragTarget.get()) d->OnEndDrag(ev);
        s.pressed.reset();
        s.dragTarget.reset();
        s.held = false;
        s.dragging = false;
    }

    // Wheel.
    if (in.wheel != Vec2{}) {
        ev.scroll = in.wheel;
        if (UIElement* w = NearestHandler(hit, Wants::Scroll)) w->OnScroll(ev);
    }
    s.lastPosition = pos;
}

}  // namespace engine
