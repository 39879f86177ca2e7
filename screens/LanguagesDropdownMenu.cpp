/*
 * Fills a drop-down with the game's languages and switches the language when one is picked. An
 * option's index is also its index in LocalizationAssistant's languages, which links Awake, Select
 * and OnChange.
 */
#include "screens/LanguagesDropdownMenu.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/ui/UIDropdown.h"
#include "profile/ItemCounter.h"

std::string LanguagesDropdownMenu::NativeName(engine::SystemLanguage language,
                                              const std::string& folder) {
    const auto phrases = LocalizationAssistant::Load(language, folder);
    const auto it = phrases.find("language_name");
    return it != phrases.end() ? it->second : engine::SystemLanguageName(language);
}

void LanguagesDropdownMenu::Awake() {
    if (!dropdown) dropdown = gameObject().GetComponent<engine::UIDropdown>();
    engine::UIDropdown* menu = dropdown.get();
    const LocalizationAssistant* loc = LocalizationAssistant::main.get();
    if (!menu || !loc) return;
    menu->options.clear();
    // Options follow the order of loc->languages with none left out; skipping one here would make
    // OnChange pick the wrong language.
    for (engine::SystemLanguage l : loc->languages)
        menu->options.push_back(NativeName(l, loc->folder));
    Select();
    const engine::Handle<LanguagesDropdownMenu> self(this);
    subscription_ = menu->onValueChanged.Add([self](int index) {
        if (self) self->OnChange(index);
    });
}

// Brings the shown choice up to date if the language was changed while the menu was hidden.
void LanguagesDropdownMenu::OnEnable() {
    Select();
}

// Sets the value without notifying, so showing the current language does not come back through
// OnChange as a choice.
void LanguagesDropdownMenu::Select() {
    engine::UIDropdown* menu = dropdown.get();
    const LocalizationAssistant* loc = LocalizationAssistant::main.get();
    if (!menu || !loc) return;
    const auto it = std::find(loc->languages.begin(), loc->languages.end(), loc->current_language);
    if (it != loc->languages.end())
        menu->SetValueWithoutNotify(static_cast<int>(it - loc->languages.begin()));
}

void LanguagesDropdownMenu::OnChange(int index) {
    LocalizationAssistant* loc = LocalizationAssistant::main.get();
    if (!loc || index < 0 || index >= static_cast<int>(loc->languages.size())) return;
    // Picking the current language again would only reload the phrases and rebuild the labels for
    // nothing.
    if (loc->languages[index] == loc->current_language) return;
    loc->LearnLanguage(loc->languages[index]);
    // Every live label rebuilds its text in the new language.
    ItemCounter::RefreshAll();
}
