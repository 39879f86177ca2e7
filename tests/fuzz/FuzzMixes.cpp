// The mix table, read from any text.
#include <string>

#include "board/MixTable.h"
#include "tests/fuzz/FuzzTarget.h"

FUZZ_TARGET(mixes) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto rows = MixTable::Parse(text, "mixes.json", &error);
    if (!rows) {
        FUZZ_CHECK(error.rfind("mixes.json", 0) == 0);
        return 0;
    }
    // One row per unordered pair: each finds itself.
    for (const Mix& r : *rows) FUZZ_CHECK(MixTable::Find(*rows, r.pair.b, r.pair.a) == &r);
    return 0;
}
