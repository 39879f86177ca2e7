#include "content/StoreCatalogue.h"

namespace content {

std::vector<MosaicStoreAssistant::ItemInfo> StoreCatalogue() {
    return {{"Life", "life"},
            {"Coins", "seed"},
            {"Free spin", "spin"},
            {"Hammer", "spoon"},
            {"Magic finger", "finger"},
            {"Big bomb", "xbomb"},
            {"Rocket", "rocket"},
            {"Triple rocket", "xrocket"},
            {"Switch", "hand"},
            {"Shaker", "shaker"},
            {"Bomb pair", "bombs"},
            {"Ladybirds", "ladybird"},
            {"Rainbow hearts", "rainbow"},
            {"Five moves", "move"},
            {"Fifteen seconds", "time"}};
}

// A first win pays 20 coins and every later win 10: a hammer costs about three wins,
// the start-up boosters that last a whole level about six.
const std::vector<StoreOffer>& StoreOffers() {
    static const std::vector<StoreOffer> offers = {
        {"spoon", 30}, {"finger", 40}, {"xbomb", 50}, {"rocket", 40},  {"xrocket", 70},
        {"hand", 30},  {"shaker", 20}, {"bombs", 60}, {"rainbow", 80}, {"ladybird", 60},
        {"move", 40},  {"time", 40},   {"spin", 30},
    };
    return offers;
}

int StorePrice(const std::string& id) {
    for (const StoreOffer& offer : StoreOffers())
        if (offer.id == id) return offer.price;
    return 0;
}

}  // namespace content
