/*
 * Reads the level files, registers them and starts the chosen one. LoadAll sends each numbered
 * file through Read and Parse and makes a Level object for it, whose Awake enters the profile in
 * Level::all. Those profiles lack cells and walls; Full fetches them from the file when a level is
 * chosen. Inside the parser a fault is thrown as BadField from the depth where it is found, and
 * Parse turns it into text. ReadProfile fills the fields first and Validate judges the finished
 * board last, because many rules need several fields at once.
 */
#include "board/Level.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "board/FieldAssistant.h"
#include "board/Utils.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/Untrusted.h"
#include "profile/ProfileAssistant.h"
#include "services/Pages.h"

using nlohmann::json;

// By level number. A profile whose cellsFile is set still lacks its cells, and a null entry is a
// level whose file failed when it was opened.
engine::PerGame<std::map<int, std::shared_ptr<LevelProfile>>> Level::all;
// Numbers that have a file which could not be read, as opposed to numbers without any file.
engine::PerGame<std::set<int>> Level::unread;

namespace {
// The chip kinds the level files were checked against, to read their cells alike.
engine::PerGame<std::vector<std::string>> cellKinds;
}  // namespace

// Returns the level with its cells, reading them on the first call. The profile from Read names no
// cellsFile here, so once it has replaced the entry later calls return it directly.
std::shared_ptr<LevelProfile> Level::Full(int n) {
    const auto it = all->find(n);
    if (it == all->end() || !it->second) return nullptr;
    if (it->second->cellsFile.empty()) return it->second;
    std::string error;
    std::shared_ptr<LevelProfile> whole =
        LevelFiles::Read(it->second->cellsFile, *cellKinds, &error);
    if (!whole) {
        engine::Log::Error("Board", "Levels", error);
        unread->insert(n);
        // The null entry makes later calls give up without reading the file again, and Numbers
        // leaves the level out.
        it->second = nullptr;
        return nullptr;
    }
    // The number comes from the place in the level list, not from the file's contents, so it has
    // to be carried over.
    whole->level = it->second->level;
    it->second = whole;
    return whole;
}

// Joins consecutive numbers into runs: 1, 2, 3, 5, 7, 8 becomes "1 to 3, 5 and 7 to 8".
std::string Level::Numbers() {
    std::vector<int> numbers;
    for (const auto& [n, profile] : *all)
        if (profile) numbers.push_back(n);
    std::vector<std::string> runs;
    for (size_t i = 0; i < numbers.size();) {
        size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
        runs.push_back(i == j ? std::to_string(numbers[i])
                              : std::to_string(numbers[i]) + " to " + std::to_string(numbers[j]));
        i = j + 1;
    }
    if (runs.empty()) return "no level";
    std::string out = runs.front();
    for (size_t i = 1; i < runs.size(); ++i)
        out += (i + 1 == runs.size() ? " and " : ", ") + runs[i];
    return out;
}

// The number is the place among the siblings plus one, so it is right only if LoadAll has made an
// object for each lower number as well. A number already registered keeps its first profile. The
// object itself is needed no longer than this.
void Level::Awake() {
    if (profile) {
        profile->level = gameObject().GetSiblingIndex() + 1;
        if (!all->count(profile->level)) all[profile->level] = profile;
    }
    gameObject().Destroy();
}

namespace {

// Without a profile there are no lives, and the callers then show the page for having none.
int Lives() {
    const ProfileAssistant* p = ProfileAssistant::main.get();
    return p && p->local_profile ? p->local_profile->GetItem("life") : 0;
}

void Choose(int key, const char* popup) {
    if (Pages::InTransition()) return;
    if (!Level::all->count(key)) return;
    // The level is chosen before the lives are looked at, so it is already set when the page about
    // missing lives opens.
    LevelProfile::main = Level::Full(key);
    Pages::Show(Lives() <= 0 ? "NotEnoughLifes" : popup);
}

}  // namespace

void Level::LoadLevel(int key) {
    Choose(key, "LevelSelectedPopup");
}
void Level::LoadLevelCallage(int key) {
    Choose(key, "LevelSelectedChallage");
}

// Starts the level directly, with no popup in between; the lives are still checked.
void Level::RunLevel(int l) {
    if (!all->count(l)) return;
    LevelProfile::main = Full(l);
    if (Lives() <= 0)
        Pages::Show("NotEnoughLifes");
    else if (FieldAssistant* fa = FieldAssistant::main.get())
        fa->StartLevel();
}

// --- level files

namespace {

// Thrown inside the reader only; Parse turns it into the error text.
struct BadField {
    // Path of the value inside the file, such as "slots[3] at (1, 2).chip". Parse puts it in front
    // of `what` with a space, so `what` has to read on from it.
    std::string field;
    std::string what;
};

[[noreturn]] void Bad(const std::string& field, const std::string& what) {
    throw BadField{field, what};
}

// A number written with a decimal point, such as 3.0, is not an integer to the JSON library and is
// refused too.
int Int(const json& v, const std::string& field) {
    if (!v.is_number_integer()) Bad(field, "must be a whole number");
    // A huge number would wrap round to a small or negative one.
    const bool fits = v.is_number_unsigned()
                          ? v.get<unsigned long long>() <= INT_MAX
                          : v.get<long long>() >= INT_MIN && v.get<long long>() <= INT_MAX;
    if (!fits) Bad(field, "is too large a number");
    return v.get<int>();
}

// Both bounds are allowed values.
int Int(const json& v, const std::string& field, int lo, int hi) {
    const int i = Int(v, field);
    if (i < lo || i > hi)
        Bad(field,
            std::to_string(i) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
    return i;
}

// A share or a strength from 0 to 1.
float Fraction(const json& v, const std::string& field) {
    if (!v.is_number()) Bad(field, "must be a number");
    // Checked as a double: a value beyond a float's range cannot even be converted.
    const double d = v.get<double>();
    // Written as a negation so that a value that compares with nothing would be refused as well.
    if (!(d >= 0 && d <= 1)) Bad(field, "must be within 0..1");
    return static_cast<float>(d);
}

bool Bool(const json& v, const std::string& field) {
    if (!v.is_boolean()) Bad(field, "must be true or false");
    return v.get<bool>();
}

std::string Text(const json& v, const std::string& field) {
    if (!v.is_string()) Bad(field, "must be text");
    // Every name a level uses is short; a long one would be copied into every cell.
    if (v.get_ref<const std::string&>().size() > LevelFiles::kMaxNameLength)
        Bad(field, "is longer than " + std::to_string(LevelFiles::kMaxNameLength) +
                       " characters; no name of the game is that long");
    return v.get<std::string>();
}

// Checks the shape only. Whether the cell lies on the board is left to Validate, because the size
// may not have been read yet.
int2 Coordinate(const json& v, const std::string& field) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() || !v[1].is_number_integer())
        Bad(field, "must be a coordinate [x, y]");
    return {Int(v[0], field + "[0]"), Int(v[1], field + "[1]")};
}

// A name from the file as a message quotes it.
std::string Quoted(const std::string& name) {
    return "\"" + engine::Excerpt(name) + "\"";
}

std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Accepts a name or its index. The position in `names` is cast straight to the enum, so each list
// must keep the order of its enum; a name moved in the list would silently change what existing
// levels mean.
template <class E>
E Enum(const json& v, const std::string& field, const std::vector<std::string>& names) {
    if (v.is_number_integer()) {
        const int i = Int(v, field);
        if (i < 0 || i >= static_cast<int>(names.size()))
            Bad(field, "has no value " + std::to_string(i) + " (use 0.." +
                           std::to_string(names.size() - 1) + " or a name: " + Join(names) + ")");
        return static_cast<E>(i);
    }
    if (!v.is_string()) Bad(field, "must be a name or a number");
    const std::string s = v.get<std::string>();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == s) return static_cast<E>(i);
    Bad(field, Quoted(s) + " is not one of " + Join(names));
}

// Used only for the hints about unknown fields. A field is accepted by its branch in ReadProfile,
// or by ReadGrid, so a new one has to be added in both places or the hints will not know it.
const std::vector<std::string>& LevelFieldNames() {
    static const std::vector<std::string> names = {"levelID",
                                                   "width",
                                                   "height",
                                                   "colorCount",
                                                   "targetColorCount",
                                                   "targetSugarDropsCount",
                                                   "firstStarScore",
                                                   "secondStarScore",
                                                   "thirdStarScore",
                                                   "stonePortion",
                                                   "target",
                                                   "limitation",
                                                   "limit",
                                                   "ai_difficult",
                                                   "countOfEachTargetCount",
                                                   "slots",
                                                   "wall_vertical",
                                                   "wall_horizontal",
                                                   "rows",
                                                   "legend",
                                                   "layers",
                                                   "comment"};
    return names;
}
// The counterpart for cells: ReadCell decides what is accepted, this list only feeds the hints.
const std::vector<std::string>& CellFieldNames() {
    static const std::vector<std::string> names = {
        "position",    "gravity", "generator",  "teleport",    "chip", "color_id",
        "jelly_level", "jam",     "block_type", "block_level", "tags"};
    return names;
}

// Counts the insertions, deletions and replacements that turn one word into the other, ignoring
// case and keeping a single row of the table. "Width" is 0 away from "width", and "widht" is 2
// away, because two swapped letters count as two replacements.
size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // Holds the value up and to the left of the current cell, which the single row has already
        // overwritten.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t up = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

// The known name closest to a misspelt one, or "" when none is close.
std::string Closest(const std::string& name, const std::vector<std::string>& known) {
    // The search costs the product of the lengths; no field name is longer than this.
    constexpr size_t kLongestTypo = 32;
    std::string best;
    if (name.size() > kLongestTypo) return best;
    // Only a smaller distance replaces the best, so 3 itself does not qualify and the first name
    // in the list wins a tie.
    size_t bestDistance = 3;  // a typo of up to two letters
    for (const std::string& k : known) {
        const size_t d = EditDistance(name, k);
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    return best;
}

[[noreturn]] void UnknownField(const std::string& field, const std::string& key, bool inCell) {
    const std::vector<std::string>& own = inCell ? CellFieldNames() : LevelFieldNames();
    const std::vector<std::string>& other = inCell ? LevelFieldNames() : CellFieldNames();
    std::string what = inCell ? "is not a cell field" : "is not a level field";
    const std::string nearOwn = Closest(key, own);
    const std::string nearOther = Closest(key, other);
    // An exact cell field at level level comes first: the name is right and only its place is
    // wrong, so a spelling hint would mislead. After that a near name of the same kind goes before
    // a near name of the other kind, and the full list is the last resort.
    if (!inCell && std::find(other.begin(), other.end(), key) != other.end()) {
        what += "; it belongs to a cell: write it in \"slots\" or in the \"legend\"";
    } else if (!nearOwn.empty()) {
        what += "; did you mean \"" + nearOwn + "\"?";
    } else if (!inCell && !nearOther.empty()) {
        what += "; did you mean the cell field \"" + nearOther +
                "\"? Cell fields go in \"slots\" or in the \"legend\"";
    } else {
        std::string list;
        for (const std::string& k : own) list += (list.empty() ? "" : ", ") + k;
        what += " (known: " + list + ")";
    }
    Bad(field, what);
}

const std::vector<std::string>& TargetNames() {
    static const std::vector<std::string> names = {
        "None", "Jelly", "Block", "Color", "SugarDrop", "Jam", "Duel", "HoneyDrop", "LuckyDrop"};
    return names;
}
const std::vector<std::string>& LimitationNames() {
    static const std::vector<std::string> names = {"Moves", "Time"};
    return names;
}
const std::vector<std::string>& SideNames() {
    static const std::vector<std::string> names = {"Null",    "Top",         "Bottom",
                                                   "Right",   "Left",        "TopRight",
                                                   "TopLeft", "BottomRight", "BottomLeft"};
    return names;
}

// Fills the fields of one cell from `v` (everything but the position).
void ReadCell(SlotSettings& s, const json& v, const std::string& where, bool allowPosition) {
    // Fields that `v` does not name keep their value. That lets ReadGrid apply a layer to a cell
    // the rows have already filled.
    if (!v.is_object()) Bad(where, "must be an object of cell fields");
    for (const auto& [key, value] : v.items()) {
        const std::string f = where + "." + engine::Excerpt(key);
        if (key == "position" && allowPosition)
            s.position = Coordinate(value, f);
        else if (key == "position")
            Bad(f, "is set by where the character stands in the rows; remove it");
        else if (key == "gravity")
            s.gravity = Enum<Side>(value, f, SideNames());
        else if (key == "generator")
            s.generator = Bool(value, f);
        else if (key == "teleport")
            s.teleport = value.is_null() ? int2::Null : Coordinate(value, f);
        else if (key == "chip")
            s.chip = Text(value, f);
        else if (key == "color_id")
            s.color_id = Int(value, f, 0, 6);
        else if (key == "jelly_level")
            s.jelly_level = Int(value, f, 0, LevelFiles::kMaxStrength);
        else if (key == "jam")
            s.jam = Text(value, f);
        else if (key == "block_type")
            s.block_type = Text(value, f);
        else if (key == "block_level")
            s.block_level = Int(value, f, 0, LevelFiles::kMaxStrength);
        else if (key == "tags") {
            if (!value.is_array()) Bad(f, "must be a list of texts");
            if (value.size() > LevelFiles::kMaxTags)
                Bad(f, "holds " + std::to_string(value.size()) + " tags; a cell takes at most " +
                           std::to_string(LevelFiles::kMaxTags));
            // A list of tags replaces the earlier one, so a layer that names tags drops those set
            // by the rows.
            s.tags.clear();
            for (size_t i = 0; i < value.size(); ++i)
                s.tags.push_back(Text(value[i], f + "[" + std::to_string(i) + "]"));
        } else {
            UnknownField(f, key, true);
        }
    }
}

std::vector<std::string> Rows(const json& v, const std::string& field) {
    if (!v.is_array() || v.empty()) Bad(field, "must be a list of rows of characters");
    std::vector<std::string> rows;
    for (size_t i = 0; i < v.size(); ++i)
        rows.push_back(Text(v[i], field + "[" + std::to_string(i) + "]"));
    return rows;
}

std::string CharName(char c) {
    return "'" + engine::Excerpt(std::string(1, c)) + "'";
}

std::string SizeRange() {
    return "1.." + std::to_string(LevelProfile::maxSize);
}

// The compact form: rows of characters (top row first) and a legend of what each
// character makes; `null` in the legend is a hole.
void ReadGrid(LevelProfile& p, const json& doc) {
    const std::vector<std::string> rows = Rows(doc["rows"], "rows");
    const int height = static_cast<int>(rows.size());
    // Counts bytes, not letters: a character outside ASCII takes several places in a row and
    // cannot be a legend key, which must be one byte long.
    const int width = static_cast<int>(rows[0].size());
    // Before any cell is made: a board beyond the largest would make cells for nothing.
    if (width < 1 || width > LevelProfile::maxSize)
        Bad("width", std::to_string(width) + " is outside " + SizeRange() + " (the rows' length)");
    if (height > LevelProfile::maxSize)
        Bad("height", std::to_string(height) + " is outside " + SizeRange() + " (the rows)");
    // The loops below index each row up to `width`, so a shorter row must be refused first.
    for (size_t r = 0; r < rows.size(); ++r)
        if (static_cast<int>(rows[r].size()) != width)
            Bad("rows[" + std::to_string(r) + "]", "has " + std::to_string(rows[r].size()) +
                                                       " characters, the first row has " +
                                                       std::to_string(width));
    // The size fields are optional beside rows, but when given they must agree with them.
    if (doc.contains("width") && Int(doc["width"], "width") != width)
        Bad("width", "does not match the rows (" + std::to_string(width) + " wide)");
    if (doc.contains("height") && Int(doc["height"], "height") != height)
        Bad("height", "does not match the rows (" + std::to_string(height) + " high)");
    p.width = width;
    p.height = height;

    // Two characters work without a legend: '.' is a cell with default fields and a space is a
    // hole. The file's own legend is applied afterwards and may redefine both.
    json legend = json::object();
    legend["."] = json::object();
    legend[" "] = nullptr;
    if (doc.contains("legend")) {
        if (!doc["legend"].is_object()) Bad("legend", "must map characters to cell fields");
        for (const auto& [k, v] : doc["legend"].items()) {
            if (k.size() != 1) Bad("legend." + engine::Excerpt(k), "must be a single character");
            legend[k] = v;
        }
    }
    p.slots.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int r = 0; r < height; ++r) {
        for (int x = 0; x < width; ++x) {
            const std::string ch(1, rows[r][x]);
            const std::string where = "rows[" + std::to_string(r) + "][" + std::to_string(x) + "]";
            if (!legend.contains(ch))
                Bad(where, CharName(ch[0]) + " is not in the legend; add it there or use '.'");
            const json& cell = legend[ch];
            // A hole gets no entry in `slots` at all; the later checks see it as a missing cell.
            if (cell.is_null()) continue;
            // The first row is the top of the board while y grows upwards. With 9 rows, row 0
            // becomes y = 8 and row 8 becomes y = 0.
            SlotSettings s(x, height - 1 - r);
            ReadCell(s, cell, "legend." + ch, false);
            p.slots.push_back(std::move(s));
        }
    }

    if (!doc.contains("layers")) return;
    const json& layers = doc["layers"];
    if (!layers.is_array()) Bad("layers", "must be a list of {rows, legend}");
    if (layers.size() > LevelFiles::kMaxLayers)
        Bad("layers", "holds " + std::to_string(layers.size()) + " layers; a level takes at most " +
                          std::to_string(LevelFiles::kMaxLayers));
    // Layers are applied in order on top of the rows, field by field. If the rows give a cell a
    // chip and a layer gives it jelly, the cell has both; if two layers set the same field, the
    // later one counts.
    for (size_t l = 0; l < layers.size(); ++l) {
        const std::string name = "layers[" + std::to_string(l) + "]";
        const json& layer = layers[l];
        if (!layer.is_object() || !layer.contains("rows") || !layer.contains("legend") ||
            !layer["legend"].is_object())
            Bad(name, "must have \"rows\" and a \"legend\"");
        const std::vector<std::string> lr = Rows(layer["rows"], name + ".rows");
        if (static_cast<int>(lr.size()) != height)
            Bad(name + ".rows", "must have " + std::to_string(height) + " rows like the board");
        for (int r = 0; r < height; ++r) {
            if (static_cast<int>(lr[r].size()) != width)
                Bad(name + ".rows[" + std::to_string(r) + "]",
                    "must have " + std::to_string(width) + " characters like the board");
            for (int x = 0; x < width; ++x) {
                const std::string ch(1, lr[r][x]);
                // The '.' and the space have no built-in meaning here, so either can serve as
                // filler as long as the layer's legend does not name it.
                if (!layer["legend"].contains(ch)) continue;  // unchanged
                const int y = height - 1 - r;
                auto it = std::find_if(p.slots.begin(), p.slots.end(), [&](const SlotSettings& s) {
                    return s.position == int2(x, y);
                });
                // A layer can change only cells that the rows made; it cannot fill a hole.
                if (it == p.slots.end())
                    Bad(name + ".rows[" + std::to_string(r) + "][" + std::to_string(x) + "]",
                        CharName(ch[0]) + " marks a hole");
                // A null entry is refused by ReadCell, so a layer cannot turn a cell into a hole
                // either.
                ReadCell(*it, layer["legend"][ch], name + ".legend." + ch, false);
            }
        }
    }
}

// The blockers a cell may carry (board/Blockers.h), and whether a chip sits under each.
struct BlockerKind {
    const char* name;
    // Read by Validate, which demands at least one cell that can hold a chip.
    bool holdsChip;
};
constexpr BlockerKind kBlockerKinds[] = {{"Block", false}, {"Branch", true}, {"Weed", false}};

const BlockerKind* FindBlocker(const std::string& name) {
    for (const BlockerKind& k : kBlockerKinds)
        if (name == k.name) return &k;
    return nullptr;
}

// Each wall once: a second entry would only cost the board builder another frame.
void CheckWalls(const std::vector<int2>& walls, const char* field,
                const std::function<bool(int2)>& inside, const std::string& size) {
    // Maps each wall to its first index, so the message can name both entries.
    std::map<std::pair<int, int>, size_t> seen;
    for (size_t i = 0; i < walls.size(); ++i) {
        const std::string where = std::string(field) + "[" + std::to_string(i) + "]";
        if (!inside(walls[i]))
            Bad(where, walls[i].ToString() + " is outside the " + size + " board");
        const auto [it, fresh] = seen.emplace(std::make_pair(walls[i].x, walls[i].y), i);
        if (!fresh)
            Bad(where, walls[i].ToString() + " is the same wall as " + field + "[" +
                           std::to_string(it->second) + "]; give each wall once");
    }
}

// A gap in a closed loop of cells through a teleport that no generator feeds goes round
// for ever: chips fall along gravity and jump through the teleport into it one after
// another, the board is never calm again, and the level never ends. The loop is
// followed the way chips move: a teleport, else the straight neighbour in the cell's
// gravity (none across a wall, none for a diagonal gravity); a blocker stops the chips.
void CheckLoops(const LevelProfile& p) {
    // Finds a cell's place in `slots` by its coordinates. Validate has refused repeated cells
    // before this runs, so each coordinate has one index.
    std::map<std::pair<int, int>, size_t> index;
    for (size_t i = 0; i < p.slots.size(); ++i)
        index.emplace(std::make_pair(p.slots[i].position.x, p.slots[i].position.y), i);
    // Gives -1 for a hole or a place off the board, which ends a path there.
    auto at = [&](int2 c) -> long {
        const auto it = index.find({c.x, c.y});
        return it == index.end() ? -1 : static_cast<long>(it->second);
    };
    auto walled = [&](const std::vector<int2>& walls, int2 c) {
        return std::find(walls.begin(), walls.end(), c) != walls.end();
    };
    // The one cell a chip moves on to from each cell, as an index into `slots`, or -1 where it
    // stops.
    std::vector<long> next(p.slots.size(), -1);
    for (size_t i = 0; i < p.slots.size(); ++i) {
        const SlotSettings& s = p.slots[i];
        if (!s.block_type.empty()) continue;
        // A teleport takes precedence over gravity, even when it leads to a hole and the path
        // ends. One that leads to a blocked cell needs no check here, since the blocked cell
        // itself has no way on.
        if (!(s.teleport == int2::Null)) {
            next[i] = at(s.teleport);
            continue;
        }
        const int2 c = s.position;
        // An entry in wall_horizontal lies below its cell and one in wall_vertical to the left of
        // it. So [3, 4] in wall_horizontal parts (3, 4) from (3, 3): moving down looks up the
        // cell's own coordinate, moving up that of the cell above. Left and right work the same
        // way.
        switch (s.gravity) {
            case Side::Bottom:
                if (!walled(p.wall_horizontal, c)) next[i] = at({c.x, c.y - 1});
                break;
            case Side::Top:
                if (!walled(p.wall_horizontal, {c.x, c.y + 1})) next[i] = at({c.x, c.y + 1});
                break;
            case Side::Left:
                if (!walled(p.wall_vertical, c)) next[i] = at({c.x - 1, c.y});
                break;
            case Side::Right:
                if (!walled(p.wall_vertical, {c.x + 1, c.y})) next[i] = at({c.x + 1, c.y});
                break;
            default:
                break;
        }
        if (next[i] >= 0 && !p.slots[static_cast<size_t>(next[i])].block_type.empty()) next[i] = -1;
    }
    // The cells a generator feeds, walked as the board's shading walks them.
    std::vector<bool> fed(p.slots.size(), false);
    for (size_t g = 0; g < p.slots.size(); ++g) {
        if (!p.slots[g].generator) continue;
        // Stops at a cell already marked. From there the rest of the path has been marked too, and
        // a loop containing the generator cannot hold the walk.
        for (long i = static_cast<long>(g); i >= 0 && !fed[static_cast<size_t>(i)];
             i = next[static_cast<size_t>(i)])
            fed[static_cast<size_t>(i)] = true;
    }
    // Each cell has one way on, so a loop is found by walking from every cell once.
    std::vector<int> state(p.slots.size(), 0);  // 0 unseen, 1 on this walk, 2 done
    for (size_t start = 0; start < p.slots.size(); ++start) {
        // Take a column of four cells with gravity down, where (0, 0) teleports to (0, 3).
        // Starting at the top, the walk collects (0, 3), (0, 2), (0, 1), (0, 0) and then meets (0,
        // 3) again with state 1, so the whole walk is the loop.
        std::vector<size_t> walk;
        long i = static_cast<long>(start);
        while (i >= 0 && state[static_cast<size_t>(i)] == 0) {
            state[static_cast<size_t>(i)] = 1;
            walk.push_back(static_cast<size_t>(i));
            i = next[static_cast<size_t>(i)];
        }
        // State 1 means the walk ran into itself. State 2 would mean it joined a path of an
        // earlier walk, whose loop, if there was one, has been judged already.
        if (i >= 0 && state[static_cast<size_t>(i)] == 1) {
            // The loop is the walk from the cell met again.
            const auto first = std::find(walk.begin(), walk.end(), static_cast<size_t>(i));
            // One fed cell is enough to clear the loop, because a chip entering there travels on
            // round all of it.
            const bool anyFed = std::any_of(first, walk.end(), [&](size_t c) { return fed[c]; });
            const auto teleport = std::find_if(
                first, walk.end(), [&](size_t c) { return !(p.slots[c].teleport == int2::Null); });
            // Only a loop through a teleport is known to go round without end; one of
            // gravity alone is left to play.
            if (walk.end() - first >= 2 && !anyFed && teleport != walk.end()) {
                std::string cells;
                for (auto c = first; c != walk.end(); ++c)
                    cells += (cells.empty() ? "" : " -> ") + p.slots[*c].position.ToString();
                Bad("slots[" + std::to_string(*teleport) + "] at " +
                        p.slots[*teleport].position.ToString() + ".teleport",
                    "closes a loop no generator feeds (" + cells +
                        "): a chip taken from it would leave a gap going round for ever; feed "
                        "the loop from a generator or open it");
            }
        }
        // Marked as done only after the check, which needs to tell this walk's cells from older
        // ones.
        for (size_t c : walk) state[c] = 2;
    }
}

// Checks what spans several fields, in an order that matters: size first, since `inside` depends
// on it, then the cells, and the loops last, as CheckLoops relies on distinct cells. `grid` only
// chooses the field name in the final message.
void Validate(const LevelProfile& p, const std::vector<std::string>& chipKinds, bool grid) {
    if (p.width < 1 || p.width > LevelProfile::maxSize)
        Bad("width", std::to_string(p.width) + " is outside " + SizeRange());
    if (p.height < 1 || p.height > LevelProfile::maxSize)
        Bad("height", std::to_string(p.height) + " is outside " + SizeRange());
    // With fewer colours the board cascades for ever or offers no move.
    if (p.colorCount < 3 || p.colorCount > 6)
        Bad("colorCount", std::to_string(p.colorCount) + " is outside 3..6");
    // The bounds are inclusive, so a 9 wide board accepts x from 0 to 8.
    auto inside = [&](int2 c) { return c.IsItHit(0, 0, p.width - 1, p.height - 1); };
    auto size = std::to_string(p.width) + "x" + std::to_string(p.height);
    std::map<std::pair<int, int>, size_t> cells;
    bool holdsChip = false;
    for (size_t i = 0; i < p.slots.size(); ++i) {
        const SlotSettings& s = p.slots[i];
        const std::string where = "slots[" + std::to_string(i) + "] at " + s.position.ToString();
        if (!inside(s.position)) Bad(where + ".position", "is outside the " + size + " board");
        const auto [first, fresh] = cells.emplace(std::make_pair(s.position.x, s.position.y), i);
        if (!fresh)
            Bad(where + ".position", "is the same cell as slots[" + std::to_string(first->second) +
                                         "]; give each cell once");
        // Only a target off the board is refused; one that points to a hole passes.
        if (!(s.teleport == int2::Null) && !inside(s.teleport))
            Bad(where + ".teleport", s.teleport.ToString() + " is outside the " + size + " board");
        if (!s.chip.empty() &&
            std::find(chipKinds.begin(), chipKinds.end(), s.chip) == chipKinds.end())
            Bad(where + ".chip",
                "unknown chip kind " + Quoted(s.chip) + " (known: " + Join(chipKinds) + ")");
        if (!s.jam.empty() && s.jam != "Jam A" && s.jam != "Jam B")
            Bad(where + ".jam", "must be \"Jam A\", \"Jam B\" or \"\"");
        const BlockerKind* blocker = nullptr;
        if (!s.block_type.empty()) {
            blocker = FindBlocker(s.block_type);
            if (!blocker) {
                std::vector<std::string> known;
                for (const BlockerKind& k : kBlockerKinds) known.push_back(k.name);
                Bad(where + ".block_type",
                    "unknown blocker " + Quoted(s.block_type) + " (known: " + Join(known) + ")");
            }
        }
        // A free cell counts, and so does one under a Branch. A board made up of Block and Weed
        // cells alone leaves this false and is refused below.
        if (!blocker || blocker->holdsChip) holdsChip = true;
    }
    CheckWalls(p.wall_vertical, "wall_vertical", inside, size);
    CheckWalls(p.wall_horizontal, "wall_horizontal", inside, size);
    CheckLoops(p);
    if (!holdsChip)
        Bad(grid ? "rows" : "slots",
            "has no cell that can hold a chip; a level needs at least one cell that is not a "
            "hole and not under a blocker that fills it");
}

std::vector<int2> Coordinates(const json& v, const std::string& field) {
    if (!v.is_array()) Bad(field, "must be a list of coordinates [x, y]");
    std::vector<int2> out;
    for (size_t i = 0; i < v.size(); ++i)
        out.push_back(Coordinate(v[i], field + "[" + std::to_string(i) + "]"));
    return out;
}

void ReadProfile(LevelProfile& p, const json& doc, const std::vector<std::string>& chipKinds) {
    if (!doc.is_object()) Bad("(file)", "must be an object of level fields");
    // The grid is read before the other fields, as it sets width, height and the first cells.
    const bool grid = doc.contains("rows");
    if (grid) ReadGrid(p, doc);
    // The JSON library hands the keys over in sorted order, not in the file's order, so "slots"
    // arrives before "width". Nothing in this loop may depend on a field that sorts after it.
    for (const auto& [key, v] : doc.items()) {
        if (key == "rows" || key == "legend" || key == "layers" || key == "comment") continue;
        if (key == "levelID")
            p.levelID = Int(v, key);
        else if (key == "width") {
            // With a grid the value has already been compared with the rows and has nothing left
            // to set.
            if (!grid) p.width = Int(v, key, 1, LevelProfile::maxSize);
        } else if (key == "height") {
            if (!grid) p.height = Int(v, key, 1, LevelProfile::maxSize);
        } else if (key == "colorCount")
            p.colorCount = Int(v, key, 3, 6);
        else if (key == "targetColorCount")
            p.targetColorCount = Int(v, key, 0, LevelFiles::kMaxGoalCount);
        else if (key == "targetSugarDropsCount")
            p.targetSugarDropsCount = Int(v, key, 0, LevelFiles::kMaxGoalCount);
        else if (key == "firstStarScore")
            p.firstStarScore = Int(v, key, 0, LevelFiles::kMaxScore);
        else if (key == "secondStarScore")
            p.secondStarScore = Int(v, key, 0, LevelFiles::kMaxScore);
        else if (key == "thirdStarScore")
            p.thirdStarScore = Int(v, key, 0, LevelFiles::kMaxScore);
        else if (key == "stonePortion")
            p.stonePortion = Fraction(v, key);
        else if (key == "target")
            p.target = Enum<FieldTarget>(v, key, TargetNames());
        else if (key == "limitation")
            p.limitation = Enum<Limitation>(v, key, LimitationNames());
        else if (key == "limit")
            p.limit = Int(v, key, 1, LevelFiles::kMaxLimit);
        else if (key == "ai_difficult")
            p.ai_difficult = Fraction(v, key);
        else if (key == "countOfEachTargetCount") {
            // A shorter list is allowed; the colours it does not reach keep their defaults.
            if (!v.is_array() || v.size() > 6) Bad(key, "must be a list of up to 6 whole numbers");
            for (size_t i = 0; i < v.size(); ++i)
                p.countOfEachTargetCount[i] =
                    Int(v[i], key + "[" + std::to_string(i) + "]", 0, LevelFiles::kMaxGoalCount);
        } else if (key == "slots") {
            // In a file that has rows as well, these cells are added to those of the grid, and
            // Validate refuses any cell given by both.
            if (!v.is_array()) Bad(key, "must be a list of cells");
            for (size_t i = 0; i < v.size(); ++i) {
                const std::string where = "slots[" + std::to_string(i) + "]";
                if (!v[i].is_object() || !v[i].contains("position"))
                    Bad(where, "needs a \"position\" [x, y]");
                // The position is needed up front, before ReadCell goes through the fields, and
                // its absence has been ruled out just above.
                SlotSettings s(Coordinate(v[i]["position"], where + ".position"));
                ReadCell(s, v[i], where, true);
                p.slots.push_back(std::move(s));
            }
        } else if (key == "wall_vertical")
            p.wall_vertical = Coordinates(v, key);
        else if (key == "wall_horizontal")
            p.wall_horizontal = Coordinates(v, key);
        else
            UnknownField(engine::Excerpt(key), key, false);
    }
    // Only the star scores the file gives are held to their order: a level that names
    // its first star alone keeps the defaults of the others.
    const char* const stars[] = {"firstStarScore", "secondStarScore", "thirdStarScore"};
    const int scores[] = {p.firstStarScore, p.secondStarScore, p.thirdStarScore};
    // Index of the last star the file gave, or -1. If the file gives 1000 for the first star,
    // nothing for the second and 500 for the third, the third is compared with the first and
    // refused.
    int below = -1;
    for (int i = 0; i < 3; ++i) {
        if (!doc.contains(stars[i])) continue;
        if (below >= 0 && scores[i] < scores[below])
            Bad(stars[i], std::to_string(scores[i]) + " is below " + stars[below] + " " +
                              std::to_string(scores[below]) +
                              "; each star must cost at least the one before");
        below = i;
    }
    // Comes last so that it sees the values from the file together with the defaults of the fields
    // left out.
    Validate(p, chipKinds, grid);
}

}  // namespace

std::shared_ptr<LevelProfile> LevelFiles::Parse(const std::string& text, const std::string& name,
                                                const std::vector<std::string>& chipKinds,
                                                std::string* error) {
    // Each failure puts the file's name in front of its reason and returns null, so a half-filled
    // profile does not reach the caller. `error` may be null.
    auto fail = [&](const std::string& why) -> std::shared_ptr<LevelProfile> {
        if (error) *error = name + ": " + why;
        return nullptr;
    };
    // Checked before parsing, so an oversized text costs no parsing work.
    if (text.size() > engine::kMaxDataFileBytes)
        return fail("is larger than 1 MB; no level is that big");
    std::string why;
    const std::optional<json> doc = engine::ParseUntrustedJson(text, &why);
    if (!doc) return fail(why);
    auto profile = std::make_shared<LevelProfile>();
    try {
        ReadProfile(*profile, *doc, chipKinds);
    } catch (const BadField& bad) {
        return fail(bad.field + " " + bad.what);
    } catch (const std::exception& e) {
        // A fault of the reader itself must still leave only this level empty.
        return fail(std::string("cannot be read (") + e.what() + ")");
    }
    return profile;
}

namespace {

// A level file as read once: every game of the process starts from it until the file
// changes on disk (its size or time of change) or the chip kinds it was checked
// against do.
struct ReadLevel {
    // Size, time of change and chip kinds as one text; a difference in any of them makes the entry
    // stale.
    std::string stamp;
    std::shared_ptr<const LevelProfile> profile;  // nullptr: `error` says why
    std::string error;
    // Needed to tell a file merely seen once from one whose reading failed, since `profile` is
    // null in both cases.
    bool kept = false;  // false: read once, nothing kept yet
};

// An empty result means the file's size or time could not be had. Read takes that as a sign to
// keep nothing.
std::string LevelStamp(const std::string& path, const std::vector<std::string>& chipKinds) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return {};
    const auto time = std::filesystem::last_write_time(path, ec);
    if (ec) return {};
    std::string stamp = std::to_string(size) + "|" +
                        std::to_string(static_cast<long long>(time.time_since_epoch().count()));
    // The kinds belong in the stamp because Validate accepts or refuses a cell's chip by them: the
    // same file can be valid for one list and faulty for another.
    for (const std::string& kind : chipKinds) stamp += "|" + kind;
    return stamp;
}

}  // namespace

std::shared_ptr<LevelProfile> LevelFiles::Read(const std::string& path,
                                               const std::vector<std::string>& chipKinds,
                                               std::string* error) {
    // Content shared by every game of the process, like the chip tables: a game gets its
    // own copy, so nothing it changes reaches another. A copy is kept only once a file is
    // read a second time: a window plays one game and would hold every level twice.
    static std::map<std::string, ReadLevel> read;
    // Taken before the contents are read. If the file changes in between, the entry carries the
    // old stamp and the next call reads the file anew.
    const std::string stamp = LevelStamp(path, chipKinds);
    const auto seen = read.find(path);
    const bool again = !stamp.empty() && seen != read.end() && seen->second.stamp == stamp;
    // A kept failure is answered from memory as well, with its text. A kept success is copied, so
    // the caller may change the profile freely, as LoadAll does when it empties the cells.
    if (again && seen->second.kept) {
        if (!seen->second.profile && error) *error = seen->second.error;
        return seen->second.profile ? std::make_shared<LevelProfile>(*seen->second.profile)
                                    : nullptr;
    }
    std::string why;
    const std::optional<std::string> text =
        engine::ReadUntrustedFile(path, engine::kMaxDataFileBytes, &why);
    std::shared_ptr<LevelProfile> profile;
    std::string fault;
    if (!text)
        fault = path + ": " + why;
    else
        profile = Parse(*text, path, chipKinds, &fault);
    if (error && !profile) *error = fault;
    // For an unchanged file the first call records just the stamp, the second reads the file again
    // and keeps the result, and from the third on the copy above answers. A changed stamp starts
    // this over, and a missing one drops the entry.
    if (stamp.empty())
        read.erase(path);
    else if (!again)
        read[path] = {stamp, nullptr, "", false};
    else
        read[path] = {stamp, profile ? std::make_shared<const LevelProfile>(*profile) : nullptr,
                      fault, true};
    return profile;
}

// Returns how many levels could be read. A bad file name, a repeated number or a faulty file is
// logged and costs only that file, while the others still load.
int LevelFiles::LoadAll(const std::string& directory, const std::vector<std::string>& chipKinds,
                        engine::GameObject* parent) {
    namespace fs = std::filesystem;
    // Read the names in order, so that two names for one number are settled the same
    // way on every machine.
    std::vector<fs::path> paths;
    std::error_code ec;
    // If the folder cannot be opened the loop has no entries, and the error is logged further
    // down.
    for (const auto& entry : fs::directory_iterator(directory, ec)) paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    std::map<int, std::string> files;
    for (const fs::path& path : paths) {
        const std::string stem = path.stem().string();
        if (path.extension() != ".json" || stem.empty() ||
            !std::all_of(stem.begin(), stem.end(), [](unsigned char c) { return std::isdigit(c); }))
            continue;
        int n = 0;
        // Leading zeros are fine: "013" gives 13. A row of digits too long for an int comes back
        // as a fault and is logged like any other bad number.
        const auto [end, fault] = std::from_chars(stem.data(), stem.data() + stem.size(), n);
        if (fault != std::errc() || end != stem.data() + stem.size() || n < 1 ||
            n > kMaxLevelNumber) {
            engine::Log::Error("Board", "Levels",
                               path.string() + ": the file name is not a level number from 1 to " +
                                   std::to_string(kMaxLevelNumber) + "; rename it, e.g. 013.json");
            continue;
        }
        // The sorted order decides who keeps the number: "013.json" sorts before "13.json", so the
        // latter is refused.
        if (auto taken = files.find(n); taken != files.end()) {
            engine::Log::Error("Board", "Levels",
                               path.string() + ": level " + std::to_string(n) + " is already " +
                                   taken->second + "; give this file a number of its own");
            continue;
        }
        files[n] = path.string();
    }
    if (ec) engine::Log::Error("Board", "Levels", directory + ": " + ec.message());
    // Leaves before anything is created: without a file there is no last number, and without a
    // running game there is nowhere to put the objects.
    if (files.empty() || !engine::Runtime::HasCurrent()) return 0;

    engine::Runtime& rt = engine::Runtime::Current();
    *cellKinds = chipKinds;
    // A parent holding nothing but the level objects, so that a sibling position is a level number
    // less one.
    engine::GameObject* root = rt.CreateObject("Levels", parent);
    const int last = files.rbegin()->first;
    int read = 0;
    for (int n = 1; n <= last; ++n) {
        std::shared_ptr<LevelProfile> profile;
        auto it = files.find(n);
        if (it == files.end()) {
            // One line for a run of missing numbers: a set may hold a far level (the
            // endless one) long before the levels between exist.
            if (n == 1 || files.count(n - 1)) {
                // The loop stops at the last file, so a later one exists here. With files 1, 2 and
                // 10 the warning comes at n = 3 and covers 3 to 9; from 4 to 9 the number before
                // has no file either, so nothing more is logged.
                const int to = files.lower_bound(n)->first - 1;
                engine::Log::Warning("Board", "Levels",
                                     n == to ? "no file for level " + std::to_string(n)
                                             : "no files for levels " + std::to_string(n) + " to " +
                                                   std::to_string(to));
            }
        } else {
            std::string error;
            profile = Read(it->second, chipKinds, &error);
            if (profile) {
                ++read;
                // Its cells wait in the file until the level opens: a window would
                // otherwise hold every cell of every level (4 MB for 321 levels).
                profile->cellsFile = it->second;
                // Swapping with an empty vector gives the memory back, which clear() need not do.
                std::vector<SlotSettings>().swap(profile->slots);
                std::vector<int2>().swap(profile->wall_vertical);
                std::vector<int2>().swap(profile->wall_horizontal);
            } else {
                // Lets others tell a broken level from one that has no file.
                Level::unread->insert(n);
                engine::Log::Error("Board", "Levels", error);
            }
        }
        // Made for missing and unreadable levels too. Awake counts siblings, so with files 1 and 3
        // only, leaving out the object for 2 would register the third level as number 2.
        engine::GameObject* o = rt.CreateObject("Level_" + std::to_string(n), root);
        o->AddComponent<Level>(profile);
    }
    // The objects have done their work by now; the profiles live on through the shared pointers in
    // Level::all.
    root->Destroy();
    return read;
}
