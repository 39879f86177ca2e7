/*
 * Runs the behaviour of ordinary chips, stones and drops, above all the coroutines that take a
 * destroyed piece off the board and then end its object. Each coroutine marks the chip busy, waits
 * a moment, calls ParentRemove and clears busy, and then plays out the rest of the exit. A drop
 * also checks its slot in Update, and when it rests on an exit slot of a calm board it counts
 * itself for the session and starts its own destruction. The chip may vanish during a wait, so the
 * coroutines hold it by handle and test that afterwards.
 */
#include "board/ChipKinds.h"

#include <algorithm>

#include "board/Chip.h"
#include "board/ContentAssistant.h"
#include "board/GameCamera.h"
#include "board/SessionLink.h"
#include "board/Slot.h"
#include "engine/Camera.h"
#include "engine/EasingFunctions.h"
#include "engine/Graphic.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "services/AudioAssistant.h"

using engine::NextFrame;
using engine::Seconds;
using engine::Vec3;

namespace {

std::vector<Chip*>& AddSelf(Chip* self, std::vector<Chip*>& stack) {
    // A null chip or one already in the list is not added, so several pieces can fill the same
    // list without double entries.
    if (self && !Chip::InDangered(stack, self)) stack.push_back(self);
    return stack;
}

// A chip that leaves the board draws over everything else, the interface too.
void DrawOnTop(engine::GameObject& o, int order) {
    for (engine::Graphic* g : o.GetComponentsInChildren<engine::Graphic>(true)) {
        g->sortingLayer = "UI";
        g->sortingOrder = order;
    }
}

// Where a target stands in the world: an interface element is seen through the camera
// that shows the board, anything else is where it is.
Vec3 WorldPositionOf(const engine::GameObject& target) {
    // The element's screen centre is turned into a world point with the board camera, or with the
    // main camera when there is no board camera, and z is forced to 0. With neither camera the
    // element's own position is used.
    if (const auto* rect = target.GetComponent<engine::RectTransform>()) {
        const engine::Camera* camera = nullptr;
        if (const GameCamera* board = GameCamera::main.get())
            camera = board->gameObject().GetComponent<engine::Camera>();
        if (!camera) camera = engine::Camera::main();
        if (camera) {
            const engine::Vec2 c = rect->screenRect().center();
            Vec3 w = camera->ScreenToWorldPoint(Vec3(c.x, c.y, 0));
            w.z = 0;
            return w;
        }
    }
    return target.position();
}

}  // namespace

std::vector<Chip*>& SimpleChip::GetDangeredChips(std::vector<Chip*>& stack) {
    return AddSelf(chip(), stack);
}

engine::Routine SimpleChip::Destroying() {
    Chip* c = chip();
    if (!c) co_return;
    engine::Handle<Chip> self(c);
    c->SetBusy(true);
    AudioAssistant::Shot("ChipCrush");
    co_await Seconds(0.1f);
    if (!self) co_return;
    self->ParentRemove();
    // Busy ends here, before the flight and the clip, so code that waits on it is held for about
    // 0.1 s and not for the whole animation.
    self->SetBusy(false);

    // On a colour goal the chip flies to its colour's target icon.
    const SessionLink* session = SessionLink::main;
    // IsColored is tested first because the id then indexes the per-colour counts.
    if (self->IsColored() && session && session->countOfEachTargetCount[self->id] > 0) {
        const std::string icon = std::string("ColorTargetItem") + Chip::ColorName(self->id);
        if (engine::GameObject* target = engine::Runtime::Current().Find(icon)) {
            engine::Handle<engine::GameObject> targetHandle = target->handle();
            DrawOnTop(self->gameObject(), 10);
            const Vec3 start = self->gameObject().position();
            // t runs from 0 to 1 at this speed, so the flight takes between about 0.56 s (1 / 1.8)
            // and 1 s. It counts unscaled time, so the game's time scale does not alter it.
            const float speed = engine::Random::Range(1.0f, 1.8f);
            float t = 0;
            while (self && targetHandle && t < 1) {
                // The target's position is read again on each step, so the chip still arrives if
                // the icon or the camera moves.
                self->gameObject().SetPosition(Vec3::Lerp(start, WorldPositionOf(*targetHandle),
                                                          EasingFunctions::easeInOutQuad(0, 1, t)));
                t += engine::Time::unscaledDeltaTime() * speed;
                co_await NextFrame();
            }
            // The last step in the loop was placed with t below 1, so the chip is put exactly on
            // the target here.
            if (self && targetHandle)
                self->gameObject().SetPosition(WorldPositionOf(*targetHandle));
        }
    }
    if (!self) co_return;
    self->Play("Destroying");
    while (self && self->IsPlaying("Destroying")) co_await NextFrame();
    if (self) self->gameObject().Destroy();
}

std::vector<Chip*>& StoneChip::GetDangeredChips(std::vector<Chip*>& stack) {
    return AddSelf(chip(), stack);
}

engine::Routine StoneChip::Destroying() {
    Chip* c = chip();
    if (!c) co_return;
    engine::Handle<Chip> self(c);
    c->SetBusy(true);
    AudioAssistant::Shot("StoneCrush");
    // The clip starts before the wait, so it is already running when ParentRemove is called; the
    // object lives on until the clip ends.
    c->Play("Destroying");
    co_await Seconds(0.1f);
    if (!self) co_return;
    self->SetBusy(false);
    self->SetScore(1);
    self->ParentRemove();
    if (ContentAssistant* content = ContentAssistant::main.get())
        content->GetItem("StoneCrush", self->gameObject().position());
    while (self && self->IsPlaying("Destroying")) co_await NextFrame();
    if (self) self->gameObject().Destroy();
}

void DropChip::SetLive(bool value) {
    // A repeated call with the same value changes nothing, so one drop cannot be counted twice.
    // Destroying leaves the flag alone, so a collected drop still counts as live while it falls
    // away, until OnDestroy.
    if (value == _live) return;
    _live = value;
    LiveCount() += value ? 1 : -1;
}

void DropChip::Awake() {
    SetLive(true);
    // Stays false until Update finds the drop at rest on an exit and sets it just before
    // DestroyChip.
    if (Chip* c = chip()) c->destroyable = false;
    AudioAssistant::Shot("SugarCreate");
}

void DropChip::OnDestroy() {
    SetLive(false);
}

std::vector<Chip*>& DropChip::GetDangeredChips(std::vector<Chip*>& stack) {
    return AddSelf(chip(), stack);
}

void DropChip::Update() {
    Chip* c = chip();
    SessionLink* session = SessionLink::main;
    // The destroying test keeps a drop that is already on its way out from being counted again.
    if (!c || c->destroying || !session) return;
    Slot* s = c->slot.get();
    if (!s || !session->CanIWait() || !s->sugarDropSlot) return;
    // The local position is relative to the parent, so a drop still sliding into its slot is not
    // at zero and has to wait.
    if (!(c->gameObject().localPosition == Vec3::zero())) return;
    c->destroyable = true;
    ++session->targetSugarDropsCount;
    c->DestroyChip();
}

// Gives false in just the cases where Update would collect the drop, so the conditions in both
// must change together.
bool DropChip::IsIdle() const {
    // Until it rests on a drop slot of a calm board.
    const Chip* c = chip();
    const SessionLink* session = SessionLink::main;
    if (!c || c->destroying || !session) return true;
    const Slot* s = c->slot.get();
    if (!s || !session->CanIWait() || !s->sugarDropSlot) return true;
    return !(c->gameObject().localPosition == Vec3::zero());
}

engine::Routine DropChip::Destroying() {
    Chip* c = chip();
    if (!c) co_return;
    engine::Handle<Chip> self(c);
    c->SetBusy(true);
    AudioAssistant::Shot("SugarCrush");
    co_await Seconds(0.2f);
    if (!self) co_return;
    self->SetBusy(false);
    self->ParentRemove();
    float v = 0;
    // One draw per statement: argument order is unspecified, and replays need one order.
    const float throwX = engine::Random::Range(-3.0f, 3.0f);
    const float throwY = engine::Random::Range(1.0f, 5.0f);
    // A push stored in impulse is added to the random throw and then cleared, so it acts once.
    const Vec3 throwDir = Vec3(throwX, throwY, 0) + self->impulse;
    self->impulse = Vec3::zero();
    DrawOnTop(self->gameObject(), 0);
    const float spin = engine::Random::Range(-30.0f, 30.0f);
    const float growth = engine::Random::Range(0.2f, 0.8f);
    while (self) {
        engine::GameObject& o = self->gameObject();
        if (o.position().y <= -10) {
            o.Destroy();
            co_return;
        }
        const float dt = engine::Time::deltaTime();
        const float scale = o.localScale.x;
        // The fall speed grows by 20 per second up to 40, reached after 2 s. With an upward throw
        // of 3 the drop rises until v passes 3, after about 0.15 s, and then falls.
        v = std::min(v + 20 * dt, 40.0f);
        Vec3 p = o.position();
        // Throw and fall are both multiplied by the scale, so at scale 2 the drop moves twice as
        // fast as at scale 1.
        p += throwDir * dt * scale;
        p -= Vec3(0, 1, 0) * dt * v * scale;
        o.SetPosition(p);
        o.localRotation += spin * dt;
        o.localScale += Vec3::one() * growth * dt;
        co_await NextFrame();
    }
}
