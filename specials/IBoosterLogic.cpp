/*
 * Carries a booster from the moment its object is enabled to its removal: board input goes off if
 * asked, Logic starts, and the helpers here wait for a tap, take the item and close the page. A
 * booster can end through Finish, through any page being shown, or through the cancel button,
 * which destroys the object from outside. `subscribed_` ties these paths together, so the page
 * listener is removed only once whichever comes first.
 */
#include "specials/IBoosterLogic.h"

#include "board/Slot.h"
#include "board/Utils.h"
#include "engine/Animation.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/Tween.h"
#include "engine/ui/UI.h"
#include "profile/ItemCounter.h"
#include "profile/ProfileAssistant.h"
#include "services/Pages.h"
#include "session/ControlAssistant.h"
#include "session/SessionAssistant.h"

void IBoosterLogic::Awake() {
    // The listener holds a handle instead of `this`, so a page shown after the booster is gone
    // finds it empty and does nothing.
    const engine::Handle<IBoosterLogic> self(this);
    pageSubscription_ = Pages::onShowPage->Add([self](const std::string& page) {
        if (self) self->Disable(page);
    });
    subscribed_ = true;
}

void IBoosterLogic::OnEnable() {
    if (turnOffController) {
        TurnController(false);
        // Remembers that this booster itself switched the input off. OnDisable goes by this flag
        // and not by `turnOffController`, so it does not switch on what it never switched off.
        controllerOff_ = true;
    }
    StartRoutine(Logic());
}

void IBoosterLogic::OnDisable() {
    if (controllerOff_) TurnController(true);
    controllerOff_ = false;
}

void IBoosterLogic::OnDestroy() {
    if (subscribed_) Pages::onShowPage->Remove(pageSubscription_);
    subscribed_ = false;
}

void IBoosterLogic::Disable(const std::string&) {
    // The subclass's undo hook runs first, while the object and all it refers to are still there.
    Disable();
    if (subscribed_) Pages::onShowPage->Remove(pageSubscription_);
    subscribed_ = false;
    gameObject().Destroy();
}

void IBoosterLogic::TurnController(bool b) {
    // Without a ControlAssistant there is no input to switch, and the call does nothing.
    if (ControlAssistant* control = ControlAssistant::main.get()) control->SetEnabled(b);
}

engine::Animation* IBoosterLogic::Piece(engine::Handle<engine::GameObject>& piece) {
    engine::GameObject* o = piece.get();
    if (!o) return nullptr;
    // The piece is hidden even when it has no Animation; in that case the caller gets nullptr for
    // a piece that is now inactive.
    o->SetActive(false);
    return o->GetComponent<engine::Animation>();
}

engine::Routine IBoosterLogic::TapLoop(std::function<bool(Slot*)> rule,
                                       engine::Handle<Slot>& target) {
    // 1. A calm board.
    co_await Utils::WaitFor(
        [] {
            const SessionAssistant* session = SessionAssistant::main.get();
            return session && session->CanIWait();
        },
        0.1f);
    // 2. Taps until one lands on a cell the booster takes.
    target.reset();
    for (;;) {
        const engine::Input& input = runtime().input();
        // The mouse counts on press and a finger on lift; only the first touch is looked at.
        const bool tapped =
            input.GetMouseButtonDown(0) ||
            (input.touchCount() > 0 && input.touches[0].phase == engine::Touch::Phase::Ended);
        ControlAssistant* control = ControlAssistant::main.get();
        if (tapped && control) {
            // A tap on a button over the board (the cancel button) is not a tap on a cell.
            const engine::Vec2 at =
                input.touchCount() > 0 ? input.touches[0].position : input.mousePosition;
            target = engine::UI::IsPointerOverUI(at) ? nullptr : control->GetSlotFromTouch();
        }
        const BoosterCancel* cancel = BoosterCancel::instane.get();
        // The test runs every frame on the last tapped cell, not just in the frame of the tap. A
        // cell the rule turns down stays in `target` until another tap replaces it, and is
        // accepted if the rule comes to allow it. Without a cancel button no cell is accepted.
        if (cancel && !cancel->isCanceled && target && rule(target.get())) co_return;
        co_await engine::NextFrame();
    }
}

void IBoosterLogic::Spend(const std::string& item) {
    ProfileAssistant* assistant = ProfileAssistant::main.get();
    if (!assistant || !assistant->local_profile) return;
    (*assistant->local_profile)[item] -= 1;
    ItemCounter::RefreshAll();
    assistant->SaveUserInventory();
}

engine::Routine IBoosterLogic::Finish() {
    // Stop listening first: the page shown below must not end a booster that is done.
    if (subscribed_) Pages::onShowPage->Remove(pageSubscription_);
    subscribed_ = false;
    // A page change asked for during a transition would be dropped.
    while (Pages::InTransition()) co_await engine::NextFrame();
    // Only back from the booster's own page: the level may have ended meanwhile.
    if (Pages::Current() == "Booster") Pages::Show("Field");
    gameObject().Destroy();
}

// --- the cancel button

engine::PerGamePtr<engine::Handle<BoosterCancel>> BoosterCancel::instane;

void BoosterCancel::Awake() {
    if (!instane) instane = this;
}

void BoosterCancel::OnDestroy() {
    // Only the registered button clears the entry, so destroying a later one leaves the first in
    // place.
    if (instane.get() == this) instane.reset();
}

void BoosterCancel::onClick() {
    isCanceled = true;
    // The boosters are gathered at the press, so one made during the following second is not
    // removed. The call keeps its own copy of the handles, and those whose object has gone by then
    // are skipped.
    std::vector<engine::Handle<engine::GameObject>> boosters;
    for (engine::GameObject* o : runtime().FindGameObjectsWithTag(IBoosterLogic::kTag))
        boosters.emplace_back(o);
    engine::Tween::DelayedCall(kRemoveSeconds, [boosters] {
        for (const auto& b : boosters)
            if (b) b->Destroy();
    });
}
