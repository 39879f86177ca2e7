// The authored tables the session reads: special-chip patterns and special-chip mixes.
#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "session/SessionAssistant.h"
#include "specials/MixTable.h"

namespace {

using Json = nlohmann::json;

std::optional<Json> ReadJson(const std::string& path, std::string* error, const char* what) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot be read; the " + what + " belongs in data/tables/";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        return Json::parse(text.str());
    } catch (const Json::parse_error& e) {
        if (error) *error = path + ": not valid JSON (" + e.what() + ")";
        return std::nullopt;
    }
}

// Reads an optional field of `row` into `out`; false (with the message) when it has the wrong type.
template <class T>
bool Field(const Json& row, const char* name, T& out, const std::string& where, std::string* error,
           const char* expected) {
    auto it = row.find(name);
    if (it == row.end()) return true;
    const bool ok = std::is_same_v<T, bool>          ? it->is_boolean()
                    : std::is_same_v<T, int>         ? it->is_number_integer()
                    : std::is_same_v<T, std::string> ? it->is_string()
                                                     : false;
    if (!ok) {
        if (error) *error = where + ": \"" + name + "\" must be " + expected;
        return false;
    }
    out = it->get<T>();
    return true;
}

}  // namespace

const SessionAssistant::ChipInfo* SessionAssistant::FindChipInfo(const std::string& name) const {
    for (const ChipInfo& row : chipInfos)
        if (row.name == name) return &row;
    return nullptr;
}

std::optional<std::vector<SessionAssistant::ChipInfo>> SessionAssistant::LoadChipInfos(
    const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<std::vector<ChipInfo>> {
        if (error) *error = path + ": " + why;
        return std::nullopt;
    };
    std::ifstream in(path);
    if (!in) return fail("cannot be read");
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) return fail("is not valid JSON");
    if (!doc.is_array()) return fail("must be a list of rows");
    std::vector<ChipInfo> rows;
    for (size_t i = 0; i < doc.size(); ++i) {
        const nlohmann::json& r = doc[i];
        const std::string where = "row " + std::to_string(i + 1);
        if (!r.is_object()) return fail(where + " must be an object");
        ChipInfo info;
        if (!r.contains("name") || !r["name"].is_string() || r["name"].get<std::string>().empty())
            return fail(where + ": \"name\" must be a non-empty text");
        info.name = r["name"].get<std::string>();
        info.contentName = info.name;
        if (r.contains("contentName")) {
            if (!r["contentName"].is_string())
                return fail(where + ": \"contentName\" must be text");
            info.contentName = r["contentName"].get<std::string>();
        }
        if (r.contains("color")) {
            if (!r["color"].is_boolean()) return fail(where + ": \"color\" must be true or false");
            info.color = r["color"].get<bool>();
        }
        if (r.contains("shirtName") && r["shirtName"].is_string())
            info.shirtName = r["shirtName"].get<std::string>();
        rows.push_back(std::move(info));
    }
    return rows;
}

std::optional<std::vector<SessionAssistant::Combinations>> SessionAssistant::LoadCombinations(
    const std::string& path, std::string* error) {
    auto json = ReadJson(path, error, "pattern table");
    if (!json) return std::nullopt;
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
        if (!Field(row, "priority", c.priority, where, error, "an integer") ||
            !Field(row, "chip", c.chip, where, error, "a chip kind name") ||
            !Field(row, "horizontal", c.horizontal, where, error, "true or false") ||
            !Field(row, "vertical", c.vertical, where, error, "true or false") ||
            !Field(row, "square", c.square, where, error, "true or false") ||
            !Field(row, "minCount", c.minCount, where, error, "an integer"))
            return std::nullopt;
        if (c.chip.empty()) {
            if (error)
                *error = where +
                         ": \"chip\" names the special chip to create, for example \"HLineBomb\"";
            return std::nullopt;
        }
        const auto& kinds = MixTable::KindNames();
        if (std::find(kinds.begin(), kinds.end(), c.chip) == kinds.end()) {
            if (error) *error = where + ": \"" + c.chip + "\" is not a chip kind";
            return std::nullopt;
        }
        out.push_back(std::move(c));
    }
    return out;
}

void SessionAssistant::SortCombinations(std::vector<Combinations>& rows) {
    std::sort(rows.begin(), rows.end(),
              [](const Combinations& a, const Combinations& b) { return a.priority < b.priority; });
}

std::optional<std::vector<SessionAssistant::Mix>> SessionAssistant::LoadMixes(
    const std::string& path, std::string* error) {
    auto rows = MixTable::Load(path, error);
    if (!rows) return std::nullopt;
    std::vector<Mix> out;
    out.reserve(rows->size());
    for (const MixRow& r : *rows) out.push_back(Mix{Pair<std::string>(r.a, r.b), r.function});
    return out;
}
