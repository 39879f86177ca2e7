#pragma once
// The phrases of the language in use, as a key-to-text table: every text the player
// reads is looked up here by key. The language comes from the save ("Language"), from
// the command line for one run, or from the drop-down of the settings page. Each
// language's phrases are one XML file, "<folder><Name>.xml":
//
//   <phrases>
//     <phrase key="button_play" text="Play"/>
//   </phrases>
//
// (the first attribute of a phrase is its key, the second its text, whatever their
// names; "&#10;" starts a new line).
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PerGame.h"
#include "engine/SystemLanguage.h"

// Implemented by components that show phrases: the keys they look up, so a checker can
// tell which keys a language must have.
class INeedLocalization {
  public:
    virtual ~INeedLocalization() = default;
    virtual std::vector<std::string> RequriedLocalizationKeys() const = 0;
};

class LocalizationAssistant : public engine::Component {
  public:
    using Phrases = std::unordered_map<std::string, std::string>;

    static engine::PerGamePtr<engine::Handle<LocalizationAssistant>> main;
    static constexpr const char* kLanguageKey = "Language";
    // A phrase file is authored text of a few kilobytes; anything past these is refused.
    static constexpr size_t kMaxFileBytes = 1 << 20;
    static constexpr size_t kMaxPhrases = 20000;

    // Authored: set before the component wakes (its object inactive until then).
    std::vector<engine::SystemLanguage> languages;
    engine::SystemLanguage current_language = engine::SystemLanguage::English;
    engine::SystemLanguage default_language = engine::SystemLanguage::English;
    bool use_system_language_by_default = false;  // not consulted
    std::string folder;                           // where the phrase files are, ending with '/'
    // The language of this run alone (the command line): used instead of the stored
    // one, and not stored.
    std::optional<engine::SystemLanguage> runLanguage;

    Phrases phrases;

    // The text of `key`. A key with no phrase is added with itself as its text, so the
    // lookup shows the key and the same key is not searched for again.
    const std::string& operator[](const std::string& key);
    // Switches to `language`: stores its name under "Language" (saved at once) and
    // reloads the phrases.
    void LearnLanguage(engine::SystemLanguage language);
    // Whether the language is one of `languages`.
    bool Supports(engine::SystemLanguage language) const;

    // The phrases of `language` from its file in `folder`. A file that cannot be read
    // or parsed gives an empty table and a log line naming the file and what is wrong.
    static Phrases Load(engine::SystemLanguage language, const std::string& folder);
    static std::string PathOf(engine::SystemLanguage language, const std::string& folder);
    // A strict reading of one phrase file; nullopt with `error` naming the file, the
    // line and the fix.
    static std::optional<Phrases> ReadPhraseFile(const std::string& path, std::string* error);
    static std::optional<Phrases> ParsePhrases(std::string_view xml, const std::string& fileName,
                                               std::string* error);

    // The text of `key` in the running game's language, or the key itself when no
    // localization runs (plain tests).
    static std::string Text(const std::string& key);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void Use(engine::SystemLanguage language, bool store);
};
