/*
 * Carries three kinds of cell blocker from set-up to removal: Block wears down level by level,
 * while Branch and Weed go at the first accepted hit. A hit enters through BlockCrush, which
 * compares the event count stored in the blocker with the session's, so one event cannot hit the
 * same blocker twice unless forced. Removal scores the cell, empties the slot's block and then
 * calls SlotGravity::Reshading, which has to see the cell without its blocker. The slot must be
 * assigned before Initialize, since Branch takes its gravity from there. Weed also keeps a list of
 * its living instances, from which Grow spreads new ones.
 */
#include "board/Blockers.h"

#include <algorithm>
#include <string>

#include "board/Chip.h"
#include "board/ContentAssistant.h"
#include "board/SessionLink.h"
#include "board/Slot.h"
#include "board/SlotGravity.h"
#include "board/Utils.h"
#include "engine/Animation.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "services/AudioAssistant.h"

engine::PerGame<std::vector<engine::Handle<Weed>>> Weed::all;

namespace {

// Without a session the count stays 0, equal to the count a blocker stored at birth, so only
// forced hits get through.
int EventCount() {
    const SessionLink* s = SessionLink::main;
    return s ? s->eventCount : 0;
}

void Effect(const std::string& key, engine::GameObject& at) {
    if (ContentAssistant* content = ContentAssistant::main.get())
        content->GetItem(key, at.position());
}

// Plays `clip` when the blocker has it; false when there is nothing to wait for.
bool PlayClip(engine::Animation* anim, const std::string& clip) {
    return anim && anim->Play(clip);
}

}  // namespace

// --- block

void Block::Initialize() {
    sr = gameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
    anim = gameObject().GetComponent<engine::Animation>();
    eventCountBorn = EventCount();
    ShowLevel();
}

// Levels count from 0, so with three pictures level 2 shows the last one and level 5 shows it too.
void Block::ShowLevel() {
    engine::SpriteRenderer* r = sr.get();
    if (!r || sprites.empty()) return;
    // A level beyond the authored pictures shows the strongest one.
    r->sprite = sprites[std::clamp(level, 0, static_cast<int>(sprites.size()) - 1)];
}

// A block of level 2 takes three accepted hits: 2 to 1, 1 to 0, then below 0 it goes. The slot is
// released at once, before the closing animation, so the cell is free while the picture still
// plays; `destroying` turns away further hits in that time, forced ones included.
void Block::BlockCrush(bool force) {
    if (destroying || (eventCountBorn == EventCount() && !force)) return;
    eventCountBorn = EventCount();
    --level;
    if (level < 0) {
        if (Slot* s = slot.get()) {
            s->SetScore(1);
            s->block.reset();
        }
        SlotGravity::Reshading();
        destroying = true;
        StartRoutine(DestroyRoutine());
        return;
    }
    PlayClip(anim.get(), "BlockCrush");
    AudioAssistant::Shot("BlockHit");
    ShowLevel();
}

// The handle is tested again after every frame because the animation may vanish while the routine
// waits. With no clip playing the object is destroyed without a wait.
engine::Routine Block::DestroyRoutine() {
    Effect(crush_effect, gameObject());
    PlayClip(anim.get(), "BlockDestroy");
    AudioAssistant::Shot("BlockCrush");
    while (anim && anim->IsPlaying("BlockDestroy")) co_await engine::NextFrame();
    gameObject().Destroy();
}

// --- branch

void Branch::Start() {
    angle = engine::Random::Range(0.0f, 360.0f);
    gameObject().localRotation = angle;
}

// The cell's gravity is switched off while the branch stands. The handle is kept in the branch
// itself, so OnDestroy can switch it back on however the branch is removed.
void Branch::Initialize() {
    if (Slot* s = slot.get()) gravity = s->slotGravity;
    if (SlotGravity* g = gravity.get()) g->SetEnabled(false);
    eventCountBorn = EventCount();
}

void Branch::BlockCrush(bool force) {
    if (destroying || (eventCountBorn == EventCount() && !force)) return;
    eventCountBorn = EventCount();
    Effect("BranchCrush", gameObject());
    if (Slot* s = slot.get()) {
        s->SetScore(1);
        s->block.reset();
    }
    destroying = true;
    SlotGravity::Reshading();
    gameObject().Destroy();
}

void Branch::OnDestroy() {
    if (SlotGravity* g = gravity.get()) g->SetEnabled(true);
}

// --- weed

void Weed::Start() {
    if (!anim) anim = gameObject().GetComponent<engine::Animation>();
}

void Weed::Initialize() {
    eventCountBorn = EventCount();
    all->emplace_back(this);
}

void Weed::OnDestroy() {
    // Drops dead handles along with this weed's own, so the list does not gather empty entries.
    std::erase_if(*all, [this](const engine::Handle<Weed>& h) { return !h || h.get() == this; });
}

// Unlike Block, a weed leaves the slot's block in place until its clip has ended, so the cell
// stays occupied meanwhile. The session's swapEvent is stored in lastWeedCrush, recording when a
// weed was last hit.
void Weed::BlockCrush(bool force) {
    if ((eventCountBorn == EventCount() && !force) || destroying) return;
    if (const SessionLink* s = SessionLink::main) lastWeedCrush = s->swapEvent;
    eventCountBorn = EventCount();
    if (Slot* s = slot.get()) s->SetScore(1);
    destroying = true;
    StartRoutine(DestroyRoutine());
}

engine::Routine Weed::DestroyRoutine() {
    Effect(crush_effect, gameObject());
    AudioAssistant::Shot("WeedCrush");
    if (!anim) anim = gameObject().GetComponent<engine::Animation>();
    PlayClip(anim.get(), "JellyDestroy");
    while (anim && anim->IsPlaying("JellyDestroy")) co_await engine::NextFrame();
    // Another blocker may have taken the slot during the wait; only this weed's own entry is
    // cleared.
    if (Slot* s = slot.get())
        if (s->block.get() == this) s->block.reset();
    SlotGravity::Reshading();
    gameObject().Destroy();
}

// Spends `seed` on new weeds, one each, in random free cells beside existing weeds. Candidates are
// gathered once, before planting, so weeds made here do not spread further in the same call. A
// cell beside two weeds is listed twice and is twice as likely to be picked. Seeds left when the
// candidates run out stay for a later call.
void Weed::Grow() {
    std::vector<engine::Handle<Slot>> candidates;
    for (const auto& w : all) {
        const Weed* weed = w.get();
        const Slot* s = weed ? weed->slot.get() : nullptr;
        if (!s) continue;
        for (Side side : Utils::straightSides) {
            Slot* n = s->Near(side);
            if (!n || n->block) continue;
            if (const Chip* c = n->chip(); c && c->chipType == ChipKind::Sugar) continue;
            candidates.emplace_back(n);
        }
    }
    ContentAssistant* content = ContentAssistant::main.get();
    while (seed >= 1 && content) {
        if (candidates.empty()) return;
        const int i = engine::Random::Range(0, static_cast<int>(candidates.size()));
        Slot* s = candidates[i].get();
        // Each pick leaves the list even when it is rejected below, so the loop is bound to end.
        candidates.erase(candidates.begin() + i);
        // A cell listed twice may already be overgrown: that pick costs nothing.
        if (!s || s->block) continue;
        if (Chip* c = s->chip()) c->HideChip();
        engine::GameObject* o = content->GetItem("Weed", s->gameObject().position());
        if (!o) return;
        o->name = "New_Weed";
        o->SetParent(&s->gameObject(), true);
        Weed* weed = o->GetComponent<Weed>();
        if (!weed) return;
        s->block = weed;
        weed->slot = s;
        Chip::WakeSlots();
        AudioAssistant::Shot("WeedCreate");
        // Stores the present event count, so the event that brought the weed cannot crush it
        // unless forced, and enters it in the list for the next growth.
        weed->Initialize();
        --seed;
        // Like a blocker that goes, one that comes changes which cells generators can
        // reach; cells left marked as fed would never refill and never match.
        SlotGravity::Reshading();
    }
}
