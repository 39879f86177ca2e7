// The player's swaps: the animated exchange that stands on a match and plays back
// otherwise, the merge of two special chips, and the instant exchanges of the move
// search and the shuffles.
#include <cmath>

#include "board/Chip.h"
#include "board/IBlock.h"
#include "board/Slot.h"
#include "board/Utils.h"
#include "engine/EasingFunctions.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "services/AudioAssistant.h"
#include "services/ProjectParameters.h"
#include "session/SessionAssistant.h"

using engine::Handle;
using engine::NextFrame;
using engine::Seconds;
using engine::Vec3;

// The chips go in as handles because the routine runs over many frames, and either chip may be
// gone before it ends.
void SessionAssistant::SwapByPlayer(Chip* a, Chip* b, bool onlyForMatching, bool byAI) {
    StartRoutine(SwapByPlayerRoutine(Handle<Chip>(a), Handle<Chip>(b), onlyForMatching, byAI));
}

// The cells are turned into chips at the moment of the call; if either cell is missing or empty,
// nothing starts.
void SessionAssistant::SwapByPlayer(const Move& move, bool onlyForMatching, bool byAI) {
    const Slot* from = Slot::GetSlot(move.from);
    const Slot* to = Slot::GetSlot(move.to);
    Chip* a = from ? from->chip() : nullptr;
    Chip* b = to ? to->chip() : nullptr;
    if (a && b) SwapByPlayer(a, b, onlyForMatching, byAI);
}

namespace {

bool UnderBlock(const Chip& c) {
    const Slot* s = c.slot.get();
    return s && s->block;
}

// The player drags a chip onto a neighbour; cells further apart, or across a wall, are
// no swap a player can make.
bool SideBySide(const Slot& a, const Slot& b) {
    for (Side side : Utils::straightSides)
        if (a.Near(side) == &b) return true;
    return false;
}

}  // namespace

bool SessionAssistant::TakesSwaps(bool byAI) const {
    // The opponent may swap while the player's input is closed, but not outside a play.
    if (!isPlaying || (!iteraction && !byAI)) return false;
    if (swaping || !Chip::busyList->empty()) return false;
    if (const LevelProfile* level = LevelProfile::main.get()) {
        if (level->limitation == Limitation::Time && timeLeft <= 0) return false;
        if (level->limitation == Limitation::Moves && movesCount < 1) return false;
    }
    return true;
}

// Runs one swap from refusal to finish. The outcomes are a merge, an exchange that stands, and one
// that plays back. Each way out after the set-up must clear `swaping` and free the surviving
// chips, or TakesSwaps would refuse further swaps.
engine::Routine SessionAssistant::SwapByPlayerRoutine(Handle<Chip> a, Handle<Chip> b,
                                                      bool onlyForMatching, bool byAI) {
    // 1. Refusals: nothing changes and nothing is heard.
    if (!TakesSwaps(byAI)) co_return;
    if (!a || !b || a == b) co_return;
    if (a->destroying || b->destroying) co_return;
    // Both cells must be known to exist before the neighbour test below dereferences them.
    if (!a->slot || !b->slot || UnderBlock(*a) || UnderBlock(*b)) co_return;
    if (!SideBySide(*a->slot, *b->slot)) co_return;

    // 2. Set-up.
    const Mix* mix = Mix::FindMix(a->chipType, b->chipType);
    const bool mixing = mix != nullptr;
    // The moves to charge at the end: 1 once the cells are exchanged, back to 0 if the swap is
    // undone.
    int move = 0;
    // Set before the first wait, so a second request made during the animation is refused.
    swaping = true;
    Handle<Slot> slotA = a->slot;
    Handle<Slot> slotB = b->slot;
    const Vec3 posA = slotA->gameObject().position();
    const Vec3 posB = slotB->gameObject().position();
    const float duration = ProjectParameters::Values().swap_duration;
    float progress = 0;
    // The arc bends across the direction of travel: sideways for two cells in one column, up and
    // down for two in one row.
    const Vec3 n = slotA->x() == slotB->x() ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    a->SetBusy(true);
    b->SetBusy(true);

    // For the early ways out. A chip that is gone cannot be touched, and one being destroyed keeps
    // its busy mark.
    auto release = [&] {
        if (a && !a->destroying) a->SetBusy(false);
        if (b && !b->destroying) b->SetBusy(false);
        swaping = false;
    };
    // Close to 0 at both ends and 0.2 at the middle, so the chips leave and reach their cells
    // without a jump.
    auto arc = [](float t) { return std::sin(3.14f * t) * 0.2f; };

    // 3. Forward: the chips pass each other on opposite arcs (with a mix only a moves).
    while (progress < duration) {
        // Checked again each frame, since a chip can vanish while the routine waits for the next
        // one.
        if (!a || !b) {
            release();
            co_return;
        }
        const float t = EasingFunctions::easeInOutQuad(0, 1, progress / duration);
        a->gameObject().SetPosition(Vec3::Lerp(posA, posB, t) + n * arc(t));
        if (!mixing) b->gameObject().SetPosition(Vec3::Lerp(posB, posA, t) - n * arc(t));
        progress += engine::Time::deltaTime();
        co_await NextFrame();
    }
    if (!a || !b) {
        release();
        co_return;
    }

    // 4. Arrival.
    a->gameObject().SetPosition(posB);
    // The loop's last frame stops short of the full way, so the chips are put exactly on their
    // cells.
    if (!mixing) b->gameObject().SetPosition(posA);
    // b is numbered after a. MatchSolutions orders the chips of a match by these ids when it picks
    // the cell for a special chip.
    a->movementID = GetMovementID();
    b->movementID = GetMovementID();

    // 5. Two special chips merge.
    if (mixing) {
        // A merge ends the routine here, with no exchange of cells and no test for matches, so the
        // busy marks are cleared now, before MixChips hides one of the two.
        swaping = false;
        a->SetBusy(false);
        b->SetBusy(false);
        MixChips(a.get(), b.get());
        co_await Seconds(0.3f);
        --movesCount;
        ++swapEvent;
        co_return;
    }

    // 6. The exchange in the model.
    if (!slotA || !slotB || !a || !b) {
        release();
        co_return;
    }
    // The cells must hold the exchanged chips before the analysis below, which looks at the board
    // from each cell.
    slotB->SetChip(a.get());
    slotA->SetChip(b.get());
    move = 1;

    // 7. Does a line or a square form through either cell?
    int count = 0;
    // The match may form at either end. The sum only tells whether there is any: a line of 3 and a
    // square of 4 give 7, which counts the same as 3.
    for (Slot* s : {slotA.get(), slotB.get()}) {
        if (auto line = MatchAnaliz(s)) count += line->count;
        if (auto square = MatchSquareAnaliz(s)) count += square->count;
    }

    // With `onlyForMatching` the exchange stands even when nothing matches.
    if (count > 0 || onlyForMatching) {
        // 8. It stands.
        AudioAssistant::Shot("SwapSuccess");
        ++swapEvent;
    } else {
        // 9. It plays back, each chip along the other's arc.
        AudioAssistant::Shot("SwapFailed");
        // Runs the same clock backwards, from the end of the forward way down to 0.
        while (progress > 0) {
            if (!a || !b) {
                release();
                co_return;
            }
            const float t = EasingFunctions::easeInOutQuad(0, 1, progress / duration);
            a->gameObject().SetPosition(Vec3::Lerp(posA, posB, t) - n * arc(t));
            b->gameObject().SetPosition(Vec3::Lerp(posB, posA, t) + n * arc(t));
            progress -= engine::Time::deltaTime();
            co_await NextFrame();
        }
        if (!a || !b || !slotA || !slotB) {
            release();
            co_return;
        }
        a->gameObject().SetPosition(posA);
        b->gameObject().SetPosition(posB);
        // The return is a movement too, so both chips get new ids before the cells take them back.
        a->movementID = GetMovementID();
        b->movementID = GetMovementID();
        slotA->SetChip(a.get());
        slotB->SetChip(b.get());
        move = 0;
    }

    // 10. Finish.
    firstChipGeneration = false;
    // A swap that played back costs 0, and the opponent's exchange does not use up the player's
    // moves.
    if (!byAI) movesCount -= move;
    ++eventCount;
    a->SetBusy(false);
    b->SetBusy(false);
    swaping = false;
}

// The merged chip stays in b's cell, where the player dragged a. The target, whose kind comes
// first in the mix row, survives and carries out the effect; the other is hidden and handed to it.
// With two chips of the same kind b is tested first, so b survives.
void SessionAssistant::MixChips(Chip* a, Chip* b) {
    if (!a || !b) return;
    const Mix* mix = Mix::FindMix(a->chipType, b->chipType);
    if (!mix) return;
    Chip* target = nullptr;
    if (b->chipType == mix->pair.a)
        target = b;
    else if (a->chipType == mix->pair.a)
        target = a;
    if (!target) {
        engine::Log::Error("Session", "Mix", "It can't be mixed, because there is no target chip");
        return;
    }
    Chip* other = target == a ? b : a;
    // When a is the target it has to move into b's cell; when b is, it is already there.
    if (Slot* s = b->slot.get()) s->SetChip(target);
    other->HideChip();
    // The target's own jam wins; the other chip's is taken over only when it has none.
    if (target->jamType.empty()) target->jamType = other->jamType;
    target->gameObject().SendMessage(mix->function, std::any(other));
}

// No neighbour test here, as a shuffle may exchange chips from distant cells. Chips under a block
// stay where they are.
void SessionAssistant::Swap(Chip* a, Chip* b) {
    if (!a || !b || a == b) return;
    if (!a->slot || !b->slot || UnderBlock(*a) || UnderBlock(*b)) return;
    a->movementID = GetMovementID();
    b->movementID = GetMovementID();
    // Both cells are read before either SetChip, which changes where a chip belongs.
    Slot* slotA = a->slot.get();
    Slot* slotB = b->slot.get();
    slotB->SetChip(a);
    slotA->SetChip(b);
}

// Gives out no movement ids and raises no event, so a trial does not wake the match routine. With
// an empty cell at either end nothing is exchanged, and the undoing call does nothing either.
void SessionAssistant::AnalizSwap(const Move& move) {
    Slot* from = Slot::GetSlot(move.from);
    Slot* to = Slot::GetSlot(move.to);
    Chip* a = from ? from->chip() : nullptr;
    Chip* b = to ? to->chip() : nullptr;
    if (!a || !b) return;
    // The move search undoes every trial at once: the scene need not follow.
    Slot::TrialExchange(*from, *to);
}
