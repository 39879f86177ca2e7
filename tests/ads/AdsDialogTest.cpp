// The "AdsDialog" page's list: a row for each app of the feed, as many as it has rows,
// each opening its own app's store page, rewired every time the page opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/AppTiles.h"
#include "ads/LoadListAds.h"
#include "engine/Backend.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILabel.h"

namespace {

using engine::GameObject;

// Builds the page by hand under a canvas, switched off, with three rows made of the parts the
// tests look at: a button, an Image child and a Text child. A test sets the feed, opens the page
// and then inspects or taps the rows.
class AdsDialogTest : public ::testing::Test {
  protected:
    AdsDialogTest() {
        sink = engine::Log::AddSink([this](const engine::LogLine& l) {
            if (l.message.rfind("open ", 0) == 0) opened.push_back(l.message.substr(5));
        });
        loader = runtime.CreateObject("LoadListAds")->AddComponent<LoadListAds>();
        GameObject* ui = runtime.CreateObject("UI");
        ui->AddComponent<engine::Canvas>();
        page = runtime.CreateObject("AdsDialog", ui);
        page->SetActive(false);
        list = page->AddComponent<AdsDialogList>();
        for (int i = 0; i < 3; ++i) {
            GameObject* row = runtime.CreateObject("AdsApp" + std::to_string(i), page);
            row->AddComponent<engine::RectTransform>();
            row->AddComponent<engine::UIImage>();
            row->AddComponent<engine::UIButton>();
            runtime.CreateObject("Image", row)->AddComponent<engine::UIImage>();
            runtime.CreateObject("Text", row)->AddComponent<engine::UILabel>();
            list->rows.emplace_back(row);
        }
    }
    // The sink writes into opened through this, and opened is destroyed before runtime, which is
    // declared ahead of it. Without the removal, a line logged while the runtime is torn down
    // would reach a dead vector.
    ~AdsDialogTest() override { engine::Log::RemoveSink(sink); }

    // Replaces the list instead of adding to it, so a second call stands for a new and perhaps
    // shorter feed.
    void Feed(const std::vector<std::string>& packages) {
        loader->appdata.listApp.clear();
        for (const std::string& p : packages)
            loader->appdata.listApp.push_back({1, "Name of " + p, p, "", 1});
        loader->isListAppLoaded = true;
    }
    // Switching off first makes a second call a real reopening: a page that is already active
    // would see no change from SetActive(true). One frame then runs before the rows are checked.
    void Open() {
        page->SetActive(false);
        page->SetActive(true);
        runtime.Step(1.0f / 60);
    }
    GameObject* Row(int i) const { return list->rows[i].get(); }
    std::string Name(int i) const {
        return Row(i)->FindChild("Text")->GetComponent<engine::UILabel>()->text;
    }
    void Tap(int i) { Row(i)->GetComponent<engine::UIButton>()->Click(); }

    engine::Runtime runtime{std::make_unique<engine::HeadlessBackend>()};
    LoadListAds* loader = nullptr;
    GameObject* page = nullptr;
    AdsDialogList* list = nullptr;
    std::vector<std::string> opened;
    int sink = 0;
};

TEST_F(AdsDialogTest, EachAppOfTheFeedIsARowThatOpensItsStorePage) {
    Feed({"com.example.farm", "com.example.golf"});
    Open();
    ASSERT_TRUE(Row(0)->activeSelf());
    ASSERT_TRUE(Row(1)->activeSelf());
    EXPECT_FALSE(Row(2)->activeSelf()) << "a row without an app";
    EXPECT_EQ(Name(0), "Name of com.example.farm");
    EXPECT_EQ(Name(1), "Name of com.example.golf");
    // Tapping the second row tells a listener bound to its own app from one that opens the first
    // app whatever the row.
    Tap(1);
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.example.golf"});
}

TEST_F(AdsDialogTest, RowsAreRewiredEachTimeThePageOpens) {
    Feed({"com.example.farm", "com.example.golf"});
    Open();
    // Going from two apps to one also checks that row 1, shown at the first opening, is hidden
    // again.
    Feed({"com.example.chess"});
    Open();
    EXPECT_FALSE(Row(1)->activeSelf());
    EXPECT_EQ(Name(0), "Name of com.example.chess");
    Tap(0);
    // One link, the new app's: the old listener is gone.
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.example.chess"});
}

TEST_F(AdsDialogTest, WithoutAFeedThereAreNoRows) {
    Open();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Row(i)->activeSelf()) << i;
    // A feed that has arrived but is not loaded yet shows nothing either.
    loader->appdata.listApp.push_back({1, "Half", "com.example.half", "", 1});
    Open();
    EXPECT_FALSE(Row(0)->activeSelf());
}

}  // namespace
