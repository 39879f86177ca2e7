#pragma once
// Rows of the authored tables (data/tables/) that the board reads.
#include <string>

// One row of the chip-kind table (data/tables/chipInfos.json).
struct ChipInfo {
    std::string name;         // kind name used by levels and power-up requests
    std::string contentName;  // content-key prefix of the kind
    bool color = true;        // the kind comes in the six colours
    std::string shirtName;
};
