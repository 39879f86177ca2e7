// Match analysis: the lines and squares of one colour through a cell, read from the
// slot registry. Nothing here keeps state; the session, the move search and the
// shuffle ask it about the board as it stands.
#include "session/MatchAnalysis.h"

#include <algorithm>
#include <array>

#include "board/Chip.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "board/Utils.h"

namespace {

// The longest run along one side: a board is at most maxSize cells wide.
constexpr int kMaxRun = LevelProfile::maxSize;

// A universal chip joins any colour, but it too must be matchable at the moment.
bool CanJoin(const Chip* c, int color) {
    return c && (c->id == color || c->IsUniversalColor()) && c->IsMatcheble();
}

// The chips of one colour met walking from `from` along `side`.
struct Run {
    std::array<Chip*, kMaxRun> chips{};
    int count = 0;
};

// Starts one step beyond `from`, so the centre is not counted, and ends at the first missing cell
// or chip that cannot join. The loop's limit also keeps the writes inside the run's array.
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

// Call it once the chip list is complete, since count and potential are taken from it. For a
// universal anchor, `id` is the colour being tried at that moment.
void Finish(Solution& s, const Slot& slot, const Chip& anchor) {
    s.count = static_cast<int>(s.chips.size());
    s.x = slot.coord.x;
    s.y = slot.coord.y;
    s.id = anchor.id;
    s.potential = SumPotential(s.chips);
}

// Tries every colour on a universal chip and keeps the best match it makes.
template <class Analyse>
std::optional<Solution> BestOverColours(Chip& chip, Analyse analyse) {
    // The colour is written into the real chip, and the nested analysis relies on it no longer
    // reading as universal; otherwise it would call itself without end.
    std::optional<Solution> best;
    for (int c = 0; c < 6; ++c) {
        chip.id = c;
        analyse(best);
    }
    // Must be reached on every path, or the chip would stay an ordinary one of the last colour
    // tried.
    chip.id = Chip::universalColorId;
    return best;
}

// On equal potential the earlier candidate stays, so a lower colour number wins, and a line wins
// over a square of the same colour.
void KeepBetter(std::optional<Solution>& best, std::optional<Solution> candidate) {
    if (candidate && (!best || candidate->potential > best->potential)) best = std::move(candidate);
}

}  // namespace

std::optional<Solution> MatchAnaliz(Slot* slot) {
    Chip* chip = slot ? slot->chip() : nullptr;
    if (!chip || !chip->IsMatcheble()) return std::nullopt;

    if (chip->IsUniversalColor()) {
        // Squares are tried here too, so for a universal chip the result may be a square rather
        // than a line.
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

    // The centre is left out of the counts, so two others make a line of three: two on the right,
    // or one on each side.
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
    // Only a direction long enough to match adds its chips: with two on the right and one above,
    // the solution holds three chips and leaves the upper one out.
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

std::optional<Solution> MatchSquareAnaliz(Slot* slot) {
    Chip* chip = slot ? slot->chip() : nullptr;
    if (!chip || !chip->IsMatcheble()) return std::nullopt;

    if (chip->IsUniversalColor()) {
        return BestOverColours(*chip, [&](std::optional<Solution>& best) {
            KeepBetter(best, MatchSquareAnaliz(slot));
        });
    }

    // The four squares around a cell name twelve neighbours, but adjoining squares share one, so
    // eight places are enough.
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
        // A shared neighbour is kept once: two adjoining full squares give five chips here, six
        // with the centre.
        for (Chip* c : corner)
            if (std::find(found.begin(), found.begin() + foundCount, c) ==
                found.begin() + foundCount)
                found[foundCount++] = c;
    }
    // One full square already brings three, so this refuses just the case where none was complete.
    if (foundCount <= 2) return std::nullopt;

    Solution s;
    s.q = true;
    s.chips.reserve(1 + foundCount);
    s.chips.push_back(chip);
    s.chips.insert(s.chips.end(), found.begin(), found.begin() + foundCount);
    Finish(s, *slot, *chip);
    return s;
}

// Each cell is analysed on its own, so a plain row of three gives three solutions with the same
// chips, one centred on each. A cell can also add both a line and a square.
std::vector<Solution> FindSolutions() {
    std::vector<Solution> result;
    for (const auto& entry : Slot::all) {
        Slot* slot = entry.second.get();
        if (!slot) continue;
        if (auto s = MatchAnaliz(slot)) result.push_back(std::move(*s));
        if (auto s = MatchSquareAnaliz(slot)) result.push_back(std::move(*s));
    }
    return result;
}

// The first fitting row wins, so the order of `rows` is their priority. To look for a further fit,
// pass the last index plus one; -1 means no row fits.
int FitCombination(const std::vector<Combinations>& rows, const Solution& s, int start) {
    for (int i = std::max(start, 0); i < static_cast<int>(rows.size()); ++i) {
        const Combinations& row = rows[i];
        // A square row looks at `q` alone and ignores its minCount.
        if (row.square) {
            if (s.q) return i;
            continue;
        }
        // A flag the row leaves unset demands nothing. A row asking for both directions passes
        // over a straight five, where only `h` or `v` is set, and leaves it to a later row.
        if ((!row.horizontal || s.h) && (!row.vertical || s.v) && s.count >= row.minCount) return i;
    }
    return -1;
}
