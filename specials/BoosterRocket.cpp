/*
 * Runs the rocket booster in two halves. The booster's routine waits for a tapped cell, puts a
 * marker there, spends the item, launches a rocket up that column and hands it the marker, then
 * finishes without waiting for the flight. The rocket works alone from then on: each frame it
 * compares the colliders its trigger swept over with those of the frame before, treats the
 * newcomers as touches and draws at random whether each is hit. It ends by age or shortly after
 * leaving the screen.
 */
#include "specials/BoosterRocket.h"

#include <algorithm>

#include "board/Blockers.h"
#include "board/Chip.h"
#include "board/GameCamera.h"
#include "board/Jelly.h"
#include "board/Slot.h"
#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/ParticleSystem.h"
#include "engine/Physics2D.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "profile/ItemCounter.h"
#include "services/AudioAssistant.h"
#include "session/SessionAssistant.h"

engine::Routine BoosterRocket::Logic() {
    engine::Handle<Slot> target;
    co_await TapLoop([](Slot* s) { return s != nullptr; }, target);

    // 1. The marker settles on the cell.
    const engine::Vec3 at = target->gameObject().position();
    const float x = at.x;
    AudioAssistant::Shot("MagicFinger");
    ItemCounter::RefreshAll();
    engine::GameObject* board = Slot::folder.get();
    engine::GameObject* marker = runtime().Instantiate(targetPrefad, at, board);
    // The routine pauses below, and the marker may be gone by the time it resumes, so it is looked
    // up again through the handle.
    const engine::Handle<engine::GameObject> markerHandle(marker);
    if (marker) engine::Tween::ScaleTo(marker, engine::Vec3(0.3f, 0.3f, 0.3f), 0.3f);
    co_await engine::Seconds(0.3f);

    // 2. The rocket takes off from below the board; it flies on by itself.
    AudioAssistant::Shot("Star");
    if (engine::GameObject* m = markerHandle.get(); m && m->childCount() > 0)
        if (auto* effect = m->GetChild(0)->GetComponent<engine::ParticleSystem>()) effect->Play();
    Spend(nameItem);
    engine::GameObject* rocket =
        runtime().Instantiate(rocketPrefad, engine::Vec3(x, kStartY, 0), Slot::folder.get());
    if (rocket) {
        // `speed` is a duration, not a rate: by default the 15 units from -7 to 8 take 1.2
        // seconds, slow at first because of the ease.
        engine::Tween::MoveTo(rocket, engine::Vec3(x, kEndY, 0), speed)
            .SetEase(engine::Ease::InQuad);
        // RocketControl destroys the marker when it ends itself, so the marker is handed over
        // here; if no rocket was made, the branch below removes it at once.
        if (auto* control = rocket->GetComponent<RocketControl>())
            control->setTarget(markerHandle.get());
    } else if (engine::GameObject* m = markerHandle.get()) {
        m->Destroy();
    }
    if (SessionAssistant* session = SessionAssistant::main.get()) session->EventCounter();
    co_await Finish();
}

// --- the rocket in flight

float RocketControl::ChipHit(int n) {
    // Of ten equal draws, 0 and 1 give 0.2, 2 to 5 give 0.3, 6 and 7 give 0.6, and the rest miss.
    if (n <= 1) return 0.2f;
    if (n <= 5) return 0.3f;
    if (n <= 7) return 0.6f;
    return 0;
}

void RocketControl::Start() {
    AudioAssistant::Shot("RocketShot");
    StartRoutine(LifeRoutine());
}

engine::Routine RocketControl::LifeRoutine() {
    // The upper limit for a rocket that is never seen on screen, for instance when there is no
    // camera to judge by.
    co_await engine::Seconds(kLifeSeconds);
    gameObject().Destroy();
}

engine::Routine RocketControl::GoneRoutine() {
    co_await engine::Seconds(kGoneSeconds);
    gameObject().Destroy();
}

void RocketControl::OnDestroy() {
    // The marker goes with its rocket, however the rocket ends.
    if (engine::GameObject* m = target.get()) m->Destroy();
}

bool RocketControl::OnScreen() const {
    const engine::Camera* camera = GameCamera::cam.get();
    if (!camera) camera = engine::Camera::main();
    return camera && camera->worldRect().Contains(gameObject().position().xy());
}

void RocketControl::LateUpdate() {
    // What the trigger swept over since the last frame.
    auto* own = gameObject().GetComponent<engine::Collider2D>();
    if (own && own->isActive()) {
        const engine::Rect now = own->bounds();
        // The area covers the last position, the present one and the gap between them, so a fast
        // rocket skips nothing: bounds of y 0..1 followed by 3..4 test 0..4.
        engine::Rect swept = now;
        if (hasBounds_) {
            const float x0 = std::min(now.x, lastBounds_.x), y0 = std::min(now.y, lastBounds_.y);
            const float x1 = std::max(now.xMax(), lastBounds_.xMax());
            const float y1 = std::max(now.yMax(), lastBounds_.yMax());
            swept = {x0, y0, x1 - x0, y1 - y0};
        }
        lastBounds_ = now;
        hasBounds_ = true;
        std::vector<engine::Handle<engine::Collider2D>> touching;
        for (engine::Collider2D* c : engine::Physics2D::OverlapAreaAll(swept)) {
            if (c == own || &c->gameObject() == &gameObject()) continue;
            touching.emplace_back(c);
            // A collider that stays in the area counts once, so a chip that was missed gets no
            // second draw while the rocket is still passing it.
            const bool already = std::any_of(touching_.begin(), touching_.end(),
                                             [c](const auto& h) { return h.get() == c; });
            if (!already) OnTriggerEnter2D(c);
        }
        touching_ = std::move(touching);
    }
    // Once off the screen, it and its marker go a second later.
    const bool visible = OnScreen();
    if (visible) seen_ = true;
    // The rocket starts below the board, so being out of view counts only after it has been seen
    // once; `leaving_` keeps the countdown from starting again every frame.
    if (seen_ && !visible && !leaving_) {
        leaving_ = true;
        StartRoutine(GoneRoutine());
    }
}

void RocketControl::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other) return;
    engine::GameObject& o = other->gameObject();
    if (o.tag == "Chip") {
        Chip* chip = o.GetComponent<Chip>();
        if (!chip || chip->destroying) return;
        const float score = ChipHit(engine::Random::Range(0, 10));
        if (score <= 0) return;
        chip->SetScore(score);
        chip->DestroyChip();
    } else if (o.tag == "Slots") {
        Slot* slot = o.GetComponent<Slot>();
        // One draw decides for both the blocker and the jelly; the chip in the cell has its own
        // collider and its own draw.
        if (!slot || !SlotHit(engine::Random::Range(0, 8))) return;
        if (IBlock* block = slot->block.get()) block->BlockCrush(false);
        if (Jelly* jelly = slot->jelly.get()) jelly->JellyCrush();
    }
}
