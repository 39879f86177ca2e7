#pragma once
// A live label: a pattern text with placeholders in braces ("Level {n}") whose
// placeholders are filled with live values of the game. Each mask maps a placeholder
// to a word, a named value source of one shared table ("CurrentLevel", "LifesCount",
// ...), or, for UpdateLabel2, to a fixed replacement text. The pattern is a phrase of
// the language in use (`localized`, `key`) or a literal `text`.
//
//   auto* live = label->gameObject().AddComponent<DinaLabel>();   // object inactive
//   live->localized = true;
//   live->key = "hud_level";                                      // "Level {n}"
//   live->masks = {{"n", "CurrentLevel"}};
//
// A label refreshes when it is enabled, on every ItemCounter::RefreshAll() (which the
// language drop-down raises too), and with `update` every `delay` seconds of real time.
// When a value is missing (no level, no session, a word that does not exist) the
// label keeps the text it had.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PerGame.h"
#include "services/LocalizationAssistant.h"

namespace engine {
class UILabel;
}

class DinaLabel : public engine::Component, public INeedLocalization {
  public:
    struct Mask {
        std::string key;    // the placeholder's name, without braces
        std::string value;  // a word name, or the replacement text (UpdateLabel2)
        Mask() = default;
        Mask(std::string k, std::string v) : key(std::move(k)), value(std::move(v)) {}
    };
    // A value source: its text, or nullopt when what it reads is missing.
    using Word = std::function<std::optional<std::string>()>;

    engine::Handle<engine::UILabel> label;  // found on the same object when it wakes
    bool localized = false;
    std::string key;
    std::string text;
    bool update = false;
    float delay = 0.2f;
    float lastTime = 0;
    std::vector<Mask> masks;
    // The masks hold replacement texts, not words: every refresh is UpdateLabel2, so
    // the label still follows a change of language.
    bool fixedValues = false;

    // Fills the pattern from the word table and writes it; keeps the old text when
    // a value is missing.
    void UpdateLabel();
    // Fills every placeholder with its mask's value text itself.
    void UpdateLabel2();
    // The pattern: the phrase of `key` when localized, otherwise `text`.
    std::string GetText() const;
    // This label's key (when localized) and the phrases its words look up: the names of
    // every goal kind ("TargetModeName") and "full" ("NextLifeTimer").
    std::vector<std::string> RequriedLocalizationKeys() const override;

    // The word table, filled once: spec words first in their fixed order, then the
    // game's own.
    static void Initialize();
    static engine::PerGame<bool> initialized;
    static const std::vector<std::pair<std::string, Word>>& words();
    static const Word* FindWord(const std::string& name);

    // Seconds as the countdowns show them: up to the next whole second, "mm:ss"
    // (75.2 gives 01:16, 5 gives 00:05).
    static std::string TimerFormat(float seconds);
    // "{key}" replaced by `value` everywhere in `pattern`.
    static std::string ReplaceAll(std::string pattern, const std::string& key,
                                  const std::string& value);

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Refresh();
    void Write(const std::string& result);
    int subscription_ = 0;
    bool subscribed_ = false;
};

// Values of words whose owners are built in rooms of their own (the booster shelf,
// the reward wheel). Unset: the value is missing and the label keeps its text.
struct DinaLabelSources {
    static inline engine::PerGame<std::function<std::optional<std::string>()>> boosterSelectedName;
    static inline engine::PerGame<std::function<std::optional<std::string>()>>
        boosterSelectedPackDescription;
    static inline engine::PerGame<std::function<std::optional<std::string>()>> spinCost;
    static inline engine::PerGame<std::function<std::optional<std::string>()>> lastReward;
};
