#pragma once
// The authored tables of the chips (data/tables/): the chip kinds, the patterns that
// leave special chips, and the mixes of two special chips.
#include <string>
#include <vector>

#include "board/MixTable.h"

// One row of the chip-kind table (data/tables/chipInfos.json).
struct ChipInfo {
    std::string name;                // kind name used by levels and power-up requests
    ChipKind kind = ChipKind::None;  // the same, read once
    std::string contentName;         // content-key prefix of the kind
    bool color = true;               // the kind comes in the six colours
    std::string shirtName;
};

// One row of the pattern table (data/tables/combinations.json): which special chip a
// match of a given shape leaves behind.
struct Combinations {
    int priority = 0;
    ChipKind chip = ChipKind::None;  // kind to create
    bool horizontal = true;
    bool vertical = true;
    bool square = false;  // a 2x2 match, and then nothing else is looked at
    int minCount = 4;
};

// The three tables of one data folder, rows in file order.
struct ChipTables {
    std::vector<ChipInfo> chipInfos;
    std::vector<Combinations> combinations;
    std::vector<Mix> mixes;
    // What was wrong with the files, one message per table that could not be read.
    std::vector<std::string> errors;
};
