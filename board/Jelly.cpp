/*
 * Shows a jelly's remaining layers and peels one per hit. Start caches the renderer and animation
 * that the later methods use; JellyCrush either lowers the level and swaps the picture or hands
 * over to RemoveRoutine, which destroys the object.
 */
#include "board/Jelly.h"

#include <algorithm>

#include "board/Chip.h"
#include "board/ContentAssistant.h"
#include "engine/Animation.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "services/AudioAssistant.h"

void Jelly::Start() {
    sr = gameObject().GetComponent<engine::SpriteRenderer>();
    ShowLevel();
    anim = gameObject().GetComponent<engine::Animation>();
    // Neighbouring jellies should not shimmer in step.
    for (int i = 0; i < gameObject().childCount(); ++i) {
        engine::GameObject* child = gameObject().GetChild(i);
        if (engine::Animation* idle = child ? child->GetComponent<engine::Animation>() : nullptr) {
            idle->speed = engine::Random::Range(0.4f, 0.8f);
            if (idle->Play()) idle->SetTime(engine::Random::Range(0.0f, 1.0f));
        }
    }
}

void Jelly::ShowLevel() {
    engine::SpriteRenderer* r = sr.get();
    if (!r || sprites.empty()) return;
    // Clamped at both ends: with two sprites, level 5 shows the second and level 0 the first.
    r->sprite = sprites[std::clamp(level - 1, 0, static_cast<int>(sprites.size()) - 1)];
}

void Jelly::JellyCrush() {
    if (removing) return;
    if (level <= 1) {
        AudioAssistant::Shot("JellyCrush");
        // Set before the routine starts, since the object lives on during the animation and could
        // be hit again.
        removing = true;
        StartRoutine(RemoveRoutine());
        return;
    }
    --level;
    if (engine::Animation* a = anim.get()) a->Play("JellyCrush");
    AudioAssistant::Shot("JellyrHit");
    ShowLevel();
}

engine::Routine Jelly::RemoveRoutine() {
    if (ContentAssistant* content = ContentAssistant::main.get())
        content->GetItem(crush_effect, gameObject().position());
    // Without an animation the wait below ends at once and the jelly disappears immediately.
    if (engine::Animation* a = anim.get()) a->Play("BlockDestroy");
    while (anim && anim->IsPlaying("BlockDestroy")) co_await engine::NextFrame();
    gameObject().Destroy();
}
