#pragma once
// The mix table: which two special chips merge when the player swaps them into each
// other, which of the two stays (the target, the pair's first kind) and which entry
// point runs on it. Authored in data/tables/mixes.json; the session keeps the rows.
#include <optional>
#include <string>
#include <vector>

struct MixRow {
    std::string a;         // the target kind: its chip receives the call
    std::string b;         // the absorbed kind
    std::string function;  // entry point called on the target's object

    // Whether this row is the unordered pair (x, y).
    bool Compare(const std::string& x, const std::string& y) const {
        return (a == x && b == y) || (a == y && b == x);
    }
};

struct MixTable {
    // Reads and checks a mix table file. On failure returns nullopt and says in `error`
    // which file and row are wrong and how to fix them.
    static std::optional<std::vector<MixRow>> Load(const std::string& path, std::string* error);
    // The same for text already read; `source` names it in errors.
    static std::optional<std::vector<MixRow>> Parse(const std::string& text,
                                                    const std::string& source, std::string* error);

    // The first row for the unordered pair, or nullptr.
    static const MixRow* Find(const std::vector<MixRow>& rows, const std::string& x,
                              const std::string& y);

    // The entry points a kind offers to the table ("SimpleMix" for "SimpleBomb" ...).
    static std::vector<std::string> EntryPointsOf(const std::string& kind);
    // Every chip kind name the game knows.
    static const std::vector<std::string>& KindNames();
};
