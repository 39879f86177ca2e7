// A level file as a designer or anyone else may write it: LevelFiles::Parse must refuse
// or read it, and what it reads must hold to the ranges it promises.
#include <set>
#include <string>
#include <utility>

#include "board/Level.h"
#include "board/MixTable.h"
#include "tests/fuzz/FuzzTarget.h"

FUZZ_TARGET(level) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto level = LevelFiles::Parse(text, "fuzz.json", ChipKindNames(), &error);
    if (!level) {
        FUZZ_CHECK(error.rfind("fuzz.json: ", 0) == 0);
        // A message stays readable whatever the file held.
        FUZZ_CHECK(error.size() < 1000);
        return 0;
    }
    FUZZ_CHECK(level->width >= 1 && level->width <= LevelProfile::maxSize);
    FUZZ_CHECK(level->height >= 1 && level->height <= LevelProfile::maxSize);
    FUZZ_CHECK(level->colorCount >= 3 && level->colorCount <= 6);
    FUZZ_CHECK(level->limit >= 1 && level->limit <= LevelFiles::kMaxLimit);
    FUZZ_CHECK(!level->slots.empty());
    std::set<std::pair<int, int>> cells;
    for (const SlotSettings& s : level->slots) {
        FUZZ_CHECK(s.position.x >= 0 && s.position.x < level->width);
        FUZZ_CHECK(s.position.y >= 0 && s.position.y < level->height);
        FUZZ_CHECK(cells.emplace(s.position.x, s.position.y).second);
        FUZZ_CHECK(s.color_id >= 0 && s.color_id <= 6);
        FUZZ_CHECK(s.tags.size() <= LevelFiles::kMaxTags);
    }
    return 0;
}
