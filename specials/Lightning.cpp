/*
 * Stretches a jagged line between two objects and keeps it moving until it fades. Creation only
 * fills in fields; Start sizes the lists from them, and Update then follows the ends, renews the
 * kinks on a timer and hands the polyline to the line renderers. A lost end and Remove both lead
 * to FadeOut, whose flag also freezes the ends where they last were.
 */
#include "specials/Lightning.h"

#include "board/ContentAssistant.h"
#include "board/Slot.h"
#include "engine/Animation.h"
#include "engine/LineRenderer.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "specials/Curves.h"

Lightning* Lightning::CreateLightning(int bend, engine::GameObject* start, engine::GameObject* end,
                                      engine::Color color) {
    ContentAssistant* content = ContentAssistant::main.get();
    Lightning* bolt = content ? content->GetItem<Lightning>("Lightning") : nullptr;
    if (!bolt) return nullptr;
    bolt->start = start;
    bolt->end = end;
    // Start turns this count into a vector size, where a negative value would become enormous. It
    // is read only there, so a later change adds no kinks.
    bolt->bend = bend < 0 ? 0 : bend;
    bolt->color = color;
    if (start) bolt->gameObject().SetPosition(start->position());
    return bolt;
}

void Lightning::Remove() {
    StartRoutine(FadeOut());
}

void Lightning::Start() {
    bendPoint.assign(static_cast<size_t>(bend), engine::Vec3::zero());
    // Two more than the kinks, for the ends themselves: bend 2 gives 4 points.
    points.assign(static_cast<size_t>(bend) + 2, engine::Vec3::zero());
    if (Slot::folder) gameObject().SetParent(Slot::folder.get(), true);
}

void Lightning::Update() {
    const engine::GameObject* s = start.get();
    const engine::GameObject* e = end.get();
    if (!s || !e || !s->activeInHierarchy() || !e->activeInHierarchy()) {
        StartRoutine(FadeOut());
        return;
    }
    if (!destroing) {
        a = s->position();
        b = e->position();
    }
    distance = engine::Vec3::Distance(a, b);
    const double now = engine::Time::time();
    // At frequency 20 the kinks hold for 0.05 seconds; between renewals the same offsets ride on
    // the moving ends.
    if (now > lastTime + 1.0 / frequency) {
        lastTime = now;
        for (engine::Vec3& k : bendPoint) {
            // One draw per statement: argument order is unspecified, and replays need one order.
            const float r1 = engine::Random::value();
            const float r2 = engine::Random::value();
            k = Curves::KinkOffset(distance, r1, r2);
        }
    }
    points = Curves::BoltPoints(a, b, bendPoint);
    // The first line is the coloured glow, any further one the white-hot core.
    bool first = true;
    for (engine::LineRenderer* l : gameObject().GetComponents<engine::LineRenderer>()) {
        l->points = points;
        l->sortingLayer = sortingLayer;
        l->sortingOrder = sortingOrder + (first ? 0 : 1);
        const float alpha = l->color.a;
        l->color = (first ? color : engine::Color::White()).WithAlpha(alpha);
        first = false;
    }
}

engine::Routine Lightning::FadeOut() {
    // Update starts this routine again on each frame an end is missing, so only the first run may
    // go on.
    if (destroing) co_return;
    destroing = true;
    if (auto* anim = gameObject().GetComponent<engine::Animation>()) {
        co_await engine::While([anim] { return anim->isPlaying(); });
        anim->Play("LightningFadeOut");
        co_await engine::While([anim] { return anim->IsPlaying("LightningFadeOut"); });
    }
    gameObject().Destroy();
}
