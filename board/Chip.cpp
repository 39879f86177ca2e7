/*
 * Drives a chip from waking to removal. Awake binds its clips and logic and starts Physics, a
 * routine that pulls the chip to the zero point of its slot or works off a push, and sleeps while
 * there is nothing to do. SetBusy and SetGravity keep the shared busyList and gravityBlockers in
 * step with the chip's flags and wake the slots, so both flags must change only through them.
 * GetDangeredChips and GetPotencial estimate what destroying a chip would bring, recursing through
 * the chips' logics over one shared list. DestroyChip and HideChip each set destroying first and
 * then finish in a routine that destroys the object.
 */
#include "board/Chip.h"

#include <algorithm>
#include <cmath>

#include "board/ContentAssistant.h"
#include "board/IBlock.h"
#include "board/IChipLogic.h"
#include "board/Jam.h"
#include "board/Jelly.h"
#include "board/LevelProfile.h"
#include "board/ScoreBubble.h"
#include "board/SessionLink.h"
#include "board/Slot.h"
#include "board/SlotGravity.h"
#include "board/Utils.h"
#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "services/AudioAssistant.h"
#include "services/ProjectParameters.h"

using engine::NextFrame;
using engine::Vec3;

engine::PerGame<std::deque<engine::Handle<Chip>>> Chip::busyList;
engine::PerGame<std::vector<engine::Handle<Chip>>> Chip::gravityBlockers;
engine::PerGame<std::vector<Chip*>> Chip::woken;
engine::PerGamePtr<engine::Handle<AnimationAssistant>> AnimationAssistant::main;

const std::array<engine::Color, 6> Chip::colors = {
    engine::Color(0.75f, 0.3f, 0.3f),  engine::Color(0.3f, 0.75f, 0.3f),
    engine::Color(0.3f, 0.5f, 0.75f),  engine::Color(0.75f, 0.75f, 0.3f),
    engine::Color(0.75f, 0.3f, 0.75f), engine::Color(0.75f, 0.5f, 0.3f),
};
// Indexed by chip id, in the same order as colors, so the two tables must change together.
const std::array<const char*, 6> Chip::chipTypes = {"Red",    "Green",  "Blue",
                                                    "Yellow", "Purple", "Orange"};

// The clamp keeps ids outside the table readable: uncoloredId (-1) gives "Red" and
// universalColorId (10) gives "Orange", so ask IsColored first where the difference matters.
const char* Chip::ColorName(int id) {
    return chipTypes[std::clamp(id, 0, 5)];
}

namespace {

// A chip leaves these lists in OnDestroy at the latest, so no entry outlives its chip.
template <class List>
void Erase(List& list, const Chip* c) {
    std::erase_if(list, [c](const engine::Handle<Chip>& h) { return h.PointsAt(c); });
}

bool IsPlayingSession() {
    const SessionLink* s = SessionLink::main;
    return s && s->isPlaying;
}

}  // namespace

void Chip::WakeSlots() {
    if (engine::Runtime::HasCurrent()) engine::Runtime::Current().WakeSleepers();
}

void Chip::WakeBoard() {
    if (!engine::Runtime::HasCurrent()) return;
    engine::Runtime& rt = engine::Runtime::Current();
    rt.WakeSleepers();
    for (Chip* c : rt.FindObjectsOfType<Chip>()) c->WakePhysics();
}

// The early return on an unchanged value is what keeps a chip from being listed twice.
void Chip::SetBusy(bool value) {
    if (value == _busy) return;
    WakeSlots();
    // Physics leaves a busy chip alone and may have gone to sleep meanwhile, so a release has to
    // make it look again.
    if (!value) WakePhysics();
    _busy = value;
    if (value) {
        busyList->emplace_back(this);
        return;
    }
    // Listed once at most: the first match is the only one.
    auto& list = *busyList;
    const auto it = std::find_if(list.begin(), list.end(), [this](const engine::Handle<Chip>& h) {
        return h.PointsAt(this);
    });
    if (it != list.end()) list.erase(it);
}

void Chip::KeepBusy() {
    if (!_busy) {
        SetBusy(true);
        return;
    }
    auto& list = *busyList;
    // Moving chips step in the order they took hold, so this one is mostly in front.
    if (!list.empty() && list.front().PointsAt(this)) {
        // The handle is moved out before pop_front, because the front element no longer exists
        // afterwards.
        engine::Handle<Chip> self = std::move(list.front());
        list.pop_front();
        list.push_back(std::move(self));
        return;
    }
    const auto it = std::find_if(list.begin(), list.end(), [this](const engine::Handle<Chip>& h) {
        return h.PointsAt(this);
    });
    if (it != list.end()) list.erase(it);
    list.emplace_back(this);
}

// The list is the inverse of the flag: clearing gravity adds the chip, setting it again removes
// it.
void Chip::SetGravity(bool value) {
    if (value == _gravity) return;
    WakeSlots();
    _gravity = value;
    if (value)
        Erase(*gravityBlockers, this);
    else
        gravityBlockers->emplace_back(this);
}

void Chip::Awake() {
    clips.clear();
    anim = gameObject().GetComponent<engine::Animation>();
    if (!anim && !clips_serialized.empty()) anim = gameObject().AddComponent<engine::Animation>();
    for (const Clip& c : clips_serialized) {
        if (c.name.empty()) continue;
        std::shared_ptr<const engine::AnimationClip> clip;
        if (!c.clip.empty()) clip = engine::AnimationLibrary::Find(c.clip);
        // A clip without a library key, or with a key that finds nothing, still gets a stand-by
        // clip of the authored length, so Play, IsPlaying and Complete work on its name.
        if (!clip)
            clip = std::make_shared<const engine::AnimationClip>(
                c.name, c.length, c.loop ? engine::WrapMode::Loop : engine::WrapMode::Once);
        clips[c.name] = clip;
        if (engine::Animation* a = anim.get()) a->AddClip(clip, c.name);
    }
    // The logic on the same object decides the kind; a chipType set before this point is
    // overwritten when there is one.
    logic = gameObject().GetComponent<IChipLogic>();
    if (IChipLogic* l = logic.get()) chipType = l->GetChipType();
    Play("Awake");
    WakeSlots();
    woken->push_back(this);
    physics_ = StartRoutine(Physics());
}

std::vector<Chip*> Chip::Active() {
    std::vector<Chip*> out;
    for (Chip* c : *woken)
        if (c->gameObject().activeInHierarchy()) out.push_back(c);
    return out;
}

bool Chip::PhysicsAsleep() const {
    return physics_.asleep();
}

void Chip::OnDestroy() {
    WakeSlots();
    // Going through the setters removes the chip from both lists and wakes those who wait on them,
    // so a chip that dies while moving or holding gravity cannot block the board.
    SetBusy(false);
    if (!_gravity) SetGravity(true);
    // Lists never hold a handle that reads empty.
    Erase(*busyList, this);
    Erase(*gravityBlockers, this);
    // This list holds plain pointers, so Active would read a dead chip if the entry stayed.
    std::erase(*woken, this);
}

// --- motion

bool Chip::Rests() const {
    return slot && gameObject().localPosition == Vec3::zero() && impulse == Vec3::zero();
}

// Handles the frames strictly between falling asleep and now; Physics itself slows the chip for
// the current frame. Asleep at frame 100 and woken at 105, it covers 101 to 104. With frames of
// 0.02 s the factor is 0.06, so a speed of 2 becomes 1.88, then 1.7672.
void Chip::CatchUpVelocity(uint64_t sleptAt) {
    const engine::Runtime& rt = gameObject().runtime();
    const uint64_t now = rt.frameCount();
    uint64_t frame = sleptAt + 1;
    // One run of equal frame times after another: the slowdown of each of its frames is
    // the same factor, and once it changes the speed no more the rest of the run is
    // skipped.
    while (frame < now && velocity > 0) {
        // Capped at 1 so that a long frame stops the chip instead of reversing its speed: 0.5 s
        // would otherwise give 1.5.
        const float k = std::min(1.0f, 3 * rt.DeltaTimeOf(frame));
        const uint64_t end = std::min(now, rt.NextDeltaChange(frame));
        for (; frame < end && velocity > 0; ++frame) {
            const float slower = velocity - velocity * k;
            // Float rounding can leave the speed unchanged by a further step; the remaining frames
            // of equal length would then change nothing either.
            if (slower == velocity) break;
            velocity = slower;
        }
        frame = end;
    }
}

// The outer loop waits and fades the speed; the inner loop holds the chip busy and moves it one
// step a frame until it is on its spot with no impulse left.
engine::Routine Chip::Physics() {
    // The first look comes a frame after waking, once the factory has put the chip in
    // its slot. A chip at rest sleeps until something on the board changes.
    for (;;) {
        if (Rests()) {
            const uint64_t sleptAt = gameObject().runtime().frameCount();
            co_await engine::UntilWoken(true);
            CatchUpVelocity(sleptAt);
        } else {
            co_await NextFrame();
        }
        const float dt0 = engine::Time::deltaTime();
        if (velocity > 0) velocity -= velocity * std::min(1.0f, 3 * dt0);
        // Busy here means that someone else holds the chip, such as TeleportRoutine, so the
        // physics must not move it.
        if (!IsPlayingSession() || busy() || destroying) continue;
        // Losing the slot during play ends the chip, and its physics returns for good.
        if (!slot) {
            if (!destroying) DestroyChip();
            co_return;
        }

        engine::GameObject& o = gameObject();
        while (!(o.localPosition == Vec3::zero()) || !(impulse == Vec3::zero())) {
            const float dt = engine::Time::deltaTime();
            const ProjectParameters& params = ProjectParameters::Values();
            SetBusy(true);
            // The hold taken just above is kept on this way out; the chip counts as busy until
            // SetBusy(false), at the latest in OnDestroy.
            if (destroying) break;

            // Without a push the chip travels to its slot at growing speed; with one, the spring
            // motion in the other branch runs first.
            if (impulse == Vec3::zero()) {
                velocity =
                    std::min(velocity + params.chip_acceleration * dt, params.chip_max_velocity);
                lastPosition = o.position();
                Vec3 local = o.localPosition;
                // An axis closer than one step is set to zero, or the chip would overshoot and
                // swing back. At speed 5 and 0.02 s the step is 0.1: an x of 0.05 snaps while a y
                // of 0.4 stays.
                if (std::fabs(local.x) < velocity * dt) local.x = local.z = 0;
                if (std::fabs(local.y) < velocity * dt) local.y = local.z = 0;
                o.localPosition = local;

                // Near the spot the slot's gravity gets its say before the chip settles. If
                // localPosition is not zero afterwards, the chip keeps its hold and its speed and
                // moves on without a stop or a hit sound.
                if (local.Length() < 2 * dt) {
                    if (Slot* s = slot.get())
                        if (SlotGravity* g = s->slotGravity.get()) g->GravityReaction();
                    if (o.localPosition == Vec3::zero()) {
                        SetBusy(false);
                        if (SessionLink* session = SessionLink::main)
                            movementID = session->GetMovementID();
                        // Half the speed is kept and fades while the chip rests, so one that falls
                        // again soon starts faster than one that has lain for long.
                        velocity *= 0.5f;
                        OnHit();
                        break;
                    }
                    // Back to the world position saved before the snap, so that the snap does not
                    // show as a jump when the motion goes on.
                    o.SetPosition(lastPosition);
                }
                const Vec3 l = o.localPosition;
                // Only the sign of each axis counts, so a chip off on both axes moves at 45
                // degrees until one snaps, then straight. An offset of (0.3, -0.8) at speed 4
                // gives about (-2.83, 2.83).
                const Vec3 dir = Vec3(l.x < 0 ? 1.0f : (l.x > 0 ? -1.0f : 0.0f),
                                      l.y < 0 ? 1.0f : (l.y > 0 ? -1.0f : 0.0f), 0)
                                     .Normalized() *
                                 velocity;
                o.localPosition = o.localPosition + dir * dt;
            } else {
                if (o.localPosition.Length() < params.slot_offset)
                    if (Slot* s = slot.get())
                        if (SlotGravity* g = s->slotGravity.get()) g->GravityReaction();
                // Limits the push to length 4; 16 is that length squared, which spares a root for
                // weaker pushes.
                if (impulse.SqrLength() > 16) impulse = impulse.Normalized() * 4;
                o.SetPosition(o.position() + impulse * dt);
                o.SetPosition(o.position() - o.localPosition * dt);
                impulse -= impulse * dt;
                // The offset pulls against the push, which turns the chip back towards its spot,
                // and the next line damps the result: at 0.02 s it keeps 0.88 of it.
                impulse -= o.localPosition * 3;
                impulse = impulse * std::max(0.0f, 1 - 6 * dt);
                // The push is spent, but the chip may still be off its spot. The outer loop then
                // finds it not at rest and brings it home by the other branch from the next frame
                // on.
                if (impulse.Length() < 2 * dt) {
                    impulse = Vec3::zero();
                    SetBusy(false);
                    break;
                }
            }
            co_await NextFrame();
            // Still moving: busy throughout, and at the back of the busy list as after a
            // release and a new hold (nothing can look in between, so nothing wakes).
            if (!(o.localPosition == Vec3::zero()) || !(impulse == Vec3::zero()))
                KeepBusy();
            else
                SetBusy(false);
        }
    }
}

// --- questions

bool Chip::IsMatcheble() const {
    const IChipLogic* l = logic.get();
    if (!l || !l->IsMatchable()) return false;
    if (IsUncolored() || destroying) return false;
    // The stricter tests apply only while some chip on the board is busy. The chip must then be
    // exactly on its spot, and no straight neighbour may be an open empty cell, since the board
    // around it is still changing. Missing, blocked and shadowed neighbours do not count.
    if (!busyList->empty()) {
        if (!(gameObject().localPosition == Vec3::zero())) return false;
        if (const Slot* s = slot.get()) {
            for (Side side : Utils::straightSides) {
                const Slot* n = s->Near(side);
                if (n && !n->block && !n->GetShadow() && !n->chip()) return false;
            }
        }
    }
    return true;
}

namespace {

// The prediction in progress: its list, how many of its entries carry the mark, and
// the mark. Lists only grow while a prediction runs; entries added since the last
// look are marked lazily, so logics may push onto the list directly.
struct DangerMarks {
    const std::vector<Chip*>* list = nullptr;
    size_t marked = 0;
    std::uint64_t mark = 0;
    int depth = 0;
} dangerMarks;

}  // namespace

// Entries added since the last call are marked first, so each is visited once per prediction
// however often this is asked. A list shorter than the marked count drops out of the scheme, and
// from then on it is scanned.
bool Chip::InDangered(const std::vector<Chip*>& stack, const Chip* chip) {
    DangerMarks& m = dangerMarks;
    if (m.list == &stack && m.marked <= stack.size()) {
        for (; m.marked < stack.size(); ++m.marked)
            if (Chip* c = stack[m.marked]) c->dangerMark_ = m.mark;
        // Marks need no clearing: a chip listed in prediction 7 carries 7 and does not match in
        // prediction 8.
        return chip && chip->dangerMark_ == m.mark;
    }
    // Another list, or one that shrank: its marks say nothing.
    if (m.list == &stack) m.list = nullptr;
    return std::find(stack.begin(), stack.end(), chip) != stack.end();
}

std::uint64_t Chip::PredictionInProgress() {
    return dangerMarks.depth > 0 ? dangerMarks.mark : 0;
}

std::vector<Chip*>& Chip::GetDangeredChips(std::vector<Chip*>& stack) {
    DangerMarks& m = dangerMarks;
    const bool outermost = m.depth == 0;
    if (outermost) {
        m.list = &stack;
        m.marked = 0;
        // Raised before use, so a running prediction has a mark of at least 1; 0 stays free for
        // chips never listed and for "no prediction".
        ++m.mark;
    }
    std::vector<Chip*>* out = &stack;
    // A chip already listed is not asked again. This ends the recursion between bombs that reach
    // each other, provided each logic lists its own chip before it asks others.
    if (!InDangered(stack, this))
        if (IChipLogic* l = logic.get()) {
            ++m.depth;
            out = &l->GetDangeredChips(stack);
            --m.depth;
        }
    // The list is often a local of the caller; a later vector at the same address must not be
    // taken for it.
    if (outermost) m.list = nullptr;
    return *out;
}

// The argument only selects this overload, which gives the logic's own value, or 0 without a
// logic.
int Chip::GetPotencial(int) {
    const IChipLogic* l = logic.get();
    return l ? l->GetPotencial() : 0;
}

namespace {

int BlockedNeighbours(const Chip* d) {
    const Slot* s = d->slot.get();
    if (!s) return 0;
    int n = 0;
    for (Side side : Utils::straightSides)
        if (const Slot* near = Slot::GetSlot(s->coord + side); near && near->block) ++n;
    return n;
}

ChipKind DropKind(FieldTarget target) {
    switch (target) {
        case FieldTarget::SugarDrop:
            return ChipKind::Sugar;
        case FieldTarget::HoneyDrop:
            return ChipKind::Honey;
        case FieldTarget::LuckyDrop:
            return ChipKind::Lucky;
        default:
            return ChipKind::None;
    }
}

// What destroying d does for drops of one kind: 10 for each found upstream, plus 100 if the way
// down from d meets a sugarDropSlot. With Red, Sugar, Red, Sugar above d and then an empty cell
// the count is 2, worth 20, or 120 with such a slot below. A drop itself is worth 0 here, and so
// is a chip with none above.
int DropValue(const Chip* d, ChipKind kind) {
    if (d->chipType == kind) return 0;
    const Slot* s = d->slot.get();
    if (!s) return 0;
    // Drops resting upstream of d fall when d goes.
    int k = 0;
    const Slot* cur = s;
    // The limit of 64 steps ends the walk where gravity directions lead round in a ring. The first
    // empty slot ends it too; chips of other kinds do not.
    for (int guard = 0; guard < 64 && cur; ++guard) {
        const SlotGravity* g = cur->slotGravity.get();
        if (!g) break;
        cur = cur->Near(g->fallingDirection);
        if (!cur || !cur->chip()) break;
        if (cur->chip()->chipType == kind) ++k;
    }
    if (k == 0) return 0;
    int value = 10 * k;
    cur = s;
    for (int guard = 0; guard < 64 && cur; ++guard) {
        if (cur->sugarDropSlot) {
            value += 100;
            break;
        }
        const SlotGravity* g = cur->slotGravity.get();
        if (!g) break;
        cur = cur->Near(g->gravityDirection);
    }
    return value;
}

}  // namespace

int Chip::GetPotencial() {
    const LevelProfile* level = LevelProfile::main.get();
    const FieldTarget target = level ? level->target : FieldTarget::None;
    std::vector<Chip*> stack;
    // Bombs that reach the whole board answer with a list of their own.
    const std::vector<Chip*>& dangered = GetDangeredChips(stack);
    const SessionLink* session = SessionLink::main;
    // Starts at 1, so a chip that does nothing for the goal still has a value above 0.
    int potencial = 1;
    for (const Chip* d : dangered) {
        switch (target) {
            case FieldTarget::None:
                // The logic's value is that of this chip, not of d, and is added once per
                // endangered chip. With a logic value of 5, three such chips and two blocked
                // neighbours in all, the result is 1 + 15 + 20 = 36.
                potencial += GetPotencial(0) + 10 * BlockedNeighbours(d);
                break;
            case FieldTarget::Jelly:
                if (d->slot && d->slot->jelly) potencial += 100;
                potencial += 5 * BlockedNeighbours(d);
                break;
            case FieldTarget::Block:
                potencial += 10 * BlockedNeighbours(d);
                break;
            case FieldTarget::Color:
                if (d->IsColored() && session && session->countOfEachTargetCount[d->id] > 0)
                    potencial += 10;
                break;
            case FieldTarget::SugarDrop:
            case FieldTarget::HoneyDrop:
            case FieldTarget::LuckyDrop:
                potencial += DropValue(d, DropKind(target));
                break;
            case FieldTarget::Jam:
            case FieldTarget::Duel:
                break;
        }
    }
    return potencial;
}

// --- end of life

void Chip::ParentRemove() {
    WakeSlots();
    WakePhysics();
    if (Slot* s = slot.get()) {
        // The slot may already hold another chip, which must not be cleared with this one.
        if (s->chip() == this) s->SetChip(nullptr);
    }
    slot.reset();
}

void Chip::DestroyChip() {
    if (!destroyable || destroying) return;
    // A block over the slot takes the hit in the chip's place; the chip stays and can be destroyed
    // by a later call.
    if (Slot* s = slot.get(); s && s->block) {
        s->block->BlockCrush(false);
        return;
    }
    // Set before the routine starts, so that further calls during the destruction do nothing.
    destroying = true;
    StartRoutine(DestroyRoutine());
}

engine::Routine Chip::DestroyRoutine() {
    engine::Handle<Chip> self(this);
    if (Slot* s = slot.get()) {
        // A jamType set beforehand wins; otherwise the chip spreads what its own slot has. This
        // runs before the wait, while the slot link is still there.
        if (jamType.empty()) jamType = Jam::GetType(s);
        Jam::JamIt(s, jamType);
    }
    if (IChipLogic* l = logic.get()) co_await l->Destroying();
    // During the wait the chip may have gone, or Reset may have cleared destroying, which calls
    // the removal off.
    if (!self || !destroying) co_return;
    if (IsColored())
        if (SessionLink* session = SessionLink::main) --session->countOfEachTargetCount[id];
    gameObject().Destroy();
}

void Chip::HideChip(bool) {
    if (destroying) return;
    // Must come before ParentRemove: Physics destroys a chip without a slot unless this flag is
    // set. The slot is free at once, while the chip is still shrinking.
    destroying = true;
    ParentRemove();
    StartRoutine(HideRoutine());
}

engine::Routine Chip::HideRoutine() {
    co_await MinimizeRoutine();
    gameObject().Destroy();
}

void Chip::Minimize() {
    StartRoutine(MinimizeRoutine());
}

// Only shrinks; the object remains, and HideRoutine destroys it afterwards. A chip whose x scale
// is already 0 finishes without waiting.
engine::Routine Chip::MinimizeRoutine() {
    engine::GameObject& o = gameObject();
    while (o.localScale.x > 0) {
        o.localScale = Vec3::MoveTowards(o.localScale, Vec3::zero(), 6 * engine::Time::deltaTime());
        co_await NextFrame();
    }
}

// The bubble test uses the rounded points: 2.6 adds 3 without a bubble, 3.6 adds 4 with one.
void Chip::SetScore(float s) {
    const int points = engine::Mathf::RoundToInt(SessionLink::scoreC * s);
    if (SessionLink* session = SessionLink::main) session->score += points;
    if (points > 3) ScoreBubble::Bubbling(points, gameObject(), id);
}

// Leaves the slot, the speed and the busy and gravity holds as they are.
void Chip::Reset() {
    engine::GameObject& o = gameObject();
    o.localScale = Vec3::one();
    movementID = 0;
    impulse = Vec3::zero();
    destroying = false;
    o.localRotation = 0;
}

// --- clips

void Chip::Play(const std::string& name) {
    // Names the chip has no clip for are ignored, so callers can ask for "Hit" or "Awake" on every
    // kind.
    if (!clips.count(name)) return;
    if (engine::Animation* a = anim.get()) a->Play(name);
}

void Chip::Stop(const std::string& name) {
    if (!clips.count(name)) return;
    if (engine::Animation* a = anim.get()) a->Stop(name);
}

bool Chip::IsPlaying(const std::string& name) const {
    const engine::Animation* a = anim.get();
    return clips.count(name) && a && a->IsPlaying(name);
}

bool Chip::IsPlaying() const {
    const engine::Animation* a = anim.get();
    return a && a->isPlaying();
}

const std::string& Chip::playingClip() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    const engine::Animation* a = anim.get();
    return a ? a->playingClip() : none;
}

float Chip::clipTime() const {
    const engine::Animation* a = anim.get();
    return a ? a->time() : 0;
}

void Chip::Complete(const std::string& name) {
    if (!clips.count(name)) return;
    StartRoutine(CompleteRoutine(name));
}

// Lets the current cycle run out before stopping, so the chip does not freeze in mid-pose. With a
// length of 0.5, a time of 1.3 is 0.3 into its cycle and waits; 1.52 is 0.02 into the next and
// goes on. The name is taken by value because the routine outlives the caller's string.
engine::Routine Chip::CompleteRoutine(std::string name) {
    const float length = clips[name]->length;
    while (anim && length > 0 && std::fmod(anim->time(), length) > 0.1f) co_await NextFrame();
    // Back to the first pose, with one frame for it to take effect before the clip stops.
    if (anim) anim->SetTime(0);
    co_await NextFrame();
    Stop(name);
}

void Chip::OnHit() {
    AudioAssistant::Shot("ChipHit");
    if (!IsPlaying()) Play("Hit");
}

// The pulse lasts while the session's eventCount equals the given number, so callers pass the
// current count and the next event ends the hint.
void Chip::Flashing(int eventCount) {
    StartRoutine(FlashingRoutine(eventCount));
}

engine::Routine Chip::FlashingRoutine(int eventCount) {
    // A hint's pulse is gentle motion: a window may show it at a low frame rate. The
    // flag goes with the routine, however it ends.
    struct Ambient {
        // A handle, since the object may be gone before the routine's frame is released.
        engine::Handle<engine::GameObject> chip;
        ~Ambient() {
            if (chip) chip->ambientMotion = false;
        }
    } ambient{&gameObject()};
    gameObject().ambientMotion = true;
    Play("Flashing");
    while (SessionLink::main && SessionLink::main->eventCount == eventCount) co_await NextFrame();
    Complete("Flashing");
}

// --- teleport and explosions

void AnimationAssistant::Explode(Vec3 center, float radius, float force) {
    if (!engine::Runtime::HasCurrent() || radius <= 0) return;
    // Each chip is pushed on its own: the order of the chips does not matter.
    for (Chip* c : Chip::Active()) {
        const Vec3 p = c->gameObject().position();
        const float d = Vec3::Distance(p, center);
        if (d > radius) continue;
        // Falls from 1 at the centre to 0 at the rim, and is squared below. With radius 4, force 2
        // and a chip 1 away, k is 0.75 and the push 1 x 2 x 0.5625 = 1.125. As the offset is a
        // factor too, a chip exactly at the centre gets no push.
        const float k = (radius - d) / radius;
        c->impulse += (p - center) * force * (k * k);
        c->WakePhysics();
        Chip::WakeSlots();
    }
}

void AnimationAssistant::TeleportChip(Chip* chip, Slot* target) {
    if (!chip || !target) return;
    // The request is dropped without notice when the chip has no slot or is being destroyed, or
    // when the target is occupied or blocked.
    if (!chip->slot || chip->destroying || target->chip() || target->block) return;
    chip->StartRoutine(chip->TeleportRoutine(target));
}

engine::Routine Chip::TeleportRoutine(engine::Handle<Slot> target) {
    // The target is taken before the first wait, so no other chip can settle there meanwhile. The
    // hold that follows keeps Physics from sliding the chip across the board.
    target->SetChip(this);
    SetBusy(true);
    engine::GameObject& o = gameObject();
    while (o.localScale.x > 0) {
        o.localScale =
            Vec3::MoveTowards(o.localScale, Vec3(0, 0, 1), 20 * engine::Time::deltaTime());
        co_await NextFrame();
    }
    // The jump happens while the chip has no width and cannot be seen. It also means the chip is
    // at rest when the hold is released.
    o.localPosition = Vec3::zero();
    while (o.localScale.x < 1) {
        o.localScale = Vec3::MoveTowards(o.localScale, Vec3::one(), 20 * engine::Time::deltaTime());
        co_await NextFrame();
    }
    SetBusy(false);
}

void ChipAnimationEvent::PlayAnimation(const std::string& name) {
    if (engine::Animation* a = gameObject().GetComponent<engine::Animation>())
        a->CrossFade(name, 0.2f);
}

// Removes the object directly, without the jam and target count steps of DestroyRoutine.
void ChipAnimationEvent::DestroySelf() {
    gameObject().Destroy();
}

void ChipAnimationEvent::SoundShot(const std::string& name) {
    AudioAssistant::Shot(name);
}
