/*
 * Turns a language value into its English name and back through one table. Both directions use the
 * position in that table as the enum's number, so the table order and the enum have to agree.
 */
#include "engine/SystemLanguage.h"

#include <array>

namespace engine {
namespace {

// Position is the value: "English" stands at 10 and "Unknown" at 42. A name added or moved in the
// middle renumbers those after it. The size is fixed at 43, so a missing name would leave a null
// pointer at the end, which SystemLanguageName could not turn into a string.
constexpr std::array<const char*, 43> kNames = {"Afrikaans",
                                                "Arabic",
                                                "Basque",
                                                "Belarusian",
                                                "Bulgarian",
                                                "Catalan",
                                                "Chinese",
                                                "Czech",
                                                "Danish",
                                                "Dutch",
                                                "English",
                                                "Estonian",
                                                "Faroese",
                                                "Finnish",
                                                "French",
                                                "German",
                                                "Greek",
                                                "Hebrew",
                                                "Hungarian",
                                                "Icelandic",
                                                "Indonesian",
                                                "Italian",
                                                "Japanese",
                                                "Korean",
                                                "Latvian",
                                                "Lithuanian",
                                                "Norwegian",
                                                "Polish",
                                                "Portuguese",
                                                "Romanian",
                                                "Russian",
                                                "SerboCroatian",
                                                "Slovak",
                                                "Slovenian",
                                                "Spanish",
                                                "Swedish",
                                                "Thai",
                                                "Turkish",
                                                "Ukrainian",
                                                "Vietnamese",
                                                "ChineseSimplified",
                                                "ChineseTraditional",
                                                "Unknown"};

}  // namespace

std::string SystemLanguageName(SystemLanguage language) {
    const int i = static_cast<int>(language);
    // An enum can carry a number outside the table, such as one cast from an int. 43 or -1 gives
    // an empty string here instead of a read outside the array.
    if (i < 0 || i >= static_cast<int>(kNames.size())) return {};
    return kNames[i];
}

std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name) {
    // Compares whole names with case, so "english" fails and "Chinese" does not match
    // "ChineseSimplified". "Unknown" is an entry like the others and yields a value, while nullopt
    // means the name is not in the table.
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<SystemLanguage>(i);
    return std::nullopt;
}

}  // namespace engine
