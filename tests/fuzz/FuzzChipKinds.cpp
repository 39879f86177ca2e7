// The chip-kind table, read from any text.
#include <string>

#include "session/SessionAssistant.h"
#include "tests/fuzz/FuzzTarget.h"

FUZZ_TARGET(chip_kinds) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto rows = SessionAssistant::ParseChipInfos(text, "chipInfos.json", &error);
    // A refusal has to name the source it was given, and an accepted table may hold no row without
    // a name; an empty table passes.
    if (!rows)
        FUZZ_CHECK(error.rfind("chipInfos.json: ", 0) == 0);
    else
        for (const auto& row : *rows) FUZZ_CHECK(!row.name.empty());
    return 0;
}
