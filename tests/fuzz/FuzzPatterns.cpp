// The special-chip pattern table, read from any text.
#include <string>

#include "session/SessionAssistant.h"
#include "tests/fuzz/FuzzTarget.h"

FUZZ_TARGET(patterns) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto rows = SessionAssistant::ParseCombinations(text, "combinations.json", &error);
    if (!rows) {
        FUZZ_CHECK(error.rfind("combinations.json", 0) == 0);
        return 0;
    }
    // The session sorts what it read and looks rows up by a match's shape.
    SessionAssistant::SortCombinations(*rows);
    SessionAssistant::Solution line;
    line.h = true;
    line.count = 5;
    const int row = FitCombination(*rows, line);
    FUZZ_CHECK(row >= -1 && row < static_cast<int>(rows->size()));
    return 0;
}
