// The level gifts: which levels have one, that each is handed out once, and that the
// items and the mark reach the save together.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "profile/LevelBonus.h"
#include "profile/ProfileAssistant.h"
#include "profile/UserProfileUtils.h"
#include "tests/profile/RecordingStore.h"

namespace {

using Items = std::vector<std::pair<std::string, int>>;

// Pairs the parallel lists itemid and number by index, so number must be at least as long as
// itemid.
Items ItemsOf(const Bonus& b) {
    Items items;
    for (size_t i = 0; i < b.itemid.size(); ++i) items.emplace_back(b.itemid[i], b.number[i]);
    return items;
}

struct LevelBonusTest : ::testing::Test {
    // Logs the calls made on it, which lets a test see how often the save was written and what
    // came before it.
    std::shared_ptr<RecordingStore> store = std::make_shared<RecordingStore>();
    std::unique_ptr<engine::Runtime> runtime;
    ProfileAssistant* profile = nullptr;
    LevelBonus* gifts = nullptr;

    void SetUp() override {
        engine::SettingsStore::SetCurrent(store);
        runtime = std::make_unique<engine::Runtime>(std::make_unique<engine::HeadlessBackend>());
        engine::GameObject* o = runtime->CreateObject("Profile");
        profile = o->AddComponent<ProfileAssistant>();
        gifts = o->AddComponent<LevelBonus>();
        // This frame starts the components and loads the record. The log is cleared afterwards so
        // that the tests count only their own calls.
        runtime->Step(1.0f / 60);
        store->calls.clear();
    }
    void TearDown() override {
        runtime.reset();
        engine::SettingsStore::SetCurrent(nullptr);
    }
};

TEST_F(LevelBonusTest, TheGiftTableNamesTheLevelsWithAGift) {
    struct Case {
        int level;
        Items gift;  // empty: none
    };
    const Case cases[] = {
        {1, {{"seed", 100}, {"finger", 2}, {"xbomb", 2}, {"rocket", 2}, {"xrocket", 2}}},
        {2, {{"rocket", 2}}},
        {3, {{"xbomb", 2}}},
        {4, {}},
        {5, {{"seed", 30}}},
        {6, {{"spoon", 5}}},
        {9, {}},
        {10, {{"finger", 2}}},
        {11, {{"xrocket", 2}}},
        {15, {{"rocket", 2}}},
        {20, {{"xrocket", 1}}},
        {80, {{"xrocket", 1}}},
        {85, {}},
        {90, {{"finger", 1}}},
        {150, {{"finger", 1}}},
        {200, {{"finger", 1}}},
        {210, {}},
    };
    for (const Case& c : cases) {
        const auto gift = gifts->getBonus(c.level);
        EXPECT_EQ(gift.has_value(), !c.gift.empty()) << "level " << c.level;
        // The missing gift was already compared with the empty row above, and there is nothing to
        // look into.
        if (!gift) continue;
        EXPECT_EQ(gift->level, c.level);
        EXPECT_EQ(ItemsOf(*gift), c.gift) << "level " << c.level;
    }
    // The rows name only some levels; the size also catches an entry added or dropped elsewhere in
    // the table.
    EXPECT_EQ(gifts->listBonus.size(), 27u);
}

TEST_F(LevelBonusTest, AGiftIsHandedOutOnceWithItsMarkInOneSave) {
    (*profile->local_profile)["seed"] = 7;
    const auto gift = gifts->getBonus(1);
    ASSERT_TRUE(gift);
    ASSERT_TRUE(LevelBonus::Grant(*gift));
    // One save, and it is the last call, so the mark set before it is part of it. Two saves would
    // leave a moment in which only the items or only the mark is stored.
    EXPECT_EQ(store->Saves(), 1);
    ASSERT_EQ(store->calls.back(), "Save");
    EXPECT_NE(std::find(store->calls.begin(), store->calls.end(), "LVB1"), store->calls.end());
    // Reads from the store and not from the live record, so it proves the items were written: 7
    // seeds plus 100 make 107.
    const UserProfile saved = UserProfileUtils::ReadProfileFromDevice(*store, 10);
    EXPECT_EQ(saved["seed"], 107);
    for (const char* key : {"finger", "xbomb", "rocket", "xrocket"})
        EXPECT_EQ(saved[key], 2) << key;
    EXPECT_EQ(store->GetInt("LVB1", 0), 1);

    EXPECT_FALSE(gifts->getBonus(1)) << "handed out once";
    // The gift was fetched before the mark was set, so Grant has to look at the mark itself and
    // cannot rely on getBonus having done so.
    EXPECT_FALSE(LevelBonus::Grant(*gift)) << "a second hand-out of the same gift";
    EXPECT_EQ((*profile->local_profile)["seed"], 107);
    EXPECT_TRUE(gifts->getBonus(2)) << "the other levels keep theirs";
}

TEST_F(LevelBonusTest, AnEmptyTableHasNoGiftsAndNoRecordTakesNone) {
    gifts->listBonus.clear();
    EXPECT_FALSE(gifts->getBonus(1));
    // With no record to add to, Grant must refuse before it sets a mark or saves; a mark without
    // items would use up the gift.
    profile->local_profile.reset();
    EXPECT_FALSE(LevelBonus::Grant(LevelBonus::DefaultGifts().at(1)));
    EXPECT_EQ(store->GetInt("LVB1", 0), 0);
    EXPECT_EQ(store->Saves(), 0);
}

}  // namespace
