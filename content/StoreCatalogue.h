#pragma once
// What the coin store lists and sells, authored here: every item a player can hold
// with its display name, and the offers of the store page with their prices in coins.
// The start-up booster buttons ask the same prices.
#include <string>
#include <vector>

#include "screens/MosaicStoreAssistant.h"

namespace content {

struct StoreOffer {
    std::string id;  // item key
    int price = 0;   // coins
    int amount = 1;  // items bought
};

// Every item key a player can hold, in the order the store names them.
std::vector<MosaicStoreAssistant::ItemInfo> StoreCatalogue();
// The tiles of the store page, in order: every item but coins and lives.
const std::vector<StoreOffer>& StoreOffers();
// The price of one `id` on the store page; 0 when the store does not sell it.
int StorePrice(const std::string& id);

}  // namespace content
