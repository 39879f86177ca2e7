/*
 * Turns the JSON mix table into checked rows and looks pairs of chip kinds up in them. Load reads
 * the text and hands it to Parse, which stops at the first bad row, so a caller gets the whole
 * table or an error, never a part. Find does the matching for both uses: Parse asks it whether a
 * pair is already listed, and Mix::FindMix searches the session's rows with it.
 */
#include "board/MixTable.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "board/SessionLink.h"
#include "engine/Untrusted.h"

namespace {

// A null `error` drops the message. The callers here ignore the result and return nullopt
// themselves.
bool Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

}  // namespace

// The names a row may give as `function` when this kind is its target. Parse refuses other names,
// so a new entry point has to be added here before the table can use it; an empty list means the
// kind can only be the second of a pair.
std::vector<std::string> MixTable::EntryPointsOf(ChipKind kind) {
    switch (kind) {
        case ChipKind::SimpleBomb:
            return {"SimpleMix"};
        case ChipKind::CrossBomb:
        case ChipKind::HLineBomb:
        case ChipKind::VLineBomb:
            return {"CrossMix", "CrossSimpleMix", "LineMix"};
        case ChipKind::ColorBomb:
            return {"ColorMix"};
        case ChipKind::UltraColorBomb:
        case ChipKind::BigBomb:
            return {"UltraColorMix"};
        case ChipKind::RainbowHeart:
            return {"RainbowMix"};
        case ChipKind::Ladybird:
            return {"LadybirdsMix"};
        default:
            return {};
    }
}

const Mix* Mix::FindMix(ChipKind _a, ChipKind _b) {
    const SessionLink* session = SessionLink::main.get();
    return session ? MixTable::Find(session->Mixes(), _a, _b) : nullptr;
}

// The result points into `rows`, so it is valid only until that vector changes or is destroyed.
const Mix* MixTable::Find(const std::vector<Mix>& rows, ChipKind x, ChipKind y) {
    for (const Mix& r : rows)
        if (r.Compare(x, y)) return &r;
    return nullptr;
}

std::optional<std::vector<Mix>> MixTable::Load(const std::string& path, std::string* error) {
    std::string why;
    const auto text = engine::ReadUntrustedFile(path, engine::kMaxDataFileBytes, &why);
    if (!text) {
        // rfind with position 0 tests for a prefix: the hint about the file's place is added only
        // when the reason starts with "cannot be read".
        Fail(error, path + ": " + why +
                        (why.rfind("cannot be read", 0) == 0
                             ? "; the mix table belongs in data/tables/mixes.json"
                             : ""));
        return std::nullopt;
    }
    return Parse(*text, path, error);
}

std::optional<std::vector<Mix>> MixTable::Parse(const std::string& text, const std::string& source,
                                                std::string* error) {
    std::string why;
    const std::optional<nlohmann::json> parsed = engine::ParseUntrustedJson(text, &why);
    if (!parsed) {
        Fail(error, source + ": " + why);
        return std::nullopt;
    }
    const nlohmann::json& doc = *parsed;
    // The order of the tests matters: `doc` is const, and operator[] on a const json object needs
    // the key to exist.
    if (!doc.is_object() || !doc.contains("mixes") || !doc["mixes"].is_array()) {
        Fail(error, source + ": expected an object with an array \"mixes\"");
        return std::nullopt;
    }
    std::vector<Mix> rows;
    const auto& list = doc["mixes"];
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& item = list[i];
        // Messages count rows from 1, so index 0 is reported as "row 1".
        const std::string where = source + ", row " + std::to_string(i + 1);
        if (!item.is_object() || !item.contains("pair") || !item["pair"].is_array() ||
            item["pair"].size() != 2 || !item["pair"][0].is_string() ||
            !item["pair"][1].is_string()) {
            Fail(error, where + ": \"pair\" must be two chip kind names, target first");
            return std::nullopt;
        }
        if (!item.contains("function") || !item["function"].is_string()) {
            Fail(error, where + ": \"function\" must name the entry point to call");
            return std::nullopt;
        }
        Mix row;
        row.function = item["function"].get<std::string>();
        // Side 0 fills pair.a, the target, and side 1 fills pair.b. Both were checked to be
        // strings above, which get_ref relies on.
        for (int side = 0; side < 2; ++side) {
            const std::string& name = item["pair"][side].get_ref<const std::string&>();
            const std::optional<ChipKind> kind = FindChipKind(name);
            if (!kind) {
                Fail(error, where + ": unknown chip kind \"" + engine::Excerpt(name) +
                                "\"; use one of the kind names of the chip-kind table");
                return std::nullopt;
            }
            (side == 0 ? row.pair.a : row.pair.b) = *kind;
        }
        // Only the target is asked, since the entry point runs on it: SimpleBomb with CrossBomb
        // must use "SimpleMix", while CrossBomb with SimpleBomb may use "CrossMix",
        // "CrossSimpleMix" or "LineMix".
        const auto offered = EntryPointsOf(row.pair.a);
        if (std::find(offered.begin(), offered.end(), row.function) == offered.end()) {
            std::string list;
            for (const auto& f : offered) list += (list.empty() ? "" : ", ") + f;
            Fail(error, where + ": \"" + ChipKindName(row.pair.a) + "\" has no entry point \"" +
                            engine::Excerpt(row.function) + "\"" +
                            (list.empty() ? "; it cannot be a mix target" : "; it offers " + list));
            return std::nullopt;
        }
        // Find ignores the order, so a pair listed again with its kinds reversed is refused too.
        // Such a row could never take effect, because lookups return the first match.
        if (const Mix* earlier = Find(rows, row.pair.a, row.pair.b)) {
            Fail(error, where + ": the pair (" + ChipKindName(row.pair.a) + ", " +
                            ChipKindName(row.pair.b) + ") is already listed with \"" +
                            earlier->function + "\"; keep one row per pair");
            return std::nullopt;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}
