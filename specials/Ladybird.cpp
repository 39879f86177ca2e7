/*
 * Sends a ladybird from its cell to a chosen one, where it may plant a bomb before hitting the
 * cell. The birds share `targetStack`: FindTarget enters each pick and ReleaseTarget takes it out,
 * so birds in flight at the same time choose different cells. Destroying runs the flight in a
 * fixed order: leave the slot, choose, fly, plant, hit, release. LadybirdsMix makes a swarm, gives
 * its birds their jam and the bomb to carry, and sets them off one after another through
 * DestroyChip.
 */
#include "specials/Ladybird.h"

#include <algorithm>
#include <cmath>

#include "board/Blockers.h"
#include "board/Chip.h"
#include "board/ContentAssistant.h"
#include "board/FieldAssistant.h"
#include "board/Jam.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "board/Utils.h"
#include "engine/Graphic.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "services/AudioAssistant.h"
#include "specials/BombTools.h"
#include "specials/Curves.h"

using engine::Handle;
using engine::NextFrame;
using engine::Seconds;
using engine::Vec3;

engine::PerGame<std::vector<Handle<Slot>>> Ladybird::targetStack;

namespace {

// The bombs a ladybird carrying a bomb flies past (a big bomb and a ladybird it may take).
bool IsBombKind(ChipKind kind) {
    switch (kind) {
        case ChipKind::SimpleBomb:
        case ChipKind::ColorBomb:
        case ChipKind::VLineBomb:
        case ChipKind::HLineBomb:
        case ChipKind::CrossBomb:
        case ChipKind::UltraColorBomb:
        case ChipKind::RainbowHeart:
            return true;
        default:
            return false;
    }
}

}  // namespace

void Ladybird::Awake() {
    IBomb::Awake();
    ExposeMix("LadybirdsMix", [this](Chip* s) { LadybirdsMix(s); });
}

// Covers a bird removed in mid-flight, whose cell would otherwise stay reserved and be passed over
// by the others.
void Ladybird::OnDestroy() {
    ReleaseTarget();
}

void Ladybird::ReleaseTarget() {
    if (Slot* t = target.get())
        std::erase_if(*targetStack, [t](const Handle<Slot>& h) { return h.get() == t; });
    // A second pass drops entries whose slot no longer exists, whichever bird made them.
    std::erase_if(*targetStack, [](const Handle<Slot>& h) { return !h; });
}

bool Ladybird::InTargetStack(const Slot* slot) {
    for (const Handle<Slot>& h : targetStack)
        if (h.get() == slot) return true;
    return false;
}

// Reports only itself: the cell it will hit is not chosen until it flies, so nothing else can be
// foretold.
std::vector<Chip*>& Ladybird::GetDangeredChips(std::vector<Chip*>& stack) {
    if (Chip* chip = _chip.get(); chip && !BombTools::Contains(stack, chip)) stack.push_back(chip);
    return stack;
}

// Choosing also reserves: a non-null result is already in `targetStack` on return, so a call whose
// result is thrown away would block that cell. Null means that no free cell was left.
Slot* Ladybird::FindTarget() {
    Slot* chosen = nullptr;
    const Chip* own = _chip.get();
    // Destroying has detached the chip by the time it calls this, so `home_` stands in for its
    // slot. Without it the last resort below could send the bird back to where it started.
    const Slot* ownSlot = own && own->slot ? own->slot.get() : home_.get();
    const std::vector<Slot*> slots = Slot::all->Values();

    // When the level's goal is blocks, only cells holding a Block are considered. If none is free,
    // the choice goes straight to a random cell and the chips' potential is not looked at.
    if (LevelProfile::main && LevelProfile::main->target == FieldTarget::Block) {
        std::vector<Slot*> blocks;
        for (Slot* s : slots)
            if (s->block.As<Block>() && !InTargetStack(s)) blocks.push_back(s);
        if (!blocks.empty()) chosen = Utils::GetRandom(blocks);
    } else {
        std::vector<Chip*> candidates;
        for (Chip* c : engine::Runtime::Current().FindObjectsOfType<Chip>()) {
            if (c->busy() || c->chipType == ChipKind::Ladybird || !c->destroyable || c->destroying)
                continue;
            if (!c->slot || InTargetStack(c->slot.get())) continue;
            // A bird that carries a big bomb spares the other bombs.
            if (chipMixType == ChipKind::SimpleBomb && IsBombKind(c->chipType)) continue;
            candidates.push_back(c);
        }
        std::vector<int> potencial;
        // `potencial` runs parallel to `candidates`. With values 1, 17 and 17 the best is 17, and
        // the draw is between the last two chips.
        int best = 0;
        for (Chip* c : candidates) {
            potencial.push_back(c->GetPotencial());
            best = std::max(best, potencial.back());
        }
        std::vector<Chip*> top;
        for (size_t i = 0; i < candidates.size(); ++i)
            if (potencial[i] == best) top.push_back(candidates[i]);
        // A bird with jam skips cells that already have the same jam. If that removes every top
        // chip, the random cell below is used, not the second-best chip.
        if (own && !own->jamType.empty())
            std::erase_if(
                top, [own](const Chip* c) { return Jam::GetType(c->slot.get()) == own->jamType; });
        if (!top.empty()) chosen = Utils::GetRandom(top)->slot.get();
    }

    // The last resort takes any unreserved cell but the bird's own, with or without a chip on it.
    if (!chosen) {
        std::vector<Slot*> free;
        for (Slot* s : slots)
            if (s != ownSlot && !InTargetStack(s)) free.push_back(s);
        if (!free.empty()) chosen = Utils::GetRandom(free);
    }
    if (chosen) targetStack->emplace_back(chosen);
    return chosen;
}

bool Ladybird::Crush(int2 coord) {
    const bool shielded = BombTools::Shielded(coord);
    BombTools::BlockCrush(coord, false, false);
    BombTools::JellyCrush(coord);
    if (Slot* s = BombTools::SlotAt(coord))
        if (Chip* c = s->chip(); c && !shielded) {
            c->SetScore(3);
            // The jam is handed over before DestroyChip, so a line bomb hit here sweeps with the
            // bird's jam type.
            c->jamType = _chip ? _chip->jamType : "";
            c->DestroyChip();
            AnimationAssistant::Explode(s->gameObject().position(), 3, 7);
        }
    return BombTools::Inside(coord);
}

engine::Routine Ladybird::Destroying() {
    if (RefusesByBirth()) co_return;
    Chip* chip = _chip.get();
    chip->SetBusy(true);
    chip->SetGravity(false);
    chip->Play("Flying");
    AudioAssistant::Shot("LadybirdCreate");
    for (engine::Graphic* g : gameObject().GetComponentsInChildren<engine::Graphic>(true))
        g->sortingLayer = "Foreground";

    // Must be stored before ParentRemove, because FindTarget needs the cell the bird came from.
    home_ = chip->slot;
    if (chip->slot) {
        const int2 own = chip->slot->coord;
        BombTools::BlockCrush(own, false, false);
        BombTools::JellyCrush(own);
    }
    chip->ParentRemove();

    const Vec3 start = gameObject().position();
    Vec3 last = start;
    if (!target) target = FindTarget();

    if (target) {
        Vec3 goal = target->gameObject().position();
        const float distance = Vec3::Distance(start, goal);
        // The speed is a share of the way per second: a draw of 3.5 over a distance of 7 gives
        // 0.5, a flight of two seconds. The lower limit of 0.01 prevents division by zero when the
        // goal is at the start.
        const float speed = engine::Random::Range(3.0f, 4.0f) / std::max(distance, 0.01f);
        // One draw per statement: argument order is unspecified, and replays need one order.
        const float share = engine::Random::Range(0.2f, 0.4f);
        const bool flip = engine::Random::value() > 0.5f;
        const Vec3 normal = Curves::FlightNormal(start, goal, share, flip);
        for (float t = 0; t < 1;) {
            t += engine::Time::deltaTime() * speed;
            // The goal is read anew each frame, so the bird follows a slot that moves; if the slot
            // vanishes, it flies on to the last known place. The bulge and the speed stay as first
            // computed.
            if (const Slot* s = target.get()) goal = s->gameObject().position();
            const Vec3 position = Curves::FlightPosition(start, goal, normal, t);
            gameObject().SetPosition(position);
            if (engine::GameObject* body = directionSprite.get()) {
                const engine::Vec2 heading = (position - last).xy();
                // A step this small has no usable direction, so the body keeps its rotation.
                if (heading.SqrLength() > 1e-12f) {
                    float angle = engine::Vec2::Angle(body->up().xy(), heading);
                    // Angle gives no sign, so the body's left side supplies it: a heading more
                    // than 90 degrees from the left lies to the right, and the turn becomes
                    // negative.
                    if (engine::Vec2::Angle((-body->right()).xy(), heading) > 90) angle = -angle;
                    // Turns by a share of the remaining angle: at 0.02 s a frame the share is 0.3,
                    // so 40 degrees off course gives a turn of 12.
                    body->localRotation += angle * engine::Time::deltaTime() * 15;
                }
            }
            last = position;
            co_await NextFrame();
        }

        BombTools::EventCounter();
        Handle<Chip> planted;
        if (Slot* s = target.get();
            s && seed != ChipKind::None && (!s->block || s->block->CanItContainChip()))
            if (FieldAssistant* field = FieldAssistant::main.get()) {
                planted = field->AddPowerup(s->coord, seed);
                if (Chip* p = planted.get()) {
                    // Held busy so that nothing else takes the planted chip during the one-frame
                    // wait before the hit.
                    p->SetBusy(true);
                    s->SetChip(p);
                    co_await NextFrame();
                    // The planted bomb woke in the current event and would refuse the hit below by
                    // the birth rule; moving the count on lets it go off.
                    BombTools::EventCounter();
                }
            }
        // The target is looked up again because its slot may have gone during the wait.
        if (const Slot* s = target.get()) Crush(s->coord);
        // A planted chip that did not go off (under a branch) must not hold the board.
        if (Chip* p = planted.get(); p && !p->destroying) p->SetBusy(false);
    }

    chip->SetBusy(false);
    chip->SetGravity(true);
    AudioAssistant::Shot("LadybirdCrush");
    BombTools::EventCounter();
    ReleaseTarget();
    co_await Seconds(0.1f);

    chip->Play("Destroying");
    AnimationAssistant::Explode(gameObject().position(), 5, 7);
    while (chip->IsPlaying("Destroying")) co_await NextFrame();
    gameObject().Destroy();
}

void Ladybird::LadybirdsMix(Chip* secondary) {
    if (!secondary) return;
    // Kind and colour are read now and passed by value, since the partner may be gone once the
    // routine has waited a frame.
    StartRoutine(LadybirdsMixRoutine(secondary, secondary->chipType, secondary->id));
}

engine::Routine Ladybird::LadybirdsMixRoutine(Handle<Chip> secondary, ChipKind kind, int colorId) {
    (void)secondary;
    Chip* chip = _chip.get();
    chip->SetBusy(true);
    chip->destroyable = false;
    co_await NextFrame();
    if (const Slot* s = chip->slot.get())
        if (const Jam* jam = s->jam.get()) chip->jamType = jam->type;

    // Two ladybirds give six birds, any other partner four.
    const int count = kind == ChipKind::Ladybird ? 6 : 4;
    const Vec3 from = chip->slot ? chip->slot->gameObject().position() : gameObject().position();
    std::vector<Handle<Chip>> swarm;
    ContentAssistant* content = ContentAssistant::main.get();
    for (int i = 0; i < count && content; ++i) {
        // A partner without a colour of its own (the heart's is universal) gives none.
        const bool partners = engine::Random::value() <= 0.5f;
        // About half of the birds try the partner's colour, which is used only if it lies in 0 to
        // 5; a partner with colour -1 leaves every bird in this chip's own colour.
        const int id = partners && colorId >= 0 && colorId < 6 ? colorId : chip->id;
        engine::GameObject* o = content->GetItem(std::string("Ladybird") + Chip::ColorName(id));
        Chip* bird = o ? o->GetComponent<Chip>() : nullptr;
        Ladybird* logic = o ? o->GetComponent<Ladybird>() : nullptr;
        if (!bird || !logic) continue;
        // Until its turn comes, a waiting bird cannot be frozen by a line bomb or picked as a
        // target by another bird.
        bird->destroyable = false;
        o->SetParent(Slot::folder.get(), false);
        o->SetPosition(from);
        o->localScale = Vec3::one();
        if (engine::GameObject* body = o->FindChild("LadybirdBody"))
            body->localRotation = engine::Random::Range(0.0f, 360.0f);
        bird->jamType = chip->jamType;
        logic->chipMixType = kind;
        // With another ladybird as partner there is nothing to plant, so `seed` is left as it was.
        if (kind != ChipKind::Ladybird) logic->seed = kind;
        swarm.emplace_back(bird);
    }

    chip->Minimize();
    // The birds woke in the current event, so the count must move on before DestroyChip or they
    // would refuse to fly.
    BombTools::EventCounter();

    // The birds leave in the order they were made, each once its own animation has ended. The
    // handle is tested again after the wait because a bird may vanish meanwhile.
    for (const Handle<Chip>& h : swarm) {
        while (h && h->IsPlaying()) co_await NextFrame();
        if (Chip* bird = h.get()) {
            bird->destroyable = true;
            bird->jamType = chip->jamType;
            bird->DestroyChip();
        }
    }

    chip->SetBusy(false);
    chip->HideChip(false);
}
