#pragma once
// The language choice of the settings page: a drop-down of the game's languages, each
// written in its own language ("Deutsch", "Русский") so a player can always find theirs.
// Choosing one switches the game's phrases and rebuilds every visible text.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "services/LocalizationAssistant.h"

namespace engine {
class UIDropdown;
}

class LanguagesDropdownMenu : public engine::Component, public INeedLocalization {
  public:
    engine::Handle<engine::UIDropdown> dropdown;  // found on waking

    // The name of a language as its own phrase file writes it ("language_name"); the
    // enumeration name when the file has none.
    static std::string NativeName(engine::SystemLanguage language, const std::string& folder);
    void OnChange(int index);
    std::vector<std::string> RequriedLocalizationKeys() const override { return {"language_name"}; }

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    void Select();
    int subscription_ = 0;
};
