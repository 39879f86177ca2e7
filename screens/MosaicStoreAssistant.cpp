/*
 * Sells catalogue items for coins and looks up their translated names. A tile's click passes
 * through its own balance test to the static Purchase, which checks the request and the record,
 * changes both counts, saves, and then tells the counters to refresh. Tiles listen to that same
 * refresh event, so their price text is rewritten after a sale. Coins are an ordinary entry of the
 * record, "seed", next to the items they buy.
 */
#include "screens/MosaicStoreAssistant.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "profile/ItemCounter.h"
#include "profile/ProfileAssistant.h"
#include "services/AudioAssistant.h"
#include "services/Pages.h"

engine::PerGamePtr<engine::Handle<MosaicStoreAssistant>> MosaicStoreAssistant::main;

void MosaicStoreAssistant::OnDestroy() {
    // A newer store may already have taken `main` in its Awake, so an old one leaves the pointer
    // alone unless it is still the registered one.
    if (main.get() == this) main.reset();
}

const MosaicStoreAssistant::ItemInfo* MosaicStoreAssistant::GetItemByID(
    const std::string& id) const {
    for (const ItemInfo& item : items)
        if (item.id == id) return &item;
    return nullptr;
}

std::string MosaicStoreAssistant::NameOf(const std::string& id) {
    const MosaicStoreAssistant* store = main.get();
    const ItemInfo* item = store ? store->GetItemByID(id) : nullptr;
    if (!item) return id;
    // A lookup that hands the key back counts as "no phrase": for "spoon" the key is
    // "item_spoon_name", and getting that same text back selects the catalogue name.
    const std::string key = item->localization_name();
    const std::string text = LocalizationAssistant::Text(key);
    return text == key ? item->name : text;
}

std::vector<std::string> MosaicStoreAssistant::RequriedLocalizationKeys() const {
    std::vector<std::string> keys;
    for (const ItemInfo& item : items) {
        keys.push_back(item.localization_name());
        keys.push_back(item.localization_description());
    }
    return keys;
}

bool MosaicStoreAssistant::Purchase(int seedsCount, const std::string& goodId, int goodCount) {
    // The price is subtracted further down, so -50 would add 50 coins. A price of 0 passes and
    // gives the items for nothing.
    if (seedsCount < 0 || goodCount < 1 || goodId.empty()) {
        engine::Log::Warning("Store", "MosaicStoreAssistant",
                             "refused: " + std::to_string(goodCount) + " of \"" + goodId +
                                 "\" for " + std::to_string(seedsCount));
        return false;
    }
    ProfileAssistant* assistant = ProfileAssistant::main.get();
    UserProfile* profile = assistant ? assistant->local_profile.get() : nullptr;
    // The null test must come first, since the balance is read through the profile. Nothing has
    // been changed yet at this point, so a refusal leaves the record as it was.
    if (!profile || (*profile)["seed"] < seedsCount) {
        Pages::Show("Store");
        return false;
    }
    (*profile)["seed"] -= seedsCount;
    (*profile)[goodId] += goodCount;
    // Saving and refreshing follow both changes, so the payment and the goods are stored together
    // and the counters read the new amounts.
    assistant->SaveUserInventory();
    ItemCounter::RefreshAll();
    AudioAssistant::Shot("Buy");
    engine::Log::Info("Store", "MosaicStoreAssistant",
                      "bought " + std::to_string(goodCount) + " " + goodId + " for " +
                          std::to_string(seedsCount));
    return true;
}

// --- a tile

void MosaicStorePurchaser::Start() {
    if (!purchaseButton) purchaseButton = gameObject().GetComponent<engine::UIButton>();
    if (engine::UIButton* button = purchaseButton.get()) {
        const engine::Handle<MosaicStorePurchaser> self(this);
        button->onClick.Add([self] {
            if (self) self->Purchase();
        });
    }
    const engine::Handle<MosaicStorePurchaser> self(this);
    subscription_ = ItemCounter::refresh->Add([self] {
        if (self) self->Refresh();
    });
    subscribed_ = true;
    Refresh();
}

void MosaicStorePurchaser::OnDestroy() {
    // Without the flag, a tile destroyed before its Start would ask to remove id 0, which it never
    // received from Add.
    if (subscribed_) ItemCounter::refresh->Remove(subscription_);
    subscribed_ = false;
}

void MosaicStorePurchaser::Refresh() {
    if (engine::UILabel* label = price.get()) label->text = std::to_string(seedsCount);
}

void MosaicStorePurchaser::Purchase() {
    // Testing here first sends a short balance to "NotEnoughCoin"; the store's own test would open
    // "Store" instead. An exact balance is enough.
    if (ItemCounter::Count("seed") >= seedsCount)
        MosaicStoreAssistant::Purchase(seedsCount, goodId, goodCount);
    else
        Pages::Show("NotEnoughCoin");
}
