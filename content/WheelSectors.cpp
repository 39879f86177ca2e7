#include "content/WheelSectors.h"

#include "content/BoosterArt.h"

namespace content {

// Coins come most often, a booster about every third spin; the big coin sector and
// the free spin are rare.
std::vector<SpinWheelReward> WheelSectors() {
    return {{ItemIcon("seed"), {"seed:20"}, 6},  {ItemIcon("spoon"), {"spoon:1"}, 3},
            {ItemIcon("seed"), {"seed:50"}, 4},  {ItemIcon("rocket"), {"rocket:1"}, 3},
            {ItemIcon("spin"), {"spin:1"}, 1},   {ItemIcon("finger"), {"finger:1"}, 3},
            {ItemIcon("seed"), {"seed:100"}, 1}, {ItemIcon("xbomb"), {"xbomb:1", "seed:10"}, 2}};
}

}  // namespace content
