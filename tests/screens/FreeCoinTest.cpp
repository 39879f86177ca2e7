// Coins for a video: the offers follow whether a video is loaded, a watched video pays
// 40 coins two seconds after its end, and the next video is asked for.
#include <gtest/gtest.h>

#include <string>

#include "screens/FreeCoin.h"
#include "tests/screens/HudFixture.h"

namespace {

struct FreeCoinTest : hudtest::HudFixture {
    TestRewardedVideo video;
    FreeCoin* freeCoin = nullptr;
    engine::GameObject* offers[3] = {};

    void SetUp() override {
        HudFixture::SetUp();
        // The instance is global, so it is set before `Start` creates anything that could look it
        // up.
        RewardBasedVideoAd::SetInstance(&video);
    }
    void TearDown() override {
        // `video` is a member and dies with the fixture; the global pointer must not outlive it.
        RewardBasedVideoAd::SetInstance(nullptr);
        HudFixture::TearDown();
    }
    void Start() {
        engine::GameObject* o = Make("FreeCoin");
        freeCoin = o->AddComponent<FreeCoin>();
        const char* names[3] = {"NotEnough", "Store", "MainMenu"};
        for (int i = 0; i < 3; ++i) {
            offers[i] = runtime->CreateObject(names[i]);
            // The offers begin active, so finding them hidden proves that the component hid them.
            offers[i]->SetActive(true);
        }
        freeCoin->_button_notenough = offers[0];
        freeCoin->itemStoreFreeCoin = offers[1];
        freeCoin->freeCoin_MainMenu = offers[2];
        // Waking comes after the three fields are filled; `Make` returned the object inactive for
        // that purpose.
        o->SetActive(true);
        Frames(1);
    }
    bool OffersShown() const {
        const bool shown = offers[0]->activeSelf();
        // The three offers must agree; one that differs from the first fails the test here,
        // whatever the caller expects.
        for (const auto* offer : offers) EXPECT_EQ(offer->activeSelf(), shown);
        return shown;
    }
    int Coins() { return (*profile->local_profile)["seed"]; }
    // Rounds to whole frames at 60 a second: 1.9 becomes 114 and 0.2 becomes 12. The half guards
    // against a product just under a whole number.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
};

TEST_F(FreeCoinTest, AVideoThatFailsToLoadHidesTheOffersAndPressesDoNothing) {
    video.outcomes = {false};
    Start();
    EXPECT_FALSE(OffersShown()) << "hidden while the video loads";
    EXPECT_EQ(video.loads, 1);
    EXPECT_EQ(video.unit(), "house-video");
    video.Finish();
    EXPECT_FALSE(OffersShown());
    freeCoin->onCLick();
    Seconds(5);
    EXPECT_EQ(video.shows, 0);
    EXPECT_EQ(Coins(), 0);
}

TEST_F(FreeCoinTest, AWatchedVideoPays40CoinsTwoSecondsLaterAndTheNextOneLoads) {
    Start();
    video.Finish();
    ASSERT_TRUE(OffersShown());
    freeCoin->onCLick();
    EXPECT_EQ(video.shows, 1);
    EXPECT_FALSE(OffersShown()) << "no offer until the next video";
    Seconds(1.9f);
    EXPECT_EQ(Coins(), 0);
    Seconds(0.2f);
    EXPECT_EQ(Coins(), 40);
    // At 2.1 seconds the coins are in but no new load has begun; it comes within the next two
    // seconds.
    EXPECT_EQ(video.loads, 1);
    Seconds(2);
    EXPECT_EQ(video.loads, 2) << "the toast, then the next video";
    video.Finish();
    EXPECT_TRUE(OffersShown());
    // The second view starts through `Show` instead of the button. Handlers attached once more
    // would pay 80 here and bring the total to 120.
    freeCoin->Show(1);
    Seconds(4.5f);
    EXPECT_EQ(Coins(), 80) << "the handlers are attached once: 40 a video";
}

TEST_F(FreeCoinTest, AVideoLoadedBeforeTheStartShowsTheOffersAtOnce) {
    video.LoadAd({}, "unit");
    video.Finish();
    Start();
    EXPECT_TRUE(OffersShown());
    // The one load counted is the test's own call above.
    EXPECT_EQ(video.loads, 1) << "nothing more is asked for";
}

}  // namespace
