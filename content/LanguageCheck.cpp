/*
 * Compares the phrase keys the game asks for with those each language file holds. The needed keys
 * are gathered from built scenes and dialog prototypes, CheckLanguages sorts every difference into
 * a LanguageReport, and FormatLanguageReport turns that into text. Nothing is written back to the
 * phrase files.
 */
#include "content/LanguageCheck.h"

#include <algorithm>
#include <memory>
#include <sstream>

#include "content/Content.h"
#include "content/Languages.h"
#include "content/dialogs/Dialogs.h"
#include "engine/Backend.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "services/LocalizationAssistant.h"

namespace content {

// A key asked for by several components is kept once, as the result is a set.
std::set<std::string> CollectPhraseKeys(const engine::Runtime& runtime) {
    std::set<std::string> keys;
    for (const INeedLocalization* user : runtime.FindObjectsOfType<INeedLocalization>(true))
        for (const std::string& key : user->RequriedLocalizationKeys()) keys.insert(key);
    return keys;
}

std::set<std::string> RequiredPhraseKeys() {
    // Content has to be registered before the scenes are loaded by name and the dialogs looked up.
    RegisterContent();
    engine::Runtime runtime(std::make_unique<engine::HeadlessBackend>());
    std::set<std::string> keys;
    for (const char* scene : {"Loader", "Game"}) {
        runtime.LoadSceneNow(scene);
        // Collected before the next pass loads another scene into the same runtime.
        keys.merge(CollectPhraseKeys(runtime));
    }
    // Dialogs are made only when they open: their resources speak for them.
    for (const std::string& dialog : DialogNames())
        if (engine::GameObject* prototype = runtime.Prototype(dialog))
            for (const INeedLocalization* user :
                 prototype->GetComponentsInChildren<INeedLocalization>(true))
                for (const std::string& key : user->RequriedLocalizationKeys()) keys.insert(key);
    return keys;
}

LanguageReport CheckLanguages(const std::set<std::string>& required, const std::string& folder) {
    LanguageReport report;
    report.required = required;
    for (const engine::SystemLanguage language : GameLanguages()) {
        const std::string name = engine::SystemLanguageName(language);
        std::string error;
        const auto phrases = LocalizationAssistant::ReadPhraseFile(
            LocalizationAssistant::PathOf(language, folder), &error);
        // An unreadable file gives one entry with its reason, not a missing entry for every key.
        if (!phrases) {
            report.unreadable[name] = error;
            continue;
        }
        // The map entry appears only with its first missing key, so a complete language leaves the
        // map empty, as ok() expects.
        for (const std::string& key : required)
            if (!phrases->count(key)) report.missing[name].push_back(key);
        std::vector<std::string> unused;
        for (const auto& [key, text] : *phrases)
            if (!required.count(key)) unused.push_back(key);
        // Sorted so that the report does not depend on the order in which the phrases are stored.
        std::sort(unused.begin(), unused.end());
        if (!unused.empty()) report.unused[name] = std::move(unused);
    }
    return report;
}

std::string FormatLanguageReport(const LanguageReport& report) {
    std::ostringstream out;
    // Counts lines, not languages: one unreadable file and two missing keys elsewhere make "3
    // problems".
    size_t problems = 0;
    for (const auto& [language, why] : report.unreadable) {
        out << language << ": " << why << "\n";
        ++problems;
    }
    for (const auto& [language, keys] : report.missing)
        for (const std::string& key : keys) {
            out << language << ": missing key \"" << key << "\"\n";
            ++problems;
        }
    for (const auto& [language, keys] : report.unused)
        for (const std::string& key : keys) {
            out << language << ": key \"" << key << "\" is used by nothing\n";
            ++problems;
        }
    out << GameLanguages().size() << " languages, " << report.required.size()
        << " keys the game needs: ";
    if (problems == 0)
        out << "every language has every key, and no other\n";
    else
        out << problems << (problems == 1 ? " problem" : " problems") << "\n";
    return out.str();
}

}  // namespace content
