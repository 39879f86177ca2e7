// The gift dialog shows the items it is handed one by one, each until a tap, and
// answers yes once after the last; it gives nothing itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/UI.h"
#include "screens/DialogBonus.h"
#include "tests/screens/HudFixture.h"

namespace {

struct DialogBonusTest : hudtest::HudFixture {
    DialogBonus* dialog = nullptr;
    engine::GameObject* dialogObject = nullptr;
    int yes = 0;

    void Open(const Bonus& gift) {
        dialogObject = Make("DialogBonus");
        dialog = dialogObject->AddComponent<DialogBonus>();
        dialog->title = Make("Title", dialogObject)->AddComponent<engine::UILabel>();
        dialog->image = Make("Item", dialogObject)->AddComponent<engine::UIImage>();
        dialog->take = Make("Take", dialogObject)->AddComponent<engine::UIButton>();
        dialog->title->gameObject().SetActive(true);
        dialog->image->gameObject().SetActive(true);
        dialog->coin = "coin";
        dialog->finger = "finger";
        dialog->hammer = "hammer";
        dialog->bonus = "gift";
        dialog->setAction([this] { ++yes; }, nullptr);
        dialog->setValue(gift);
        dialogObject->SetActive(true);
        Frames(2);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60)); }
};

// The card closes as soon as its last item is taken: left standing, it read as one more
// gift to take, with a button that did nothing.
TEST_F(DialogBonusTest, EachItemWaitsForATapAndTheLastAnswersYesOnceAtOnce) {
    profile->local_profile->inventory = {};
    Open({1, {"seed", "finger", "spoon", "ladybird"}, {100, 2, 5, 1}});
    const std::vector<std::pair<std::string, std::string>> shown = {
        {"coin", "x100"}, {"finger", "x2"}, {"hammer", "x5"}, {"gift", "x1"}};
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        Seconds(3);
        EXPECT_EQ(dialog->shownItem(), static_cast<int>(i)) << "it waits for the tap";
        EXPECT_EQ(dialog->image->sprite, shown[i].first);
        EXPECT_EQ(dialog->title->text, shown[i].second);
        EXPECT_FALSE(dialog->CanIWait());
        EXPECT_TRUE(dialog->take->interactable);
        // Two quick presses move on by one item only.
        dialog->onConfirmPostYes();
        dialog->onConfirmPostYes();
        Seconds(0.2f);
        EXPECT_FALSE(dialog->take->interactable) << "the item taken asks for no more taps";
        if (i + 1 == shown.size()) break;
        Seconds(1.0f);
        EXPECT_EQ(yes, 0);
    }
    Seconds(0.3f);
    EXPECT_EQ(yes, 1);
    Seconds(2);
    EXPECT_EQ(yes, 1);
    EXPECT_TRUE(profile->local_profile->inventory.empty()) << "the dialog only shows the gift";
}

// The dialog takes the first tap the moment it is open; the only taps it lets pass are
// those in the pause after each item, while its amount leaves and the next one comes.
TEST_F(DialogBonusTest, TheFirstTapCountsAtOnceAndEachItemPausesBeforeTheNext) {
    profile->local_profile->inventory = {};
    Open({1, {"seed", "finger"}, {100, 2}});
    ASSERT_EQ(dialog->shownItem(), 0);
    dialog->onConfirmPostYes();
    Seconds(0.5f);
    EXPECT_EQ(dialog->title->text, "") << "the first tap was taken";
    dialog->onConfirmPostYes();  // in the pause: the next item is not taken with it
    Seconds(0.9f);
    EXPECT_EQ(dialog->shownItem(), 1);
    EXPECT_EQ(dialog->title->text, "x2");
    Seconds(2);
    EXPECT_EQ(dialog->shownItem(), 1) << "the second item waits for a tap of its own";
    EXPECT_EQ(yes, 0);
}

}  // namespace
