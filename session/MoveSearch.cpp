// The move search and the hints built on it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/Chip.h"
#include "board/FieldAssistant.h"
#include "board/IBlock.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "board/Utils.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "session/SessionAssistant.h"

using engine::NextFrame;
using engine::Seconds;

namespace {

// The better of a cell's line and square match; ties go to the line.
std::optional<Solution> BestAt(Slot* cell, int& p) {
    std::optional<Solution> best = MatchAnaliz(cell);
    p = best ? best->potential : 0;
    if (std::optional<Solution> square = MatchSquareAnaliz(cell); square && square->potential > p) {
        best = std::move(square);
        p = best->potential;
    }
    return best;
}

// Whether the chip now in `cell` has a neighbour it could join: without one no line
// and no square can form through the cell, and its analysis is skipped. Lines are
// read by coordinate, so walls do not matter here.
bool MayMatch(const Slot& cell) {
    const Chip* c = cell.chip();
    if (!c) return false;
    if (c->IsUniversalColor()) return true;
    for (Side side : Utils::straightSides) {
        const Slot* n = Slot::GetSlot(cell.coord + side);
        const Chip* o = n ? n->chip() : nullptr;
        if (o && (o->id == c->id || o->IsUniversalColor())) return true;
    }
    return false;
}

// The mix table asked once per pair of kinds met in one search.
class MixMemo {
  public:
    bool Contains(ChipKind a, ChipKind b) {
        Known& k = known_[static_cast<size_t>(a)][static_cast<size_t>(b)];
        if (k == Known::Unasked)
            k = SessionAssistant::Mix::ContainsThisMix(a, b) ? Known::Mix : Known::NoMix;
        return k == Known::Mix;
    }

  private:
    enum class Known : std::uint8_t { Unasked, Mix, NoMix };
    std::array<std::array<Known, kChipKindCount>, kChipKindCount> known_{};
};

}  // namespace

std::vector<SessionAssistant::Move> SessionAssistant::FindMoves(bool firstOnly) {
    std::vector<Move> moves;
    const FieldAssistant* field = FieldAssistant::main.get();
    if (!field || !field->gameObject().activeInHierarchy() || field->building() ||
        !LevelProfile::main)
        return moves;

    MixMemo mixes;
    for (Side side : {Side::Right, Side::Top}) {
        for (const auto& entry : Slot::all) {
            Slot* a = entry.second.get();
            if (!a) continue;
            Slot* b = a->Near(side);
            if (!b || a->block || b->block) continue;
            const Chip* chipA = a->chip();
            const Chip* chipB = b->chip();
            if (!chipA || !chipB || chipA->id == chipB->id) continue;

            Move m;
            m.from = a->coord;
            m.to = b->coord;
            AnalizSwap(m);
            int pA = 0, pB = 0;
            std::optional<Solution> bestA, bestB;
            if (MayMatch(*a)) bestA = BestAt(a, pA);
            if (MayMatch(*b)) bestB = BestAt(b, pB);
            m.potencial = pA + pB;
            // Equal matches at both cells keep the one at the cell the chip moves to.
            const bool keepA = !bestB || (bestA && pB < pA);
            m.solution = std::move(keepA ? bestA : bestB);
            AnalizSwap(m);

            if (mixes.Contains(chipA->chipType, chipB->chipType)) m.potencial += 100;
            if (m.potencial > 0) {
                moves.push_back(std::move(m));
                if (firstOnly) return moves;
            }
        }
    }
    return moves;
}

void SessionAssistant::ShowHint() {
    if (!isPlaying) return;
    std::vector<Move> moves = FindMoves();
    if (moves.empty()) return;
    const Move& move = moves[engine::Random::Range(0, static_cast<int>(moves.size()))];
    if (!move.solution) {
        for (int2 at : {move.from, move.to})
            if (const Slot* s = Slot::GetSlot(at))
                if (Chip* c = s->chip()) c->Flashing(eventCount);
        return;
    }
    for (Chip* c : move.solution->chips)
        if (c) c->Flashing(eventCount);
}

engine::Routine SessionAssistant::ShowingHintRoutine() {
    int hintOrder = 0;
    const float delay = 5;
    co_await Seconds(1);
    if (reachedTheTarget) co_return;
    for (;;) {
        if (!isPlaying) {
            co_await NextFrame();
            continue;
        }
        co_await Utils::WaitFor([this] { return CanIWait(); }, delay);
        // Once per value of the event counter: an untouched board is not hinted twice.
        if (hintOrder < eventCount) {
            hintOrder = eventCount;
            ShowHint();
        }
        if (reachedTheTarget) co_return;
    }
}
