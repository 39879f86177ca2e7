// The authored tables the session reads: special-chip patterns and special-chip mixes.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "board/GameData.h"
#include "board/MixTable.h"
#include "engine/Untrusted.h"
#include "session/SessionAssistant.h"

namespace {

using Json = nlohmann::json;

// No kind or content name is longer.
constexpr size_t kMaxName = 64;

// The file's text, or nullopt with `error` naming the file and what `what` is for.
std::optional<std::string> ReadTable(const std::string& path, std::string* error,
                                     const char* what) {
    std::string why;
    auto text = engine::ReadUntrustedFile(path, engine::kMaxDataFileBytes, &why);
    // rfind with position 0 is a starts-with test: the folder hint follows only a reason that
    // begins with "cannot be read".
    if (!text && error)
        *error = path + ": " + why +
                 (why.rfind("cannot be read", 0) == 0
                      ? std::string("; the ") + what + " belongs in data/tables/"
                      : std::string());
    return text;
}

std::optional<Json> ParseTable(const std::string& text, const std::string& source,
                               std::string* error) {
    std::string why;
    auto json = engine::ParseUntrustedJson(text, &why);
    if (!json && error) *error = source + ": " + why;
    return json;
}

// Reads an optional field of `row` into `out`; false (with the message) when it has the wrong type.
template <class T>
bool Field(const Json& row, const char* name, T& out, const std::string& where, std::string* error,
           const char* expected) {
    auto it = row.find(name);
    // A missing field is no error: out keeps the default the caller gave it, and a required field
    // has to be checked by the caller afterwards.
    if (it == row.end()) return true;
    // Stays false for a T without a branch below. For an int, 3000000000 fails the range test, and
    // 4.0 fails too because it is parsed as a float.
    bool ok = false;
    if constexpr (std::is_same_v<T, bool>) {
        ok = it->is_boolean();
    } else if constexpr (std::is_same_v<T, int>) {
        // A number beyond an int would wrap round to another one.
        ok = it->is_number_integer() &&
             (it->is_number_unsigned() ? it->template get<uint64_t>() <= INT_MAX
                                       : it->template get<int64_t>() >= INT_MIN &&
                                             it->template get<int64_t>() <= INT_MAX);
    } else if constexpr (std::is_same_v<T, std::string>) {
        ok = it->is_string() && it->template get_ref<const std::string&>().size() <= kMaxName;
    }
    if (!ok) {
        if (error) *error = where + ": \"" + name + "\" must be " + expected;
        return false;
    }
    // Written after the test, so a refused field leaves out as it was.
    out = it->template get<T>();
    return true;
}

}  // namespace

// Searches in table order, so with two rows for one kind the first wins. The pointer goes into
// chipInfos and holds until that vector is changed; null means the table has no such row.
const SessionAssistant::ChipInfo* SessionAssistant::FindChipInfo(ChipKind kind) const {
    for (const ChipInfo& row : chipInfos)
        if (row.kind == kind) return &row;
    return nullptr;
}

std::optional<std::vector<SessionAssistant::ChipInfo>> SessionAssistant::LoadChipInfos(
    const std::string& path, std::string* error) {
    const auto text = ReadTable(path, error, "chip-kind table");
    if (!text) return std::nullopt;
    return ParseChipInfos(*text, path, error);
}

// Takes the table whole or not at all: the first bad row ends the parse with nullopt and the rows
// before it are dropped. An empty list is valid and gives no rows. Two rows for the same kind are
// both kept.
std::optional<std::vector<SessionAssistant::ChipInfo>> SessionAssistant::ParseChipInfos(
    const std::string& text, const std::string& source, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<std::vector<ChipInfo>> {
        if (error) *error = source + ": " + why;
        return std::nullopt;
    };
    const auto doc = ParseTable(text, source, error);
    if (!doc) return std::nullopt;
    if (!doc->is_array()) return fail("must be a list of rows");
    std::vector<ChipInfo> rows;
    for (size_t i = 0; i < doc->size(); ++i) {
        const Json& r = (*doc)[i];
        // Rows count from 1 in these messages, so array index 0 is "row 1"; ParseCombinations
        // counts from 0.
        const std::string where = "row " + std::to_string(i + 1);
        if (!r.is_object()) return fail(where + " must be an object");
        ChipInfo info;
        if (!Field(r, "name", info.name, where, error, "a non-empty text") ||
            !Field(r, "contentName", info.contentName, where, error, "text") ||
            !Field(r, "color", info.color, where, error, "true or false") ||
            !Field(r, "shirtName", info.shirtName, where, error, "text")) {
            // Field's message starts with the row, since where holds no file name here, so the
            // source is added in front.
            if (error) *error = source + ": " + *error;
            return std::nullopt;
        }
        // Field lets a missing name pass, so this test has to catch a missing name as well as an
        // empty one.
        if (info.name.empty()) return fail(where + ": \"name\" must be a non-empty text");
        const std::optional<ChipKind> kind = FindChipKind(info.name);
        if (!kind)
            return fail(where + ": \"" + info.name +
                        "\" is no chip kind; a row names one of SimpleChip, Stone, Sugar, "
                        "Honey, Lucky or a special chip (SimpleBomb, CrossBomb ...)");
        info.kind = *kind;
        // Asks whether the key is there, not whether the text is empty: a row without contentName
        // takes its name, while an explicit "" stays empty.
        if (!r.contains("contentName")) info.contentName = info.name;
        rows.push_back(std::move(info));
    }
    return rows;
}

std::optional<std::vector<SessionAssistant::Combinations>> SessionAssistant::LoadCombinations(
    const std::string& path, std::string* error) {
    const auto text = ReadTable(path, error, "pattern table");
    if (!text) return std::nullopt;
    return ParseCombinations(*text, path, error);
}

std::optional<std::vector<SessionAssistant::Combinations>> SessionAssistant::ParseCombinations(
    const std::string& text, const std::string& path, std::string* error) {
    auto json = ParseTable(text, path, error);
    if (!json) return std::nullopt;
    // contains is asked first because operator[] on a non-const object would insert a null under a
    // missing key. rows points into json, which must outlive the loop.
    const Json* rows =
        json->is_object() && json->contains("combinations") ? &(*json)["combinations"] : nullptr;
    if (!rows || !rows->is_array()) {
        if (error) *error = path + ": needs an array \"combinations\" of pattern rows";
        return std::nullopt;
    }
    std::vector<Combinations> out;
    for (size_t i = 0; i < rows->size(); ++i) {
        const Json& row = (*rows)[i];
        const std::string where = path + ", row " + std::to_string(i);
        if (!row.is_object()) {
            if (error)
                *error = where +
                         ": a row is an object such as {\"chip\": \"HLineBomb\", \"minCount\": 4}";
            return std::nullopt;
        }
        Combinations c;
        std::string chip;
        // The chain stops at the first field that fails, so the message names that one. where
        // already holds the path here.
        if (!Field(row, "priority", c.priority, where, error, "an integer") ||
            !Field(row, "chip", chip, where, error, "a chip kind name") ||
            !Field(row, "horizontal", c.horizontal, where, error, "true or false") ||
            !Field(row, "vertical", c.vertical, where, error, "true or false") ||
            !Field(row, "square", c.square, where, error, "true or false") ||
            !Field(row, "minCount", c.minCount, where, error, "an integer"))
            return std::nullopt;
        if (chip.empty()) {
            if (error)
                *error = where +
                         ": \"chip\" names the special chip to create, for example \"HLineBomb\"";
            return std::nullopt;
        }
        const std::optional<ChipKind> kind = FindChipKind(chip);
        if (!kind) {
            if (error) *error = where + ": \"" + chip + "\" is not a chip kind";
            return std::nullopt;
        }
        c.chip = *kind;
        out.push_back(c);
    }
    return out;
}

// Lowest priority number first. std::sort is not stable, so rows with equal priority may end up in
// another order than the file's; ParseCombinations itself keeps file order.
void SessionAssistant::SortCombinations(std::vector<Combinations>& rows) {
    std::sort(rows.begin(), rows.end(),
              [](const Combinations& a, const Combinations& b) { return a.priority < b.priority; });
}

std::optional<std::vector<SessionAssistant::Mix>> SessionAssistant::LoadMixes(
    const std::string& path, std::string* error) {
    return MixTable::Load(path, error);
}

namespace {

// The files as they stand on disk: their paths, sizes and times of change.
std::string FilesStamp(const std::vector<std::string>& paths) {
    std::string stamp;
    for (const std::string& path : paths) {
        // The error_code overloads report failure without throwing, so a missing file becomes
        // "path|-|-". That text stays the same until the file appears.
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        const auto time = std::filesystem::last_write_time(path, ec);
        stamp += path + "|" + (ec ? std::string("-") : std::to_string(size)) + "|" +
                 (ec ? std::string("-")
                     : std::to_string(static_cast<long long>(time.time_since_epoch().count()))) +
                 "\n";
    }
    return stamp;
}

}  // namespace

const ChipTables& SessionAssistant::SharedTables() {
    // Content shared by every game of the process, like the templates: no game changes it.
    static std::string stamp;
    // Callers get a reference to this one object, so a later call that reloads replaces the rows
    // under them; pointers to rows must not be kept across calls.
    static ChipTables tables;
    const std::vector<std::string> paths = {GameData::Path("tables/chipInfos.json"),
                                            GameData::Path("tables/combinations.json"),
                                            GameData::Path("tables/mixes.json")};
    // Taken before the files are read: a change made during the reading shows as a different stamp
    // at the next call and leads to another load.
    std::string now = FilesStamp(paths);
    if (!stamp.empty() && now == stamp) return tables;
    // Drops the rows and errors of the earlier load, so a table that fails now is left empty
    // instead of keeping old rows.
    tables = ChipTables{};
    std::string error;
    // The tables load independently: one that fails adds its message to errors, and the others can
    // still be filled.
    if (auto rows = LoadChipInfos(paths[0], &error))
        tables.chipInfos = std::move(*rows);
    else
        tables.errors.push_back(error);
    if (auto rows = LoadCombinations(paths[1], &error))
        tables.combinations = std::move(*rows);
    else
        tables.errors.push_back(error);
    if (auto rows = LoadMixes(paths[2], &error))
        tables.mixes = std::move(*rows);
    else
        tables.errors.push_back(error);
    // Stored even after errors, so a broken file is not read again until one of the three files
    // changes on disk.
    stamp = std::move(now);
    return tables;
}
