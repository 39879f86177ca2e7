/*
 * Checks the mask that shows or hides the direct children of its object by comparing an item's
 * count with a value. Compare is tested on its own as a plain function. The fixture then builds a
 * small tree whose mask asks for fewer than one spoon, and drives it through frames and
 * ItemCounter::RefreshAll, the same broadcast the counters use.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "profile/ItemCounter.h"
#include "profile/ItemMask.h"
#include "profile/ProfileAssistant.h"

using namespace engine;

namespace {

using Op = ItemMask::ComparisonOperator;

TEST(ItemMask, ComparesTheCountWithTheValue) {
    struct Case {
        Op op;
        bool below, equal, above;  // count 0, 1, 2 against value 1
    };
    // The value 9 names no operator, and Compare answers false for it whatever the count.
    const Case cases[] = {
        {Op::Less, true, false, false},        {Op::Greater, false, false, true},
        {Op::Equal, false, true, false},       {Op::EqualLess, true, true, false},
        {Op::EqualGreater, false, true, true}, {static_cast<Op>(9), false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ItemMask::Compare(0, c.op, 1), c.below) << static_cast<int>(c.op);
        EXPECT_EQ(ItemMask::Compare(1, c.op, 1), c.equal) << static_cast<int>(c.op);
        EXPECT_EQ(ItemMask::Compare(2, c.op, 1), c.above) << static_cast<int>(c.op);
    }
}

struct MaskFixture : ::testing::Test {
    // The runtime must stay the first of these members, since the objects below are created from
    // it in declaration order.
    std::unique_ptr<Runtime> runtime =
        std::make_unique<Runtime>(std::make_unique<HeadlessBackend>());
    GameObject* group = runtime->CreateObject("BuyMore");
    GameObject* badge = runtime->CreateObject("Badge", group);
    GameObject* arrow = runtime->CreateObject("Arrow", badge);
    GameObject* label = runtime->CreateObject("Label", group);
    ItemMask* mask = nullptr;

    MaskFixture() {
        SettingsStore::SetCurrent(SettingsStore::CreateInMemory());
        mask = group->AddComponent<ItemMask>();
        mask->itemID = "spoon";
        mask->mustBe = Op::Less;
        mask->value = 1;
    }
    ~MaskFixture() override {
        runtime.reset();
        SettingsStore::SetCurrent(nullptr);
    }
    // Shown and Hidden both need the two children to agree, so a half-switched group satisfies
    // neither.
    bool Shown() const { return badge->activeSelf() && label->activeSelf(); }
    bool Hidden() const { return !badge->activeSelf() && !label->activeSelf(); }
};

TEST_F(MaskFixture, ShowsItsChildrenExactlyWhileTheCountIsZero) {
    // Both start hidden, so the first step has to switch them on.
    badge->SetActive(false);
    label->SetActive(false);
    runtime->Step(1.0f / 60);  // before any profile: the count is 0
    EXPECT_TRUE(Shown());
    auto* assistant = runtime->CreateObject("Profile")->AddComponent<ProfileAssistant>();
    runtime->Step(1.0f / 60);
    (*assistant->local_profile)["spoon"] = 2;
    // 2 < 1 is false, so the children go; back at 0 they return.
    ItemCounter::RefreshAll();
    EXPECT_TRUE(Hidden());
    EXPECT_TRUE(group->activeSelf());  // the mask's own object stays
    EXPECT_TRUE(arrow->activeSelf());  // only direct children are switched
    (*assistant->local_profile)["spoon"] -= 2;
    ItemCounter::RefreshAll();
    EXPECT_TRUE(Shown());
}

TEST_F(MaskFixture, AMaskThatIsGoneIsNotCalled) {
    runtime->Step(1.0f / 60);
    const int before = ItemCounter::refresh->Count();
    group->Destroy();
    runtime->Step(1.0f / 60);
    EXPECT_EQ(ItemCounter::refresh->Count(), before - 1);
    ItemCounter::RefreshAll();
}

}  // namespace
