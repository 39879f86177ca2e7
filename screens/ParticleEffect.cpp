/*
 * Puts renderers in their place in the drawing order and removes finished particle effects. An
 * effect sets up its particle system once at Start, joins the board's container if it has no
 * parent, and hands its removal to a timed routine. SetSortingLayer does the ordering part alone
 * and can be run again after its fields change.
 */
#include "screens/ParticleEffect.h"

#include "board/Slot.h"
#include "engine/LineRenderer.h"
#include "engine/Object.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/TextRenderer.h"

void ParticleEffect::Start() {
    engine::ParticleSystem* system = gameObject().GetComponent<engine::ParticleSystem>();
    if (system) {
        system->sortingLayer = sortingLayer;
        system->sortingOrder = sortingOrder;
    }
    if (!gameObject().parent())
        if (engine::GameObject* slots = Slot::folder.get()) gameObject().SetParent(slots, true);
    // A particle born at the last moment still needs its full life: duration 2 and longest
    // lifetime 0.5 give a wait of 2.5 seconds.
    if (killAfterLifetime && system) StartRoutine(Kill(system->duration + system->lifetimeMax));
}

engine::Routine ParticleEffect::Kill(float seconds) {
    co_await engine::Seconds(seconds);
    gameObject().Destroy();
}

void SetSortingLayer::Refresh() {
    engine::Renderer* renderer = nullptr;
    switch (type) {
        case Type::Mesh:
            renderer = gameObject().GetComponent<engine::SpriteRenderer>();
            if (!renderer) renderer = gameObject().GetComponent<engine::TextRenderer>();
            break;
        case Type::Particle:
            renderer = gameObject().GetComponent<engine::ParticleSystem>();
            break;
        case Type::Trail:
            renderer = gameObject().GetComponent<engine::LineRenderer>();
            break;
    }
    if (!renderer) return;
    renderer->sortingLayer = sortingLayerName;
    renderer->sortingOrder = sortingOrder;
}
