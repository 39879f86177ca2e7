// A phrase file of a language, from any bytes.
#include <string>
#include <string_view>

#include "services/LocalizationAssistant.h"
#include "tests/fuzz/FuzzTarget.h"

FUZZ_TARGET(phrases) {
    // The view copies nothing and need not end in a zero byte.
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto phrases = LocalizationAssistant::ParsePhrases(xml, "fuzz.xml", &error);
    if (!phrases) {
        FUZZ_CHECK(error.rfind("fuzz.xml:", 0) == 0);
        return 0;
    }
    // The cap bounds how much an accepted file can hold. A text may be empty, a key may not.
    FUZZ_CHECK(phrases->size() <= LocalizationAssistant::kMaxPhrases);
    for (const auto& [key, text] : *phrases) FUZZ_CHECK(!key.empty());
    return 0;
}
