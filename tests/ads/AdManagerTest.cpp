#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "ads/HouseBanner.h"
#include "engine/Backend.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "services/Banner.h"
#include "services/Pages.h"

namespace {

using engine::HeadlessBackend;
using engine::Runtime;

// A game with only the banner's manager, on a network that fails as told.
class BannerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        manager = AdManager::Instance();
        manager->provider = network;
    }
    void TearDown() override { engine::Log::RemoveSink(sink); }
    void Frames(int n = 2) {
        for (int i = 0; i < n; ++i) runtime.Step(1.0f / 60);
    }
    int Said(const std::string& line) const {
        return static_cast<int>(std::count(said.begin(), said.end(), line));
    }

    Runtime runtime{std::make_unique<HeadlessBackend>()};
    std::shared_ptr<TestAdProvider> network = std::make_shared<TestAdProvider>();
    AdManager* manager = nullptr;
    std::vector<std::string> said;
    int sink = engine::Log::AddSink([this](const engine::LogLine& l) {
        if (l.category == AdManager::kLog) said.push_back(l.message);
    });
};

TEST_F(BannerTest, TheManagerIsMadeOnceAndKeptAcrossScenes) {
    EXPECT_EQ(AdManager::Instance(), manager);
    EXPECT_EQ(manager->gameObject().name, "_Ad Manager");
    EXPECT_TRUE(manager->gameObject().persistent());
    ASSERT_TRUE(manager->request);
}

TEST_F(BannerTest, ALoadedBannerLocksAndShowingAgainOnlyLogs) {
    manager->showBanner(AdPosition::Bottom);
    Frames();
    EXPECT_TRUE(manager->_isLocked);
    EXPECT_EQ(Said("OnAdLoaded _bannerView"), 1);
    manager->showBanner(AdPosition::Bottom);
    manager->showBanner(AdPosition::Bottom);
    Frames();
    EXPECT_EQ(Said("_locked : True"), 2);
    EXPECT_EQ(network->counts.created, 1);
    EXPECT_EQ(network->counts.loads, 1);
}

TEST_F(BannerTest, AFailedBannerIsAskedForOnceMoreWithoutHandlers) {
    const struct {
        const char* name;
        std::vector<bool> outcomes;
    } cases[] = {{"both fail", {false, false}}, {"the retry loads", {false, true}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        manager->destroyBanner();
        said.clear();
        network->outcomes = c.outcomes;
        network->counts = {};
        manager->showBanner(AdPosition::Bottom);
        Frames(10);
        EXPECT_EQ(Said("OnAdFailedToLoad _bannerView"), 1);
        EXPECT_EQ(network->counts.created, 2);
        EXPECT_EQ(network->counts.loads, 2);
        // The retry's banner hears nothing: loaded or not, nothing is locked.
        EXPECT_FALSE(manager->_isLocked);
        EXPECT_TRUE(manager->_tryReloadAd);
        EXPECT_TRUE(manager->_bannerRequested);
        EXPECT_EQ(Said("OnAdLoaded _bannerView"), 0);
    }
    // The next show loads the banner it has, with handlers again.
    manager->showBanner(AdPosition::Bottom);
    Frames();
    EXPECT_TRUE(manager->_isLocked);
    EXPECT_EQ(network->counts.created, 2);
}

TEST_F(BannerTest, EachShowAddsHandlersToTheBannerOfTheTime) {
    network->outcomes = {false, false, false, false};
    manager->showBanner(AdPosition::Bottom);
    manager->showBanner(AdPosition::Bottom);  // before the load has answered
    Frames(10);
    // Both pairs of handlers heard the failure, and each asked for a banner of its own.
    EXPECT_EQ(Said("OnAdFailedToLoad _bannerView"), 2);
    EXPECT_EQ(network->counts.created, 3);
}

TEST_F(BannerTest, DestroyingClearsTheLockAndTheNextShowMakesANewBanner) {
    manager->showBanner(AdPosition::Bottom);
    Frames();
    manager->hideBanner();
    EXPECT_EQ(network->counts.hides, 1);
    EXPECT_TRUE(manager->_isLocked);
    manager->destroyBanner();
    EXPECT_EQ(Said("call hide banner"), 1);
    EXPECT_EQ(Said("call destroy banner"), 1);
    EXPECT_FALSE(manager->_isLocked || manager->_bannerRequested || manager->_tryReloadAd);
    EXPECT_EQ(network->counts.destroys, 1);
    manager->showBanner(AdPosition::Bottom);
    Frames();
    EXPECT_EQ(network->counts.created, 2);
    EXPECT_TRUE(manager->_isLocked);
}

// The game's banner calls: the menus show it, a level's start and the way out take it
// away, so the next menu loads a fresh one.
TEST_F(BannerTest, TheGamesBannerCallsReachTheManager) {
    Banner::Show();
    Frames();
    EXPECT_TRUE(manager->_isLocked);
    Banner::Hide();
    EXPECT_FALSE(manager->_isLocked);
    Banner::Show();
    Frames();
    Banner::Remove();
    EXPECT_EQ(network->counts.created, 2);
    EXPECT_EQ(network->counts.destroys, 2);
    manager->gameObject().Destroy();
    Frames();
    Banner::Show();  // no manager: nothing happens
    EXPECT_EQ(network->counts.loads, 2);
}

class FakePages : public PageManager {
  public:
    std::vector<std::string> pages, shown;
    void ShowPage(const std::string& name, bool) override { shown.push_back(name); }
    bool HasPage(const std::string& name) const override {
        return std::find(pages.begin(), pages.end(), name) != pages.end();
    }
    std::string GetCurrentPage() const override { return shown.empty() ? "" : shown.back(); }
};

// The house banner: a strip on the game's canvas that promotes the modes the game has
// and leads to the one it shows.
TEST(HouseBanner, AStripOnTheCanvasLeadsToTheModeItPromotes) {
    Runtime runtime{std::make_unique<HeadlessBackend>()};
    runtime.CreateObject("UI")->AddComponent<engine::Canvas>();
    FakePages pages;
    pages.pages = {"SpinWheel"};
    Pages::manager = &pages;
    AdManager* manager = AdManager::Instance();
    manager->showBanner(AdPosition::Bottom);
    for (int i = 0; i < 3; ++i) runtime.Step(1.0f / 60);
    EXPECT_TRUE(manager->_isLocked);
    engine::GameObject* strip = runtime.Find(HouseBannerProvider::kStripName);
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->parent()->name, "UI");
    const auto* label = strip->GetComponentInChildren<engine::UILabel>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text, LocalizationAssistant::Text("banner_wheel"));
    strip->GetComponent<engine::UIButton>()->Click();
    EXPECT_EQ(pages.shown, std::vector<std::string>{"SpinWheel"});

    manager->destroyBanner();
    runtime.Step(1.0f / 60);
    EXPECT_FALSE(runtime.Find(HouseBannerProvider::kStripName));
    Pages::manager = nullptr;
}

// The page on the screen is never promoted to itself: over the wheel the strip turns
// only through the other modes, and a tap follows what it shows.
TEST(HouseBanner, TheStripNeverPromotesThePageItStandsUnder) {
    Runtime runtime{std::make_unique<HeadlessBackend>()};
    runtime.CreateObject("UI")->AddComponent<engine::Canvas>();
    FakePages pages;
    pages.pages = {"SpinWheel", "ChallengePanel"};
    pages.shown = {"SpinWheel"};
    Pages::manager = &pages;
    AdManager* manager = AdManager::Instance();
    manager->showBanner(AdPosition::Bottom);
    runtime.Step(1.0f / 60);
    engine::GameObject* strip = runtime.Find(HouseBannerProvider::kStripName);
    ASSERT_TRUE(strip);
    const auto* label = strip->GetComponentInChildren<engine::UILabel>();
    ASSERT_TRUE(label);
    for (int frame = 0; frame < 60 * 3 * HouseBannerProvider::kSecondsPerPromotion; ++frame) {
        runtime.Step(1.0f / 60);
        ASSERT_EQ(label->text, LocalizationAssistant::Text("banner_challenges")) << frame;
    }
    strip->GetComponent<engine::UIButton>()->Click();
    EXPECT_EQ(pages.shown, (std::vector<std::string>{"SpinWheel", "ChallengePanel"}));
    manager->destroyBanner();
    runtime.Step(1.0f / 60);
    Pages::manager = nullptr;
}

}  // namespace

namespace {

// With nothing of the game's to promote the house network has no advert: the banner
// fails, is asked for once more, and nothing shows.
TEST(HouseBanner, NothingToPromoteIsNoBanner) {
    Runtime runtime{std::make_unique<HeadlessBackend>()};
    runtime.CreateObject("UI")->AddComponent<engine::Canvas>();
    AdManager* manager = AdManager::Instance();
    manager->showBanner(AdPosition::Bottom);
    for (int i = 0; i < 5; ++i) runtime.Step(1.0f / 60);
    EXPECT_FALSE(manager->_isLocked);
    EXPECT_TRUE(manager->_tryReloadAd);
    EXPECT_FALSE(runtime.Find(HouseBannerProvider::kStripName));
}

}  // namespace
