#include "board/Level.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "board/FieldAssistant.h"
#include "board/Utils.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "profile/ProfileAssistant.h"
#include "screens/CPanel.h"
#include "screens/UIAssistant.h"

using nlohmann::json;

std::map<int, std::shared_ptr<LevelProfile>> Level::all;

void Level::Awake() {
    if (profile) {
        profile->level = gameObject().GetSiblingIndex() + 1;
        if (!all.count(profile->level)) all[profile->level] = profile;
    }
    gameObject().Destroy();
}

namespace {

int Lives() {
    const ProfileAssistant* p = ProfileAssistant::main.get();
    return p && p->local_profile ? p->local_profile->GetItem("life") : 0;
}

void ShowPage(const std::string& name) {
    if (UIAssistant::main) UIAssistant::main->ShowPage(name);
}

void Choose(int key, const char* popup) {
    if (CPanel::uiAnimation > 0) return;
    auto it = Level::all.find(key);
    if (it == Level::all.end()) return;
    LevelProfile::main = it->second;
    ShowPage(Lives() <= 0 ? "NotEnoughLifes" : popup);
}

}  // namespace

void Level::LoadLevel(int key) {
    Choose(key, "LevelSelectedPopup");
}
void Level::LoadLevelCallage(int key) {
    Choose(key, "LevelSelectedChallage");
}

void Level::RunLevel(int l) {
    auto it = all.find(l);
    if (it == all.end()) return;
    LevelProfile::main = it->second;
    if (Lives() <= 0)
        ShowPage("NotEnoughLifes");
    else if (FieldAssistant* fa = FieldAssistant::main.get())
        fa->StartLevel();
}

// --- level files

namespace {

// Thrown inside the reader only; Parse turns it into the error text.
struct BadField {
    std::string field;
    std::string what;
};

[[noreturn]] void Bad(const std::string& field, const std::string& what) {
    throw BadField{field, what};
}

int Int(const json& v, const std::string& field) {
    if (!v.is_number_integer()) Bad(field, "must be a whole number");
    // A huge number would wrap round to a small or negative one.
    const bool fits = v.is_number_unsigned()
                          ? v.get<unsigned long long>() <= INT_MAX
                          : v.get<long long>() >= INT_MIN && v.get<long long>() <= INT_MAX;
    if (!fits) Bad(field, "is too large a number");
    return v.get<int>();
}

float Float(const json& v, const std::string& field) {
    if (!v.is_number()) Bad(field, "must be a number");
    return v.get<float>();
}

bool Bool(const json& v, const std::string& field) {
    if (!v.is_boolean()) Bad(field, "must be true or false");
    return v.get<bool>();
}

std::string Text(const json& v, const std::string& field) {
    if (!v.is_string()) Bad(field, "must be text");
    return v.get<std::string>();
}

int2 Coordinate(const json& v, const std::string& field) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() || !v[1].is_number_integer())
        Bad(field, "must be a coordinate [x, y]");
    return {v[0].get<int>(), v[1].get<int>()};
}

std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

template <class E>
E Enum(const json& v, const std::string& field, const std::vector<std::string>& names) {
    if (v.is_number_integer()) {
        const int i = v.get<int>();
        if (i < 0 || i >= static_cast<int>(names.size()))
            Bad(field, "has no value " + std::to_string(i) + " (use 0.." +
                           std::to_string(names.size() - 1) + " or a name: " + Join(names) + ")");
        return static_cast<E>(i);
    }
    if (!v.is_string()) Bad(field, "must be a name or a number");
    const std::string s = v.get<std::string>();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == s) return static_cast<E>(i);
    Bad(field, "\"" + s + "\" is not one of " + Join(names));
}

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
const std::vector<std::string>& CellFieldNames() {
    static const std::vector<std::string> names = {
        "position",    "gravity", "generator",  "teleport",    "chip", "color_id",
        "jelly_level", "jam",     "block_type", "block_level", "tags"};
    return names;
}

size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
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
    std::string best;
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
    if (!v.is_object()) Bad(where, "must be an object of cell fields");
    for (const auto& [key, value] : v.items()) {
        const std::string f = where + "." + key;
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
            s.color_id = Int(value, f);
        else if (key == "jelly_level")
            s.jelly_level = Int(value, f);
        else if (key == "jam")
            s.jam = Text(value, f);
        else if (key == "block_type")
            s.block_type = Text(value, f);
        else if (key == "block_level")
            s.block_level = Int(value, f);
        else if (key == "tags") {
            if (!value.is_array()) Bad(f, "must be a list of texts");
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
    return std::string("'") + c + "'";
}

// The compact form: rows of characters (top row first) and a legend of what each
// character makes; `null` in the legend is a hole.
void ReadGrid(LevelProfile& p, const json& doc) {
    const std::vector<std::string> rows = Rows(doc["rows"], "rows");
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows[0].size());
    for (size_t r = 0; r < rows.size(); ++r)
        if (static_cast<int>(rows[r].size()) != width)
            Bad("rows[" + std::to_string(r) + "]", "has " + std::to_string(rows[r].size()) +
                                                       " characters, the first row has " +
                                                       std::to_string(width));
    if (doc.contains("width") && doc["width"] != width)
        Bad("width", "does not match the rows (" + std::to_string(width) + " wide)");
    if (doc.contains("height") && doc["height"] != height)
        Bad("height", "does not match the rows (" + std::to_string(height) + " high)");
    p.width = width;
    p.height = height;

    json legend = json::object();
    legend["."] = json::object();
    legend[" "] = nullptr;
    if (doc.contains("legend")) {
        if (!doc["legend"].is_object()) Bad("legend", "must map characters to cell fields");
        for (const auto& [k, v] : doc["legend"].items()) {
            if (k.size() != 1) Bad("legend." + k, "must be a single character");
            legend[k] = v;
        }
    }
    for (int r = 0; r < height; ++r) {
        for (int x = 0; x < width; ++x) {
            const std::string ch(1, rows[r][x]);
            const std::string where = "rows[" + std::to_string(r) + "][" + std::to_string(x) + "]";
            if (!legend.contains(ch))
                Bad(where, CharName(ch[0]) + " is not in the legend; add it there or use '.'");
            const json& cell = legend[ch];
            if (cell.is_null()) continue;
            SlotSettings s(x, height - 1 - r);
            ReadCell(s, cell, "legend." + ch, false);
            p.slots.push_back(std::move(s));
        }
    }

    if (!doc.contains("layers")) return;
    const json& layers = doc["layers"];
    if (!layers.is_array()) Bad("layers", "must be a list of {rows, legend}");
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
                if (!layer["legend"].contains(ch)) continue;  // unchanged
                const int y = height - 1 - r;
                auto it = std::find_if(p.slots.begin(), p.slots.end(), [&](const SlotSettings& s) {
                    return s.position == int2(x, y);
                });
                if (it == p.slots.end())
                    Bad(name + ".rows[" + std::to_string(r) + "][" + std::to_string(x) + "]",
                        CharName(ch[0]) + " marks a hole");
                ReadCell(*it, layer["legend"][ch], name + ".legend." + ch, false);
            }
        }
    }
}

void Validate(const LevelProfile& p, const std::vector<std::string>& chipKinds) {
    if (p.width < 1 || p.width > LevelProfile::maxSize)
        Bad("width",
            std::to_string(p.width) + " is outside 1.." + std::to_string(LevelProfile::maxSize));
    if (p.height < 1 || p.height > LevelProfile::maxSize)
        Bad("height",
            std::to_string(p.height) + " is outside 1.." + std::to_string(LevelProfile::maxSize));
    if (p.colorCount < 1 || p.colorCount > 6)
        Bad("colorCount", std::to_string(p.colorCount) + " is outside 1..6");
    if (p.stonePortion < 0 || p.stonePortion > 1) Bad("stonePortion", "must be within 0..1");
    auto inside = [&](int2 c) { return c.IsItHit(0, 0, p.width - 1, p.height - 1); };
    auto size = std::to_string(p.width) + "x" + std::to_string(p.height);
    for (size_t i = 0; i < p.slots.size(); ++i) {
        const SlotSettings& s = p.slots[i];
        const std::string where = "slots[" + std::to_string(i) + "] at " + s.position.ToString();
        if (!inside(s.position)) Bad(where + ".position", "is outside the " + size + " board");
        if (!(s.teleport == int2::Null) && !inside(s.teleport))
            Bad(where + ".teleport", s.teleport.ToString() + " is outside the " + size + " board");
        if (!s.chip.empty() &&
            std::find(chipKinds.begin(), chipKinds.end(), s.chip) == chipKinds.end()) {
            std::string known;
            for (const std::string& k : chipKinds) known += (known.empty() ? "" : ", ") + k;
            Bad(where + ".chip", "unknown chip kind \"" + s.chip + "\" (known: " + known + ")");
        }
        if (!s.jam.empty() && s.jam != "Jam A" && s.jam != "Jam B")
            Bad(where + ".jam", "must be \"Jam A\", \"Jam B\" or \"\"");
        if (s.jelly_level < 0) Bad(where + ".jelly_level", "must not be negative");
        if (s.color_id < 0) Bad(where + ".color_id", "must be 0 (random) or a colour 1..6");
    }
    for (size_t i = 0; i < p.wall_vertical.size(); ++i)
        if (!inside(p.wall_vertical[i]))
            Bad("wall_vertical[" + std::to_string(i) + "]",
                p.wall_vertical[i].ToString() + " is outside the " + size + " board");
    for (size_t i = 0; i < p.wall_horizontal.size(); ++i)
        if (!inside(p.wall_horizontal[i]))
            Bad("wall_horizontal[" + std::to_string(i) + "]",
                p.wall_horizontal[i].ToString() + " is outside the " + size + " board");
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
    const bool grid = doc.contains("rows");
    if (grid) ReadGrid(p, doc);
    for (const auto& [key, v] : doc.items()) {
        if (key == "rows" || key == "legend" || key == "layers" || key == "comment") continue;
        if (key == "levelID")
            p.levelID = Int(v, key);
        else if (key == "width") {
            if (!grid) p.width = Int(v, key);
        } else if (key == "height") {
            if (!grid) p.height = Int(v, key);
        } else if (key == "colorCount")
            p.colorCount = Int(v, key);
        else if (key == "targetColorCount")
            p.targetColorCount = Int(v, key);
        else if (key == "targetSugarDropsCount")
            p.targetSugarDropsCount = Int(v, key);
        else if (key == "firstStarScore")
            p.firstStarScore = Int(v, key);
        else if (key == "secondStarScore")
            p.secondStarScore = Int(v, key);
        else if (key == "thirdStarScore")
            p.thirdStarScore = Int(v, key);
        else if (key == "stonePortion")
            p.stonePortion = Float(v, key);
        else if (key == "target")
            p.target = Enum<FieldTarget>(v, key, TargetNames());
        else if (key == "limitation")
            p.limitation = Enum<Limitation>(v, key, LimitationNames());
        else if (key == "limit")
            p.limit = Int(v, key);
        else if (key == "ai_difficult")
            p.ai_difficult = Float(v, key);
        else if (key == "countOfEachTargetCount") {
            if (!v.is_array() || v.size() > 6) Bad(key, "must be a list of up to 6 whole numbers");
            for (size_t i = 0; i < v.size(); ++i)
                p.countOfEachTargetCount[i] = Int(v[i], key + "[" + std::to_string(i) + "]");
        } else if (key == "slots") {
            if (!v.is_array()) Bad(key, "must be a list of cells");
            for (size_t i = 0; i < v.size(); ++i) {
                const std::string where = "slots[" + std::to_string(i) + "]";
                if (!v[i].is_object() || !v[i].contains("position"))
                    Bad(where, "needs a \"position\" [x, y]");
                SlotSettings s(Coordinate(v[i]["position"], where + ".position"));
                ReadCell(s, v[i], where, true);
                p.slots.push_back(std::move(s));
            }
        } else if (key == "wall_vertical")
            p.wall_vertical = Coordinates(v, key);
        else if (key == "wall_horizontal")
            p.wall_horizontal = Coordinates(v, key);
        else
            UnknownField(key, key, false);
    }
    Validate(p, chipKinds);
}

}  // namespace

std::shared_ptr<LevelProfile> LevelFiles::Parse(const std::string& text, const std::string& name,
                                                const std::vector<std::string>& chipKinds,
                                                std::string* error) {
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        // Parse again with exceptions for the position of the fault.
        std::string why = "is not valid JSON";
        try {
            const json again = json::parse(text);
        } catch (const json::parse_error& e) {
            // Where an editor shows it: line and column of the byte the reader stopped at.
            const size_t at = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
            const size_t line = 1 + std::count(text.begin(), text.begin() + at, '\n');
            const size_t lineStart = text.rfind('\n', at == 0 ? 0 : at - 1);
            const size_t column =
                at - (lineStart == std::string::npos || at == 0 ? 0 : lineStart + 1) + 1;
            why += " at line " + std::to_string(line) + ", column " + std::to_string(column) +
                   ": look for a missing comma, quote or bracket there or just before";
        }
        if (error) *error = name + ": " + why;
        return nullptr;
    }
    auto profile = std::make_shared<LevelProfile>();
    try {
        ReadProfile(*profile, doc, chipKinds);
    } catch (const BadField& bad) {
        if (error) *error = name + ": " + bad.field + " " + bad.what;
        return nullptr;
    } catch (const json::exception& e) {
        if (error) *error = name + ": " + e.what();
        return nullptr;
    }
    return profile;
}

std::shared_ptr<LevelProfile> LevelFiles::Read(const std::string& path,
                                               const std::vector<std::string>& chipKinds,
                                               std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot be read";
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, chipKinds, error);
}

int LevelFiles::LoadAll(const std::string& directory, const std::vector<std::string>& chipKinds,
                        engine::GameObject* parent) {
    namespace fs = std::filesystem;
    // Read the names in order, so that two names for one number are settled the same
    // way on every machine.
    std::vector<fs::path> paths;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(directory, ec)) paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    std::map<int, std::string> files;
    for (const fs::path& path : paths) {
        const std::string stem = path.stem().string();
        if (path.extension() != ".json" || stem.empty() ||
            !std::all_of(stem.begin(), stem.end(), [](unsigned char c) { return std::isdigit(c); }))
            continue;
        int n = 0;
        const auto [end, fault] = std::from_chars(stem.data(), stem.data() + stem.size(), n);
        if (fault != std::errc() || end != stem.data() + stem.size() || n < 1 ||
            n > kMaxLevelNumber) {
            engine::Log::Error("Board", "Levels",
                               path.string() + ": the file name is not a level number from 1 to " +
                                   std::to_string(kMaxLevelNumber) + "; rename it, e.g. 013.json");
            continue;
        }
        if (auto taken = files.find(n); taken != files.end()) {
            engine::Log::Error("Board", "Levels",
                               path.string() + ": level " + std::to_string(n) + " is already " +
                                   taken->second + "; give this file a number of its own");
            continue;
        }
        files[n] = path.string();
    }
    if (ec) engine::Log::Error("Board", "Levels", directory + ": " + ec.message());
    if (files.empty() || !engine::Runtime::HasCurrent()) return 0;

    engine::Runtime& rt = engine::Runtime::Current();
    engine::GameObject* root = rt.CreateObject("Levels", parent);
    const int last = files.rbegin()->first;
    int read = 0;
    for (int n = 1; n <= last; ++n) {
        std::shared_ptr<LevelProfile> profile;
        auto it = files.find(n);
        if (it == files.end()) {
            engine::Log::Warning("Board", "Levels", "no file for level " + std::to_string(n));
        } else {
            std::string error;
            profile = Read(it->second, chipKinds, &error);
            if (profile)
                ++read;
            else
                engine::Log::Error("Board", "Levels", error);
        }
        engine::GameObject* o = rt.CreateObject("Level_" + std::to_string(n), root);
        o->AddComponent<Level>(profile);
    }
    root->Destroy();
    return read;
}
