#pragma once
// The phrase files against the game: every key the game's pages, components and
// content need, checked in every language. A key missing from a language would show
// as the key itself; a key no part of the game asks for is dead text to translate.
//
//   const auto keys = content::RequiredPhraseKeys();
//   const auto report = content::CheckLanguages(keys, GameData::Path("languages/"));
//   std::cout << content::FormatLanguageReport(report);   // ok() when nothing is wrong
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace content {

// Asks every component of `runtime`'s scene that shows phrases (INeedLocalization),
// active or not, for its keys.
std::set<std::string> CollectPhraseKeys(const engine::Runtime& runtime);
// The keys of the whole game: both scenes built headless in a runtime of their own.
std::set<std::string> RequiredPhraseKeys();

struct LanguageReport {
    std::set<std::string> required;
    std::map<std::string, std::vector<std::string>> missing;  // language -> keys
    std::map<std::string, std::vector<std::string>> unused;   // language -> keys
    std::map<std::string, std::string> unreadable;            // language -> why
    bool ok() const { return missing.empty() && unused.empty() && unreadable.empty(); }
};

// Reads every language's phrase file in `folder`.
LanguageReport CheckLanguages(const std::set<std::string>& required, const std::string& folder);
// One line per problem, naming the language and the key; a summary line at the end.
std::string FormatLanguageReport(const LanguageReport& report);

}  // namespace content
