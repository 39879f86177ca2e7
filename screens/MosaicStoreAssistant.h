#pragma once
// The coin store: the catalogue of what a player can hold, with each item's phrase
// keys for its name and description, and the purchase of items with coins. There is
// no real money in the game: coins come from play and rewards.
//
//   MosaicStoreAssistant::Purchase(50, "spoon", 1);   // 50 coins for one hammer
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PerGame.h"
#include "services/LocalizationAssistant.h"

namespace engine {
class UIButton;
class UILabel;
}  // namespace engine

class MosaicStoreAssistant : public engine::Component, public INeedLocalization {
  public:
    struct ItemInfo {
        std::string name;  // display name when no phrase is found
        std::string id;    // the item key
        std::string localization_name() const { return "item_" + id + "_name"; }
        std::string localization_description() const { return "item_" + id + "_description"; }
    };

    static engine::PerGamePtr<engine::Handle<MosaicStoreAssistant>> main;

    std::vector<ItemInfo> items;

    // The first catalogue entry with this id, or nullptr.
    const ItemInfo* GetItemByID(const std::string& id) const;
    // An item's name in the language in use (its id when it is not in the catalogue).
    static std::string NameOf(const std::string& id);

    // Buys `goodCount` of `goodId` for `seedsCount` coins: the coins go, the items
    // come, the counters refresh, the record is saved and "Buy" sounds. Without enough
    // coins (or with no record loaded) the page "Store" opens and nothing changes.
    // Returns whether it bought. A negative price or an amount below 1 buys nothing.
    static bool Purchase(int seedsCount, const std::string& goodId, int goodCount);

    std::vector<std::string> RequriedLocalizationKeys() const override;

  protected:
    void Awake() override { main = this; }
    void OnDestroy() override;
};

// One offer tile of the store page: its button buys `goodCount` of `goodId` for
// `seedsCount` coins, or opens "NotEnoughCoin" when the coins are short; `price`
// shows the price.
class MosaicStorePurchaser : public engine::Component {
  public:
    engine::Handle<engine::UILabel> price;
    engine::Handle<engine::UIButton> purchaseButton;
    int seedsCount = 0;
    std::string goodId;
    int goodCount = 1;

    void Purchase();
    void Refresh();

  protected:
    void Start() override;
    void OnEnable() override { Refresh(); }
    void OnDestroy() override;

  private:
    int subscription_ = 0;
    bool subscribed_ = false;
};
