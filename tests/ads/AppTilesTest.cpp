#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/AppTiles.h"
#include "ads/LoadListAds.h"
#include "content/PromotedApps.h"
#include "engine/Backend.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "profile/ProfileAssistant.h"

namespace {

using engine::GameObject;

// A main menu of four tiles over a loader that already holds its list, and the
// player's record.
class TilesTest : public ::testing::Test {
  protected:
    void Build(int apps, bool firstRun) {
        if (!firstRun) engine::SettingsStore::Current().SetInt("aaaa", 1);
        runtime.CreateObject("Profile")->AddComponent<ProfileAssistant>();
        loader = runtime.CreateObject("LoadListAds")->AddComponent<LoadListAds>();
        for (int i = 0; i < apps; ++i)
            loader->appdata.listApp.push_back(
                {i, "App " + std::to_string(i), "com.example.a" + std::to_string(i), "", 1});
        loader->isListAppLoaded = true;
        GameObject* ui = runtime.CreateObject("UI");
        ui->AddComponent<engine::Canvas>();
        menu = runtime.CreateObject("MainMenu", ui);
        content::AddMainMenuTiles(menu, 245);
        Seconds(3);
    }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) runtime.Step(1.0f / 60);
    }
    GameObject* Tile(int i) const {
        return menu->FindDescendant("PromotedApps/App" + std::to_string(i));
    }
    std::string Caption(int i) const {
        return Tile(i)->FindChild("Text")->GetComponent<engine::UILabel>()->text;
    }
    int Coins() const { return (*ProfileAssistant::main->local_profile)["seed"]; }

    engine::Runtime runtime{std::make_unique<engine::HeadlessBackend>()};
    LoadListAds* loader = nullptr;
    GameObject* menu = nullptr;
};

TEST_F(TilesTest, OnTheFirstRunEveryTileIsAGift) {
    Build(6, true);
    EXPECT_EQ(engine::SettingsStore::Current().GetInt("aaaa", 0), 1);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(Tile(i)->activeSelf());
        EXPECT_FALSE(Tile(i)->FindChild("ad")->activeSelf());
        EXPECT_EQ(Caption(i).substr(0, 1), "X");
        EXPECT_TRUE(Tile(i)->FindChild("Text")->activeSelf());
    }
}

TEST_F(TilesTest, MoreTilesThanAppsFillOnlyAsManyAsThereAreApps) {
    Build(2, false);
    EXPECT_TRUE(Tile(0)->activeSelf());
    EXPECT_TRUE(Tile(1)->activeSelf());
    EXPECT_FALSE(Tile(2)->activeSelf());
    EXPECT_FALSE(Tile(3)->activeSelf());
}

TEST_F(TilesTest, AGiftIsTakenOnce) {
    Build(4, true);
    for (int i = 0; i < 4; ++i) {
        if (Caption(i).find("Coin") == std::string::npos) continue;
        const int amount = std::stoi(Caption(i).substr(1));
        const int before = Coins();
        auto* button = Tile(i)->GetComponent<engine::UIButton>();
        button->Click();
        button->Click();
        Seconds(1);
        button->Click();
        Seconds(1);
        EXPECT_EQ(Coins(), before + amount);
        return;
    }
    GTEST_SKIP() << "no coin gift in this roll";
}

TEST(AppLinks, TilesOpenOnlyStoreLinksOfRealPackages) {
    EXPECT_EQ(AppTilesPanel::GetAppLink("com.example.game", true),
              "market://details?id=com.example.game");
    EXPECT_EQ(AppTilesPanel::GetAppLink("com.example.game", false),
              "https://play.google.com/store/apps/details?id=com.example.game");
    EXPECT_EQ(AppTilesPanel::GetAppLink("javascript:alert(1)", true), "");
    EXPECT_EQ(AppTilesPanel::GetAppLink("com.x&id=evil", true), "");
}

TEST(AppIcons, OnlySmallPngImagesBecomeSprites) {
    const App app{1, "A", "com.example.a", "", 1};
    std::string sprite, error;
    EXPECT_FALSE(MakeIconSprite("GIF89a......................", app, &sprite, &error));
    EXPECT_NE(error.find("not a PNG"), std::string::npos);
    // A header claiming 100000 x 100000 pixels is refused before anything is decoded.
    std::string huge("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0", 24);
    EXPECT_FALSE(MakeIconSprite(huge, app, &sprite, &error));
    EXPECT_NE(error.find("100000x100000"), std::string::npos) << error;
    std::string cut("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x10", 24);
    EXPECT_FALSE(MakeIconSprite(cut, app, &sprite, &error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
}

}  // namespace
