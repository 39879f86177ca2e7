#pragma once
// The mix table: which two special chips merge when the player swaps them into each
// other, which of the two stays (the target, the pair's first kind) and which entry
// point runs on it. Authored in data/tables/mixes.json; the session keeps the rows.
#include <optional>
#include <string>
#include <vector>

#include "board/ChipKind.h"
#include "board/Int2.h"

// One row of the mix table: two special chips swapped together merge; the chip of
// kind pair.a (the target) receives the entry point `function`, pair.b is absorbed.
struct Mix {
    Pair<ChipKind> pair{ChipKind::None, ChipKind::None};
    std::string function;

    // Either order.
    bool Compare(ChipKind _a, ChipKind _b) const {
        return (pair.a == _a && pair.b == _b) || (pair.a == _b && pair.b == _a);
    }
    // The first row of the playing session's table for the two kinds in either order;
    // nullptr without a session.
    static const Mix* FindMix(ChipKind _a, ChipKind _b);
    static bool ContainsThisMix(ChipKind _a, ChipKind _b) { return FindMix(_a, _b) != nullptr; }
};

struct MixTable {
    // Reads and checks a mix table file. On failure returns nullopt and says in `error`
    // which file and row are wrong and how to fix them.
    static std::optional<std::vector<Mix>> Load(const std::string& path, std::string* error);
    // The same for text already read; `source` names it in errors.
    static std::optional<std::vector<Mix>> Parse(const std::string& text, const std::string& source,
                                                 std::string* error);

    // The first row for the unordered pair, or nullptr.
    static const Mix* Find(const std::vector<Mix>& rows, ChipKind x, ChipKind y);

    // The entry points a kind offers to the table ("SimpleMix" for SimpleBomb ...).
    static std::vector<std::string> EntryPointsOf(ChipKind kind);
};
