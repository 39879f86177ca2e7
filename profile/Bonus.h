#pragma once
// A level's gift: the items handed out, one by one, on the first win of that level.
#include <string>
#include <vector>

struct Bonus {
    int level = 0;
    std::vector<std::string> itemid;  // item keys
    std::vector<int> number;          // amounts, one per key
};
