/*
 * Checks that a counter's label follows the loaded profile. The counter writes zero while there is
 * no record and the stored count once there is one; later changes show only after RefreshAll,
 * which reaches the handlers on the shared refresh event. The current store is global, so it is
 * set before the runtime is built.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/ui/UILabel.h"
#include "profile/ItemCounter.h"
#include "profile/ProfileAssistant.h"
#include "profile/UserProfileUtils.h"

using namespace engine;

namespace {

struct CounterFixture : ::testing::Test {
    std::shared_ptr<SettingsStore> store = SettingsStore::CreateInMemory();
    std::unique_ptr<Runtime> runtime;
    GameObject* coins = nullptr;
    UILabel* text = nullptr;
    ItemCounter* counter = nullptr;

    CounterFixture() {
        SettingsStore::SetCurrent(store);
        runtime = std::make_unique<Runtime>(std::make_unique<HeadlessBackend>());
        coins = runtime->CreateObject("Coins");
        text = coins->AddComponent<UILabel>();
        text->text = "999";  // the authored placeholder
        counter = coins->AddComponent<ItemCounter>();
        counter->itemID = "seed";
    }
    ~CounterFixture() override {
        // The components go first, while the store is still the current one.
        runtime.reset();
        SettingsStore::SetCurrent(nullptr);
    }
};

TEST_F(CounterFixture, ShowsZeroUntilTheRecordIsLoadedThenTheCount) {
    store->SetString(UserProfileUtils::kInventoryKey, "seed:40");
    runtime->Step(1.0f / 60);
    EXPECT_EQ(text->text, "0");
    auto* assistant = runtime->CreateObject("Profile")->AddComponent<ProfileAssistant>();
    runtime->Step(1.0f / 60);
    EXPECT_EQ(text->text, "40");
    (*assistant->local_profile)["seed"] += 1250;
    EXPECT_EQ(text->text, "40");  // nothing shows a change until the broadcast
    ItemCounter::RefreshAll();
    EXPECT_EQ(text->text, "1290");
}

TEST_F(CounterFixture, ALabelOrCounterThatIsGoneIsLeftAlone) {
    runtime->Step(1.0f / 60);
    // Only the label goes; the counter stays registered, so a refresh must cope without it.
    text->Destroy();
    runtime->Step(1.0f / 60);
    ItemCounter::RefreshAll();
    const int before = ItemCounter::refresh->Count();
    coins->Destroy();
    runtime->Step(1.0f / 60);
    // Destroying the object takes its counter's handler off the event.
    EXPECT_EQ(ItemCounter::refresh->Count(), before - 1);
    ItemCounter::RefreshAll();
}

}  // namespace
