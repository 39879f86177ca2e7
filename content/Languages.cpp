/*
 * Holds the one list of languages the game offers and sets up the phrase service from it. The same
 * list limits what --language accepts, so a language added here reaches the service, the option
 * and its help text together, and needs a phrase file in the languages folder.
 */
#include "content/Languages.h"

#include <algorithm>
#include <string>

#include "board/GameData.h"
#include "engine/AppOptions.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "services/LocalizationAssistant.h"

using engine::SystemLanguage;

namespace content {

const std::vector<SystemLanguage>& GameLanguages() {
    static const std::vector<SystemLanguage> languages = {
        SystemLanguage::English, SystemLanguage::German, SystemLanguage::French,
        SystemLanguage::Spanish, SystemLanguage::Russian};
    return languages;
}

engine::GameObject* CreateLocalization(engine::Runtime& runtime) {
    if (LocalizationAssistant* existing = LocalizationAssistant::main.get())
        return &existing->gameObject();
    // Inactive while it is authored: it reads the save and loads its phrases on waking.
    engine::GameObject* obj = runtime.CreateObject("LocalizationAssistant");
    obj->SetActive(false);
    auto* loc = obj->AddComponent<LocalizationAssistant>();
    loc->languages = GameLanguages();
    loc->current_language = SystemLanguage::English;
    loc->default_language = SystemLanguage::English;
    loc->folder = GameData::Path("languages/");
    // Goes to runLanguage and leaves current_language alone, so the choice counts for this run
    // only.
    if (auto name = engine::AppOptions::Value("--language"))
        loc->runLanguage = engine::ParseSystemLanguage(*name);
    // Waking must come last, after the languages, folder and run language are set.
    obj->SetActive(true);
    return obj;
}

void RegisterLanguageOptions() {
    std::string names;
    for (SystemLanguage l : GameLanguages())
        names += (names.empty() ? "" : ", ") + engine::SystemLanguageName(l);
    engine::AppOptions::Register(
        "--language", true, "NAME  play in language NAME this run (" + names + ")",
        [](const std::string& v) {
            // A name can parse as a system language and still not be one the game is written in,
            // so both are checked.
            const auto language = engine::ParseSystemLanguage(v);
            const auto& all = GameLanguages();
            return language && std::find(all.begin(), all.end(), *language) != all.end();
        });
}

}  // namespace content
