// Resolving the matches found on the board and leaving special chips behind.
#include <algorithm>
#include <array>
#include <cmath>

#include "board/Chip.h"
#include "board/FieldAssistant.h"
#include "board/IChipLogic.h"
#include "board/Jam.h"
#include "board/Slot.h"
#include "board/Utils.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "session/SessionAssistant.h"
#include "session/SessionHooks.h"

// Looks for matches once per batch of movements: it sleeps until lastMovementId passes
// matchesSeenAt, then resolves what it finds in one call. A play that ends during the wait is
// caught by MatchSolutions, which returns at once.
engine::Routine SessionAssistant::FindingSolutionsRoutine() {
    matchesSeenAt = 0;
    for (;;) {
        if (!isPlaying) {
            co_await engine::Until([this] { return isPlaying; });
            continue;
        }
        co_await Utils::WaitFor([this] { return matchesSeenAt < lastMovementId; }, 0.2f);
        // Noted before the search and the destruction, so that movements which follow from them
        // count as new and bring another look.
        matchesSeenAt = lastMovementId;
        std::vector<Solution> found = FindSolutions();
        if (!found.empty()) {
            ++matchCount;
            MatchSolutions(found);
        } else {
            // Nothing matched, so the next look waits until no chip is busy.
            co_await Utils::WaitFor([] { return Chip::busyList->empty(); }, 0.1f);
        }
    }
}

namespace {

// The jam a match spreads over its cells.
std::string JamOfMatch(const SessionAssistant::Solution& s, FieldTarget target) {
    auto touches = [&](const char* type) {
        for (const Chip* c : s.chips)
            if (const Slot* slot = c->slot.get())
                if (Jam::GetType(slot) == type) return true;
        return false;
    };
    if (target == FieldTarget::Jam) return touches("Jam A") ? "Jam A" : "";
    if (target == FieldTarget::Duel) {
        // On the player's turn Jam A wins when the match touches both kinds, and Jam B spreads if
        // it is the only one touched. On the rival's turn Jam A is ignored.
        if (SessionHooks::duelPlayerTurn) {
            if (touches("Jam A")) return "Jam A";
            if (touches("Jam B")) return "Jam B";
            return "";
        }
        return touches("Jam B") ? "Jam B" : "";
    }
    return "";
}

}  // namespace

// Works in two passes. The first lets matches claim their chips, highest potential first; the
// second scores and destroys the chips of each accepted match and may leave a special chip. If
// matches of potential 5 and 3 share a chip, the second is dropped whole.
void SessionAssistant::MatchSolutions(std::vector<Solution>& list) {
    if (!isPlaying) return;
    const LevelProfile* level = LevelProfile::main.get();
    if (!level) return;

    std::sort(list.begin(), list.end(),
              [](const Solution& a, const Solution& b) { return a.potential > b.potential; });

    // Claiming: every chip belongs to at most one accepted solution.
    const int width = level->width;
    const int height = level->height;
    // One flag per cell, 1 while its chip is unclaimed. The clamp to 0 keeps a negative size from
    // turning into a huge unsigned one.
    std::vector<char> free(
        static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)), 0);
    // Row by row: on a board 9 wide, cell (2, 3) is flag 3 * 9 + 2 = 29. Coordinates off the board
    // give nullptr.
    auto cell = [&](int2 c) -> char* {
        if (c.x < 0 || c.y < 0 || c.x >= width || c.y >= height) return nullptr;
        return &free[static_cast<size_t>(c.y) * static_cast<size_t>(width) +
                     static_cast<size_t>(c.x)];
    };
    for (const auto& entry : Slot::all)
        if (const Slot* s = entry.second.get())
            if (s->chip())
                if (char* f = cell(s->coord)) *f = 1;

    // These point into `list`, which must not be resized or reordered from here on.
    std::vector<Solution*> accepted;
    for (Solution& s : list) {
        bool ok = true;
        for (const Chip* c : s.chips) {
            const Slot* slot = c->slot.get();
            const char* f = slot ? cell(slot->coord) : nullptr;
            if (!f || !*f) {
                ok = false;
                break;
            }
        }
        if (!ok) continue;
        // Claimed only after the whole match has passed, so a rejected match blocks no cell for
        // those after it.
        for (const Chip* c : s.chips) *cell(c->slot->coord) = 0;
        accepted.push_back(&s);
    }

    for (Solution* sp : accepted) {
        Solution& s = *sp;
        ++eventCount;
        const std::string jam = JamOfMatch(s, level->target);

        for (const Chip* c : s.chips)
            if (!c->IsMatcheble()) return;

        // Each chip's share of 2^(count - 3): a count of 3 gives 1/3 a chip and 1 in all, 4 gives
        // 0.5 and 2, 5 gives 0.8 and 4.
        const float value = static_cast<float>(std::pow(2.0, s.count - 3) / s.count);
        for (Chip* c : s.chips) {
            if (!(c->id == s.id || c->IsUniversalColor())) continue;
            // Kept in a local because the jelly step below needs the cell after the chip has been
            // told to go.
            Slot* slot = c->slot.get();
            if (!slot) continue;
            c->SetScore(value);
            if (!slot->block)
                if (FieldAssistant* field = FieldAssistant::main.get())
                    field->BlockCrush(slot->coord, true, false);
            // Set before DestroyChip, so the chip already carries the jam when its destruction
            // begins.
            c->jamType = jam;
            c->DestroyChip();
            if (slot->jelly)
                if (FieldAssistant* field = FieldAssistant::main.get())
                    field->JellyCrush(slot->coord);
        }

        // The chip with the highest movement id comes first, so the special chip appears where a
        // chip moved last, for a swap one of the swapped cells. Ties keep the order of the match.
        std::stable_sort(s.chips.begin(), s.chips.end(), [](const Chip* a, const Chip* b) {
            return a->movementID > b->movementID;
        });

        for (int row = FitCombination(combinations, s); row >= 0;
             row = FitCombination(combinations, s, row + 1)) {
            // A special chip that took part in the match does not give its place to the new one;
            // only a simple chip still in a cell does.
            auto ordinary = std::find_if(s.chips.begin(), s.chips.end(), [](const Chip* c) {
                return c->chipType == ChipKind::SimpleChip && c->slot;
            });
            if (ordinary == s.chips.end()) continue;
            Slot* at = (*ordinary)->slot.get();
            if (FieldAssistant* field = FieldAssistant::main.get())
                field->GetNewBomb(at->coord, combinations[row].chip, at->gameObject().position(),
                                  s.id);
            break;
        }
    }
}

// Chips already being destroyed may be among them, so callers filter. The pointers are raw: search
// again after any wait instead of keeping them.
std::vector<Chip*> SessionAssistant::FindPowerups() const {
    std::vector<Chip*> out;
    for (IChipLogic* logic : runtime().FindObjectsOfType<IChipLogic>())
        if (logic->IsPowerup())
            if (Chip* c = logic->gameObject().GetComponent<Chip>()) out.push_back(c);
    return out;
}
