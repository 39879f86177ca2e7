/*
 * Turns a press and drag on the board into a request to swap two chips. Update remembers the
 * pressed cell, waits until the pointer has moved far enough, then raises the `swap` event with
 * the chip and a side. SwapChip is the usual listener and passes the request to the session, or to
 * `holdSwap` when that is set. Because the request travels as an event, a booster can put its own
 * listener there and RestoreSwap brings the usual one back.
 */
#include "session/ControlAssistant.h"

#include <cmath>

#include "board/Chip.h"
#include "board/GameCamera.h"
#include "board/Slot.h"
#include "board/Utils.h"
#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/ui/UI.h"
#include "services/ProjectParameters.h"
#include "session/SessionAssistant.h"

engine::PerGamePtr<engine::Handle<ControlAssistant>> ControlAssistant::main;
engine::PerGame<engine::Event<Chip*, Side>> ControlAssistant::swap;
engine::PerGame<std::function<void(int2, int2)>> ControlAssistant::holdSwap;

void ControlAssistant::SwapChip(Chip* chip, Side side) {
    if (!chip) return;
    const Slot* slot = chip->slot.get();
    const Slot* neighbour = slot ? slot->Near(side) : nullptr;
    SessionAssistant* session = SessionAssistant::main.get();
    if (!neighbour || !session) return;
    // Only the coordinates are handed over, so whoever holds the swap has to look the chips up
    // again when it is carried out.
    if (holdSwap && slot) {
        holdSwap(slot->coord, neighbour->coord);
        return;
    }
    session->SwapByPlayer(chip, neighbour->chip(), false, false);
}

// The new listener's id replaces the old one in the live component; otherwise OnDestroy would
// remove an id that no longer stands for SwapChip.
void ControlAssistant::RestoreSwap() {
    swap->Clear();
    const int id = swap->Add(&ControlAssistant::SwapChip);
    if (ControlAssistant* control = main.get()) control->subscription_ = id;
}

void ControlAssistant::Awake() {
    main = this;
#if defined(__ANDROID__) || defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
    isMobilePlatform = true;
#else
    isMobilePlatform = false;
#endif
    subscription_ = swap->Add(&ControlAssistant::SwapChip);
}

void ControlAssistant::OnDestroy() {
    swap->Remove(subscription_);
    // Another instance may have taken `main` since, and that one has to stay.
    if (main.get() == this) main.reset();
}

engine::Camera* ControlAssistant::ControlCamera() const {
    if (engine::Camera* c = controlCamera.get()) return c;
    // The board's camera, else the scene's.
    if (GameCamera* board = GameCamera::main.get())
        if (engine::Camera* c = board->gameObject().GetComponent<engine::Camera>()) return c;
    return engine::Camera::main();
}

Slot* ControlAssistant::SlotAt(engine::Vec2 screen) {
    engine::Camera* camera = ControlCamera();
    if (!camera) return nullptr;
    const engine::Vec3 world = camera->ScreenToWorldPoint(engine::Vec3(screen.x, screen.y, 0));
    // Each cell answers for the square of one slot spacing around its centre.
    const float half = ProjectParameters::Values().slot_offset / 2;
    hit.reset();
    for (const auto& entry : Slot::all) {
        Slot* s = entry.second.get();
        if (!s || !s->gameObject().activeInHierarchy()) continue;
        // Measured in the cell's own space, so the half spacing holds wherever the board is
        // placed. On an edge shared by two cells, the first in registry order wins.
        const engine::Vec3 local = s->gameObject().InverseTransformPoint(world);
        if (std::fabs(local.x) <= half && std::fabs(local.y) <= half) {
            hit = s;
            return s;
        }
    }
    return nullptr;
}

Slot* ControlAssistant::GetSlotFromTouch() {
    const engine::Input& input = runtime().input();
    if (isMobilePlatform) {
        if (input.touchCount() == 0) return nullptr;
        return SlotAt(input.touches[0].position);
    }
    return SlotAt(input.mousePosition);
}

void ControlAssistant::Update() {
    if (engine::Time::timeScale() == 0) return;
    const engine::Input& input = runtime().input();
    const bool touching = isMobilePlatform && input.touchCount() > 0;
    const engine::Vec2 p = isMobilePlatform
                               ? (touching ? input.touches[0].position : engine::Vec2{})
                               : input.mousePosition;

    const bool pressed = isMobilePlatform
                             ? touching && input.touches[0].phase == engine::Touch::Phase::Began
                             : input.GetMouseButtonDown(0);
    if (pressed) {
        // A press that lands on no cell forgets the last one: otherwise a tap on a chip
        // followed by a press on a button or beside the board would swap that chip.
        pressedSlot.reset();
        if (engine::UI::IsPointerOverUI(p)) return;
        Slot* s = SlotAt(p);
        if (!s) return;
        pressedSlot = s;
        pressPoint = p;
    }

    const bool held = isMobilePlatform ? touching : input.GetMouseButton(0);
    // Letting go does not clear `pressedSlot`; this test stops it from acting until the next press
    // replaces it.
    if (!held || !pressedSlot) return;
    const engine::Vec2 d = p - pressPoint;
    // On a screen 1000 high, a move of 50 is still a click and only a longer one is a drag.
    // BoardCursor splits clicks from drags at the same length, so the two tests must change
    // together.
    if (d.Length() <= kDragShare * runtime().backend().ScreenSize().y) return;
    for (Side s : Utils::straightSides) {
        const engine::Vec2 u(static_cast<float>(Utils::SideOffsetX(s)),
                             static_cast<float>(Utils::SideOffsetY(s)));
        // Each side answers for 45 degrees either way: a drag of (30, 10) lies about 18 degrees
        // from Right and 72 from Top, so it goes right. The slot and chip are read anew for each
        // side, since a listener may have changed them.
        if (engine::Vec2::Angle(d, u) <= 45 && pressedSlot && pressedSlot->chip())
            swap->Invoke(pressedSlot->chip(), s);
    }
    // One press asks once, even if the pointer stays down and moves on.
    pressedSlot.reset();
}
