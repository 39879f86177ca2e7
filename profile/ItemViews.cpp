/*
 * Gives the counters and masks found under an object a new item key and refreshes each one,
 * because setting the key alone redraws nothing.
 */
#include "profile/ItemViews.h"

#include "engine/Object.h"
#include "profile/ItemCounter.h"
#include "profile/ItemMask.h"

void ShowItemViews(engine::GameObject& object, const std::string& itemId) {
    for (ItemCounter* counter : object.GetComponentsInChildren<ItemCounter>(true)) {
        counter->itemID = itemId;
        counter->Refresh();
    }
    for (ItemMask* mask : object.GetComponentsInChildren<ItemMask>(true)) {
        mask->itemID = itemId;
        mask->Refresh();
    }
}
