/*
 * Checks buying with coins, both through the purchase call itself and through the tiles and
 * buttons of the store page, on a set of game pages whose record lives in memory. A test writes
 * the coin count, kept under "seed", into the player's record, buys or clicks, and then reads back
 * the record, the current page, the labels or the sounds. Settle runs between page changes, so
 * that one page has finished moving before the next click or check depends on it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/LevelPages.h"
#include "engine/AppOptions.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/ui/UI.h"
#include "profile/ProfileAssistant.h"
#include "profile/UserProfileUtils.h"
#include "screens/CPanel.h"
#include "screens/MosaicStoreAssistant.h"
#include "screens/UIAssistant.h"
#include "services/AudioAssistant.h"
#include "tests/support/MenuPages.h"

using namespace engine;

namespace {

// The game's pages (the store among them) over a record in memory, on the main menu.
struct StoreFixture : game_test::MenuPages {
    void SetUp() override {
        BuildPages(true);
        // Sounds played while the pages were built are dropped here, so that Heard reports what a
        // test itself caused.
        AudioAssistant::TakeShots();
    }

    UserProfile& Record() { return *profile->local_profile; }
    // Takes the pending sounds away as it looks, so one action can be asked about one sound only:
    // a second call would find the list already emptied.
    bool Heard(const std::string& sound) {
        const auto shots = AudioAssistant::TakeShots();
        return std::find(shots.begin(), shots.end(), sound) != shots.end();
    }
    // Gives null when there is no such tile, which the catalogue test uses to tell whether an item
    // is on sale.
    MosaicStorePurchaser* Tile(const std::string& item) {
        GameObject* o = root->FindDescendant("Store/Items/Content/StoreItem_" + item);
        return o ? o->GetComponent<MosaicStorePurchaser>() : nullptr;
    }
};

struct PurchaseCase {
    const char* name;
    int coins, price, amount;
    bool bought;
    int coinsAfter, itemsAfter;
    const char* pageAfter;
};

TEST_F(StoreFixture, APurchasePaysWithCoinsOnlyWhenThereAreEnough) {
    // The price is for the whole lot, not for each piece: 120 coins at 50 for three spoons leave
    // 70, and the 2 spoons held become 5. Too few coins lead to the store, while a negative price
    // or an amount of 0 is refused without leaving the main menu.
    const std::vector<PurchaseCase> cases = {
        {"exactly enough", 50, 50, 1, true, 0, 3, "MainMenu"},
        {"more than enough, three at once", 120, 50, 3, true, 70, 5, "MainMenu"},
        {"one coin short", 49, 50, 1, false, 49, 2, "Store"},
        {"free", 0, 0, 1, true, 0, 3, "MainMenu"},
        {"a negative price", 10, -5, 1, false, 10, 2, "MainMenu"},
        {"nothing bought", 60, 50, 0, false, 60, 2, "MainMenu"},
    };
    for (const PurchaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The case that is one coin short leaves the store open, so each round starts by going
        // back.
        ui->ShowPage("MainMenu", true);
        Settle();
        Record().SetItem("seed", c.coins);
        Record().SetItem("spoon", 2);
        AudioAssistant::TakeShots();
        EXPECT_EQ(MosaicStoreAssistant::Purchase(c.price, "spoon", c.amount), c.bought);
        EXPECT_EQ(Record().GetItem("seed"), c.coinsAfter);
        EXPECT_EQ(Record().GetItem("spoon"), c.itemsAfter);
        // Read before any frame runs: the current page changes within the purchase call, and the
        // Settle below lets the move finish before the next round.
        EXPECT_EQ(ui->GetCurrentPage(), c.pageAfter);
        EXPECT_EQ(Heard("Buy"), c.bought);
        Settle();
    }
}

TEST_F(StoreFixture, APurchaseIsSavedAndEveryCounterOnScreenFollows) {
    Record().SetItem("seed", 100);
    ui->ShowPage("Store");
    Settle();
    ASSERT_TRUE(MosaicStoreAssistant::Purchase(30, "spoon", 1));
    Frames(2);
    // Read from the settings store rather than from the live record, so a purchase that was never
    // written would show up here: 100 - 30 = 70.
    const UserProfile saved = UserProfileUtils::ReadProfileFromDevice(*store, 10);
    EXPECT_EQ(saved.GetItem("seed"), 70);
    EXPECT_EQ(saved.GetItem("spoon"), 1);
    EXPECT_EQ(root->FindDescendant("Store/Coins/Count")->GetComponent<UILabel>()->text, "70");
    EXPECT_EQ(root->FindDescendant("Store/Items/Content/StoreItem_spoon/Owned/Count")
                  ->GetComponent<UILabel>()
                  ->text,
              "1");
}

TEST_F(StoreFixture, ATileBuysItsOfferOrSaysTheCoinsAreShort) {
    ui->ShowPage("Store");
    Settle();
    MosaicStorePurchaser* hammer = Tile("spoon");
    ASSERT_NE(hammer, nullptr);
    EXPECT_EQ(hammer->price->text, std::to_string(hammer->seedsCount));
    ASSERT_GT(hammer->seedsCount, 0);

    // Exactly one offer's worth, so the first click brings the coins to 0 and the second has to be
    // refused.
    Record().SetItem("seed", hammer->seedsCount);
    hammer->purchaseButton->Click();
    EXPECT_EQ(Record().GetItem("seed"), 0);
    EXPECT_EQ(Record().GetItem("spoon"), hammer->goodCount);
    EXPECT_EQ(ui->GetCurrentPage(), "Store");

    hammer->purchaseButton->Click();
    EXPECT_EQ(Record().GetItem("spoon"), hammer->goodCount) << "nothing more without coins";
    // A tile leads to its own notice, unlike the direct purchase call, which opens the store when
    // coins are short.
    EXPECT_EQ(ui->GetCurrentPage(), "NotEnoughCoin");
    Settle();
    EXPECT_TRUE(root->FindChild("Store")->activeSelf()) << "the store stays under it";
    root->FindDescendant("NotEnoughCoin/Card/Body/OK")->GetComponent<UIButton>()->Click();
    Settle();
    EXPECT_EQ(ui->GetCurrentPage(), "Store");
}

TEST_F(StoreFixture, TheCatalogueNamesEveryItemAPlayerCanHoldAndTheStoreSellsTheRest) {
    // This local name hides the fixture's settings store of the same name.
    const MosaicStoreAssistant* store = MosaicStoreAssistant::main.get();
    ASSERT_NE(store, nullptr);
    for (const char* key : {"life", "seed", "spin", "spoon", "finger", "xbomb", "rocket", "xrocket",
                            "hand", "shaker", "bombs", "ladybird", "rainbow", "move", "time"}) {
        SCOPED_TRACE(key);
        const MosaicStoreAssistant::ItemInfo* item = store->GetItemByID(key);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->localization_name(), std::string("item_") + key + "_name");
        EXPECT_NE(MosaicStoreAssistant::NameOf(key), item->localization_name())
            << "the phrase is found";
        const bool sold = Tile(key) != nullptr;
        // Coins and lives are in the catalogue without having a tile.
        EXPECT_EQ(sold, std::string(key) != "seed" && std::string(key) != "life");
    }
    EXPECT_EQ(store->GetItemByID("unknown"), nullptr);
    EXPECT_EQ(MosaicStoreAssistant::NameOf("unknown"), "unknown");
}

TEST_F(StoreFixture, TheMainMenuLeadsToTheStoreAndItsCloseButtonLeadsBack) {
    root->FindDescendant("MainMenu/StoreButton")->GetComponent<UIButton>()->Click();
    Settle();
    EXPECT_EQ(ui->GetCurrentPage(), "Store");
    root->FindDescendant("Store/Close")->GetComponent<UIButton>()->Click();
    Settle();
    EXPECT_EQ(ui->GetCurrentPage(), "MainMenu");
}

}  // namespace
