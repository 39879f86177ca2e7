// Finding matches on the board, resolving them and leaving special chips behind.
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

namespace {

// The longest run along one side: a board is at most maxSize cells wide.
constexpr int kMaxRun = LevelProfile::maxSize;

bool CanJoin(const Chip* c, int color) {
    return c && (c->id == color || c->IsUniversalColor()) && c->IsMatcheble();
}

// The chips of one colour met walking from `from` along `side`.
struct Run {
    std::array<Chip*, kMaxRun> chips{};
    int count = 0;
};

void Walk(int2 from, Side side, int color, Run& run) {
    const int2 step = Utils::SideOffset(side);
    int2 at = from;
    for (int k = 1; k <= kMaxRun; ++k) {
        at = at + step;
        const Slot* s = Slot::GetSlot(at);
        if (!s) return;
        Chip* c = s->chip();
        if (!CanJoin(c, color)) return;
        run.chips[run.count++] = c;
    }
}

int SumPotential(const std::vector<Chip*>& chips) {
    int p = 0;
    for (Chip* c : chips) p += c->GetPotencial();
    return p;
}

void Finish(SessionAssistant::Solution& s, const Slot& slot, const Chip& anchor) {
    s.count = static_cast<int>(s.chips.size());
    s.x = slot.coord.x;
    s.y = slot.coord.y;
    s.id = anchor.id;
    s.potential = SumPotential(s.chips);
}

// Tries every colour on a universal chip and keeps the best match it makes.
template <class Analyse>
std::optional<SessionAssistant::Solution> BestOverColours(Chip& chip, Analyse analyse) {
    std::optional<SessionAssistant::Solution> best;
    for (int c = 0; c < 6; ++c) {
        chip.id = c;
        analyse(best);
    }
    chip.id = Chip::universalColorId;
    return best;
}

void KeepBetter(std::optional<SessionAssistant::Solution>& best,
                std::optional<SessionAssistant::Solution> candidate) {
    if (candidate && (!best || candidate->potential > best->potential)) best = std::move(candidate);
}

}  // namespace

std::optional<SessionAssistant::Solution> SessionAssistant::MatchAnaliz(Slot* slot) {
    Chip* chip = slot ? slot->chip() : nullptr;
    if (!chip || !chip->IsMatcheble()) return std::nullopt;

    if (chip->IsUniversalColor()) {
        return BestOverColours(*chip, [&](std::optional<Solution>& best) {
            KeepBetter(best, MatchAnaliz(slot));
            KeepBetter(best, MatchSquareAnaliz(slot));
        });
    }

    Run top, bottom, right, left;
    Walk(slot->coord, Side::Top, chip->id, top);
    Walk(slot->coord, Side::Bottom, chip->id, bottom);
    Walk(slot->coord, Side::Right, chip->id, right);
    Walk(slot->coord, Side::Left, chip->id, left);

    const bool horizontal = right.count + left.count >= 2;
    const bool vertical = top.count + bottom.count >= 2;
    if (!horizontal && !vertical) return std::nullopt;

    Solution s;
    s.h = horizontal;
    s.v = vertical;
    s.chips.reserve(1 + right.count + left.count + top.count + bottom.count);
    s.chips.push_back(chip);
    auto append = [&](const Run& r) {
        s.chips.insert(s.chips.end(), r.chips.begin(), r.chips.begin() + r.count);
    };
    if (horizontal) {
        append(right);
        append(left);
    }
    if (vertical) {
        append(top);
        append(bottom);
    }
    Finish(s, *slot, *chip);
    return s;
}

std::optional<SessionAssistant::Solution> SessionAssistant::MatchSquareAnaliz(Slot* slot) {
    Chip* chip = slot ? slot->chip() : nullptr;
    if (!chip || !chip->IsMatcheble()) return std::nullopt;

    if (chip->IsUniversalColor()) {
        return BestOverColours(*chip, [&](std::optional<Solution>& best) {
            KeepBetter(best, MatchSquareAnaliz(slot));
        });
    }

    std::array<Chip*, 8> found{};
    int foundCount = 0;
    for (Side s : Utils::straightSides) {
        std::array<Chip*, 3> corner{};
        bool all = true;
        for (int step = 0; step < 3; ++step) {
            const Slot* n = Slot::GetSlot(slot->coord + Utils::RotateSide(s, step));
            Chip* c = n ? n->chip() : nullptr;
            if (!n || !CanJoin(c, chip->id)) {
                all = false;
                break;
            }
            corner[step] = c;
        }
        if (!all) continue;
        for (Chip* c : corner)
            if (std::find(found.begin(), found.begin() + foundCount, c) ==
                found.begin() + foundCount)
                found[foundCount++] = c;
    }
    if (foundCount <= 2) return std::nullopt;

    Solution s;
    s.q = true;
    s.chips.reserve(1 + foundCount);
    s.chips.push_back(chip);
    s.chips.insert(s.chips.end(), found.begin(), found.begin() + foundCount);
    Finish(s, *slot, *chip);
    return s;
}

std::vector<SessionAssistant::Solution> SessionAssistant::FindSolutions() {
    std::vector<Solution> result;
    for (const auto& entry : Slot::all) {
        Slot* slot = entry.second.get();
        if (!slot) continue;
        if (auto s = MatchAnaliz(slot)) result.push_back(std::move(*s));
        if (auto s = MatchSquareAnaliz(slot)) result.push_back(std::move(*s));
    }
    return result;
}

engine::Routine SessionAssistant::FindingSolutionsRoutine() {
    int seen = 0;
    for (;;) {
        if (!isPlaying) {
            co_await engine::NextFrame();
            continue;
        }
        co_await Utils::WaitFor([this, &seen] { return seen < lastMovementId; }, 0.2f);
        seen = lastMovementId;
        std::vector<Solution> found = FindSolutions();
        if (!found.empty()) {
            ++matchCount;
            MatchSolutions(found);
        } else {
            co_await Utils::WaitFor([] { return Chip::busyList->empty(); }, 0.1f);
        }
    }
}

int SessionAssistant::FitCombination(const std::vector<Combinations>& rows, const Solution& s,
                                     int start) {
    for (int i = std::max(start, 0); i < static_cast<int>(rows.size()); ++i) {
        const Combinations& row = rows[i];
        if (row.square) {
            if (s.q) return i;
            continue;
        }
        if ((!row.horizontal || s.h) && (!row.vertical || s.v) && s.count >= row.minCount) return i;
    }
    return -1;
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

void SessionAssistant::MatchSolutions(std::vector<Solution>& list) {
    if (!isPlaying) return;
    const LevelProfile* level = LevelProfile::main.get();
    if (!level) return;

    std::sort(list.begin(), list.end(),
              [](const Solution& a, const Solution& b) { return a.potential > b.potential; });

    // Claiming: every chip belongs to at most one accepted solution.
    const int width = level->width;
    const int height = level->height;
    std::vector<char> free(
        static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)), 0);
    auto cell = [&](int2 c) -> char* {
        if (c.x < 0 || c.y < 0 || c.x >= width || c.y >= height) return nullptr;
        return &free[static_cast<size_t>(c.y) * static_cast<size_t>(width) +
                     static_cast<size_t>(c.x)];
    };
    for (const auto& entry : Slot::all)
        if (const Slot* s = entry.second.get())
            if (s->chip())
                if (char* f = cell(s->coord)) *f = 1;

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
        for (const Chip* c : s.chips) *cell(c->slot->coord) = 0;
        accepted.push_back(&s);
    }

    for (Solution* sp : accepted) {
        Solution& s = *sp;
        ++eventCount;
        const std::string jam = JamOfMatch(s, level->target);

        for (const Chip* c : s.chips)
            if (!c->IsMatcheble()) return;

        const float value = static_cast<float>(std::pow(2.0, s.count - 3) / s.count);
        for (Chip* c : s.chips) {
            if (!(c->id == s.id || c->IsUniversalColor())) continue;
            Slot* slot = c->slot.get();
            if (!slot) continue;
            c->SetScore(value);
            if (!slot->block)
                if (FieldAssistant* field = FieldAssistant::main.get())
                    field->BlockCrush(slot->coord, true, false);
            c->jamType = jam;
            c->DestroyChip();
            if (slot->jelly)
                if (FieldAssistant* field = FieldAssistant::main.get())
                    field->JellyCrush(slot->coord);
        }

        std::stable_sort(s.chips.begin(), s.chips.end(), [](const Chip* a, const Chip* b) {
            return a->movementID > b->movementID;
        });

        for (int row = FitCombination(combinations, s); row >= 0;
             row = FitCombination(combinations, s, row + 1)) {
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

std::vector<Chip*> SessionAssistant::FindPowerups() const {
    std::vector<Chip*> out;
    for (IChipLogic* logic : runtime().FindObjectsOfType<IChipLogic>())
        if (logic->IsPowerup())
            if (Chip* c = logic->gameObject().GetComponent<Chip>()) out.push_back(c);
    return out;
}
