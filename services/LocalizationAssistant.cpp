/*
 * Chooses a language, loads its phrases from an XML file and answers lookups from that table.
 * Awake picks the first language and LearnLanguage changes it; both go through Use, which replaces
 * the whole table by way of Load, ReadPhraseFile and ParsePhrases. The two readers return nullopt
 * with a message, which Load turns into a logged error and an empty table, so lookups then show
 * the keys themselves. Text finds the table through `main`, which Awake sets.
 */
#include "services/LocalizationAssistant.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>

#include "engine/Log.h"
#include "engine/SettingsStore.h"

using engine::SystemLanguage;

engine::PerGamePtr<engine::Handle<LocalizationAssistant>> LocalizationAssistant::main;

namespace {

int LineAt(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + offset, '\n'));
}

}  // namespace

void LocalizationAssistant::Awake() {
    main = this;
    engine::SettingsStore& store = engine::SettingsStore::Current();
    SystemLanguage language = current_language;
    if (store.HasKey(kLanguageKey)) {
        // A stored name that is no language at all (a hand-edited or damaged save) is
        // treated like a language the game does not have: the player still gets text.
        const std::string stored = store.GetString(kLanguageKey);
        const auto parsed = engine::ParseSystemLanguage(stored);
        language = parsed && Supports(*parsed) ? *parsed : SystemLanguage::English;
        if (!parsed)
            engine::Log::Warning("System", "Language",
                                 "the stored language \"" + stored + "\" is not a language name");
    }
    // English may be missing from `languages` too: with German and French listed in that order, a
    // stored Spanish becomes English above and German here. An empty list leaves the language as
    // it is.
    if (!Supports(language) && !languages.empty()) language = languages.front();
    // A run language the game doesn't list is ignored, and the choice made above is used and
    // stored as usual.
    if (runLanguage && Supports(*runLanguage)) {
        Use(*runLanguage, false);
        return;
    }
    Use(language, true);
}

void LocalizationAssistant::OnDestroy() {
    // Another instance may have taken `main` in its own Awake; clearing it then would cut that one
    // off from Text.
    if (main.get() == this) main.reset();
}

bool LocalizationAssistant::Supports(SystemLanguage language) const {
    return std::find(languages.begin(), languages.end(), language) != languages.end();
}

void LocalizationAssistant::LearnLanguage(SystemLanguage language) {
    Use(language, true);
}

// Doesn't check `languages`: a language without a phrase file is still made current, with an empty
// table.
void LocalizationAssistant::Use(SystemLanguage language, bool store) {
    const std::string name = engine::SystemLanguageName(language);
    engine::Log::Info("System", "Language", name);
    current_language = language;
    if (store) {
        engine::SettingsStore& settings = engine::SettingsStore::Current();
        settings.SetString(kLanguageKey, name);
        settings.Save();
    }
    // Drops every old phrase, including keys that operator[] added, so references it returned
    // earlier are no longer valid.
    phrases = Load(language, folder);
}

const std::string& LocalizationAssistant::operator[](const std::string& key) {
    auto it = phrases.find(key);
    // An unordered_map keeps its elements in place when it grows, so adding a key leaves
    // references returned for other keys valid.
    if (it == phrases.end()) it = phrases.emplace(key, key).first;
    return it->second;
}

std::string LocalizationAssistant::Text(const std::string& key) {
    if (LocalizationAssistant* self = main.get()) return (*self)[key];
    return key;
}

std::string LocalizationAssistant::PathOf(SystemLanguage language, const std::string& folder) {
    return folder + engine::SystemLanguageName(language) + ".xml";
}

LocalizationAssistant::Phrases LocalizationAssistant::Load(SystemLanguage language,
                                                           const std::string& folder) {
    std::string error;
    if (auto phrases = ReadPhraseFile(PathOf(language, folder), &error)) return *phrases;
    engine::Log::Error("System", "Language", error);
    return {};
}

std::optional<LocalizationAssistant::Phrases> LocalizationAssistant::ReadPhraseFile(
    const std::string& path, std::string* error) {
    // With an error_code, a missing path is reported through `ec` rather than thrown.
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || !std::filesystem::is_regular_file(path, ec)) {
        if (error)
            *error = path + ": the phrase file cannot be read (is the data folder complete?)";
        return std::nullopt;
    }
    // Checked before reading, so an oversized file is never brought into memory.
    if (size > kMaxFileBytes) {
        if (error)
            *error = path + ": " + std::to_string(size) +
                     " bytes, more than a phrase file may hold (" + std::to_string(kMaxFileBytes) +
                     ")";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Tests `in`, not `bytes`: inserting an empty buffer marks `bytes` as failed, so an empty file
    // passes here and is left to ParsePhrases.
    if (!in) {
        if (error) *error = path + ": the phrase file cannot be read";
        return std::nullopt;
    }
    return ParsePhrases(bytes.str(), path, error);
}

std::optional<LocalizationAssistant::Phrases> LocalizationAssistant::ParsePhrases(
    std::string_view xml, const std::string& fileName, std::string* error) {
    // Gives messages the form "file:line: what", the line being worked out from a byte offset in
    // `xml`.
    auto fail = [&](size_t offset, const std::string& what) -> std::optional<Phrases> {
        if (error) *error = fileName + ":" + std::to_string(LineAt(xml, offset)) + ": " + what;
        return std::nullopt;
    };
    // Repeated here because ParsePhrases is public and can be given text that never went through
    // ReadPhraseFile.
    if (xml.size() > kMaxFileBytes) return fail(0, "more bytes than a phrase file may hold");
    pugi::xml_document doc;
    // No DOCTYPE is read (no entities beyond XML's own five).
    const pugi::xml_parse_result parsed =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed)
        return fail(static_cast<size_t>(parsed.offset),
                    std::string("not well-formed XML (") + parsed.description() + ")");
    const pugi::xml_node root = doc.document_element();
    if (!root) return fail(0, "no document element: write <phrases> ... </phrases>");
    Phrases out;
    for (const pugi::xml_node phrase : root.children()) {
        // Loose text between the elements is a child node too; it is skipped, while an element of
        // whatever name counts as a phrase.
        if (phrase.type() != pugi::node_element) continue;
        const size_t at = static_cast<size_t>(phrase.offset_debug());
        const pugi::xml_attribute key = phrase.first_attribute();
        // Taken by position, so attributes after the second are ignored.
        const pugi::xml_attribute text = key ? key.next_attribute() : pugi::xml_attribute();
        if (!key || !text)
            return fail(at, "<" + std::string(phrase.name()) +
                                "> needs two attributes, the key and the text: write <phrase "
                                "key=\"...\" text=\"...\"/>");
        if (*key.value() == '\0') return fail(at, "a phrase with an empty key");
        // A repeated key replaces its earlier text without adding an entry, so it is still
        // accepted when the table is full.
        if (out.size() >= kMaxPhrases && !out.count(key.value()))
            return fail(at, "more phrases than a phrase file may hold");
        out[key.value()] = text.value();
    }
    return out;
}
