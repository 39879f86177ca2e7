// The reward wheel: how a spin is paid, which sector a draw picks, what a win pays
// and that a paid spin always pays out.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Time.h"
#include "engine/ui/UI.h"
#include "profile/Clock.h"
#include "screens/MosaicStoreAssistant.h"
#include "screens/SpinWheel.h"
#include "services/Pages.h"
#include "tests/screens/HudFixture.h"

namespace {

// Builds eight sectors that differ in weight alone, so a test's result depends on the weights and
// the draw.
std::vector<SpinWheelReward> Weights(std::array<int, 8> weights) {
    std::vector<SpinWheelReward> sectors;
    for (int w : weights) sectors.push_back({"", {"seed:1"}, w});
    return sectors;
}

TEST(SpinWheelPick, ADrawPicksTheFirstSectorWhoseRunningWeightIsAboveIt) {
    struct Case {
        std::array<int, 8> weights;
        int r;
        int sector;
    };
    // Take the weights 3, 0, 2, 0, 0, 0, 0, 1: the running sums are 3, 3, 5, 5, 5, 5, 5, 6. A draw
    // of 2 is below the first sum and gives sector 0, 3 needs the sum 5 and gives sector 2, and 5
    // needs the sum 6 and gives sector 7. A weight of 0 repeats the sum before it, so such a
    // sector cannot be the first one above a draw.
    const Case cases[] = {
        {{1, 1, 1, 1, 1, 1, 1, 1}, 0, 0},  {{1, 1, 1, 1, 1, 1, 1, 1}, 1, 1},
        {{1, 1, 1, 1, 1, 1, 1, 1}, 7, 7},  {{0, 0, 0, 0, 0, 0, 0, 10}, 0, 7},
        {{0, 0, 0, 0, 0, 0, 0, 10}, 9, 7}, {{3, 0, 2, 0, 0, 0, 0, 1}, 2, 0},
        {{3, 0, 2, 0, 0, 0, 0, 1}, 3, 2},  {{3, 0, 2, 0, 0, 0, 0, 1}, 5, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpinWheel::PickSector(Weights(c.weights), c.r), c.sector) << "r = " << c.r;
}

TEST(SpinWheelPick, ManySeededDrawsFollowTheWeights) {
    const std::array<int, 8> weights = {5, 1, 3, 0, 2, 4, 1, 4};
    const auto sectors = Weights(weights);
    const int total = SpinWheel::TotalWeight(sectors);
    ASSERT_EQ(total, 20);
    for (uint64_t seed : {1u, 77u, 4242u}) {
        engine::RandomSource random(seed);
        std::array<int, 8> hits{};
        constexpr int kDraws = 40000;
        for (int i = 0; i < kDraws; ++i)
            ++hits[SpinWheel::PickSector(sectors, random.Range(0, total))];
        // Compares shares, not counts. Sector 0 has weight 5 of 20, a share of 0.25, so between
        // 9200 and 10800 of the 40000 draws pass. That is about nine standard deviations each way,
        // wide enough that chance does not fail the test.
        for (int s = 0; s < 8; ++s)
            EXPECT_NEAR(static_cast<double>(hits[s]) / kDraws,
                        static_cast<double>(weights[s]) / total, 0.02)
                << "sector " << s << ", seed " << seed;
        // The tolerance above would accept up to 800 hits here, so weight 0 needs its own exact
        // check.
        EXPECT_EQ(hits[3], 0) << "a sector of weight 0 is never picked";
    }
}

TEST(SpinWheelEntries, OnlyKeyColonWholeNumberIsAnEntry) {
    struct Case {
        const char* text;
        bool ok;
        const char* key;
        int amount;
    };
    // The refused texts lack the colon, the key or the number, carry a sign or trailing letters,
    // or hold a number too large for a 32-bit int.
    const Case cases[] = {{"seed:50", true, "seed", 50}, {"spin:1", true, "spin", 1},
                          {"seed", false, "", 0},        {":5", false, "", 0},
                          {"seed:", false, "", 0},       {"seed:-1", false, "", 0},
                          {"seed:5x", false, "", 0},     {"seed:99999999999", false, "", 0}};
    for (const Case& c : cases) {
        std::string key;
        int amount = 0;
        EXPECT_EQ(SpinWheel::ParseEntry(c.text, key, amount), c.ok) << c.text;
        // The outputs are compared after a success only, so what a refused text leaves in them is
        // not fixed by this test.
        if (c.ok) {
            EXPECT_EQ(key, c.key);
            EXPECT_EQ(amount, c.amount);
        }
    }
}

// Records the pages the wheel asks for.
class WheelPageLog : public PageManager {
  public:
    std::vector<std::string> shown;
    void ShowPage(const std::string& name, bool) override { shown.push_back(name); }
    // Every page counts as present, so a request for one is not held back for want of it.
    bool HasPage(const std::string&) const override { return true; }
    std::string GetCurrentPage() const override { return shown.empty() ? "" : shown.back(); }
};

struct SpinWheelTest : hudtest::HudFixture {
    std::shared_ptr<ManualClock> clock =
        std::make_shared<ManualClock>(*DateTime::FromCalendar(2026, 3, 4, 15));
    WheelPageLog pages;
    SpinWheel* wheel = nullptr;
    engine::GameObject* wheelObject = nullptr;

    // The clock is set before the base fixture builds anything, and the page log after it, so the
    // base cannot replace the log. TearDown undoes these steps in reverse.
    void SetUp() override {
        Clock::SetCurrent(clock);
        HudFixture::SetUp();
        Pages::manager = &pages;
        engine::GameObject* store = Make("Store");
        // Pairs a title with the key used in reward entries. This is how "seed:50" comes to read
        // "Coins + 50" in the reward text.
        store->AddComponent<MosaicStoreAssistant>()->items = {
            {"Coins", "seed"}, {"Free spin", "spin"}, {"Hammer", "spoon"}};
        store->SetActive(true);
        ProjectParameters* parameters = Make("Parameters")->AddComponent<ProjectParameters>();
        // Sector 0 holds all the weight, so every draw lands there and the win is known in
        // advance: 50 seed and 1 spin. The other sectors carry different rewards, so paying a
        // wrong one would show in the record.
        parameters->spinWheelRewards = {{"a", {"seed:50", "spin:1"}, 1},
                                        {"b", {"spoon:1"}, 0},
                                        {"c", {"spoon:2"}, 0},
                                        {"d", {"seed:5"}, 0},
                                        {"e", {"seed:6"}, 0},
                                        {"f", {"seed:7"}, 0},
                                        {"g", {"seed:8"}, 0},
                                        {"h", {"seed:9"}, 0}};
        parameters->gameObject().SetActive(true);

        wheelObject = Make("Wheel");
        wheel = wheelObject->AddComponent<SpinWheel>();
        wheel->spinButton = Make("Spin", wheelObject)->AddComponent<engine::UIButton>();
        wheel->stopButton = Make("Stop", wheelObject)->AddComponent<engine::UIButton>();
        wheel->locker = Make("Locker", wheelObject);
        wheel->freeCounter = Make("Free", wheelObject);
        wheel->spincost = Make("Cost", wheelObject);
        wheel->wheel = Make("Disc", wheelObject);
        // The wheel object is not switched on here; Open does that once the record is filled.
        wheel->spinButton->gameObject().SetActive(true);
    }
    void TearDown() override {
        Pages::manager = nullptr;
        HudFixture::TearDown();
        Clock::SetCurrent(nullptr);
    }
    UserProfile& Record() { return *profile->local_profile; }
    // Fills the record before the wheel is switched on, so the wheel opens on these values. A
    // daily_raward one day in the past makes the free spin due, one day ahead makes it not due.
    void Open(bool freeSpinDue, int spins, int coins) {
        Record().daily_raward = clock->Now().AddDays(freeSpinDue ? -1 : 1);
        Record()["spin"] = spins;
        Record()["seed"] = coins;
        wheelObject->SetActive(true);
        Frames(1);
    }
    // Until the stop button shows (or `limit` seconds pass).
    void UntilStopShows(float limit = 10) {
        // Counts 60 frames to the second, so the default limit is 600 frames. Running out of time
        // is not an error here, which is why callers assert the state afterwards.
        for (int i = 0; i < limit * 60 && !wheel->stopButton->gameObject().activeSelf(); ++i)
            Frames(1);
    }
    void UntilGranted(float limit = 60) {
        for (int i = 0; i < limit * 60 && wheel->turning(); ++i) Frames(1);
    }
};

TEST_F(SpinWheelTest, ASpinIsPaidByTheFreeSpinThenASpinItemThenCoinsElseTheStoreOpens) {
    struct Case {
        const char* what;
        bool due;
        int spins, coins;
        int spinsAfter, coinsAfter;
        bool turns;
    };
    const Case cases[] = {
        {"the free spin comes first", true, 1, 100, 1, 100, true},
        {"then a spin item, the coins stay", false, 1, 100, 0, 100, true},
        {"then 30 coins", false, 0, 30, 0, 0, true},
        {"29 coins are short: the store, nothing charged", false, 0, 29, 0, 29, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one wheel. Switching it off ends a spin left over from the case before,
        // which pays its reward, so this must come before the page log is cleared and before Open
        // overwrites the record.
        wheelObject->SetActive(false);
        pages.shown.clear();
        Open(c.due, c.spins, c.coins);
        const DateTime dueBefore = Record().daily_raward;
        wheel->Spin();
        Frames(2);
        // Two frames are enough to see the charge while the wheel still turns, so no reward is
        // mixed into these amounts.
        EXPECT_EQ(Record()["spin"], c.spinsAfter);
        EXPECT_EQ(Record()["seed"], c.coinsAfter);
        EXPECT_EQ(wheel->turning(), c.turns);
        // The log must hold exactly one request for the store when the wheel stays still, and
        // anything but that when it turns.
        EXPECT_EQ(pages.shown == std::vector<std::string>{"Store"}, !c.turns);
        if (c.due)
            EXPECT_FALSE(profile->IsFreeSpinDue()) << "the free spin renews once taken";
        else
            EXPECT_EQ(Record().daily_raward, dueBefore);
    }
}

TEST_F(SpinWheelTest, AStoppedWheelLandsOnThePickedSectorAndPaysItOnce) {
    Open(false, 1, 0);
    wheel->Spin();
    UntilStopShows();
    ASSERT_TRUE(wheel->stopButton->gameObject().activeSelf()) << "full speed brings the stop";
    EXPECT_TRUE(wheel->locker->activeSelf());
    EXPECT_FLOAT_EQ(wheel->speed, 280);
    // Half a second at full speed without a click shows that the wheel does not stop by itself.
    Frames(30);
    EXPECT_TRUE(wheel->turning()) << "it turns until stopped";
    wheel->stopButton->Click();
    UntilGranted();
    ASSERT_FALSE(wheel->turning());
    // Sector 0 is the one sector with weight, and it rests at angle 0.
    EXPECT_EQ(wheel->target, 0);
    EXPECT_NEAR(wheel->WheelAngle(), 0, 0.01);
    EXPECT_EQ(Record()["seed"], 50);
    // One spin item less the one paid, plus the one won, is 1 again. The coins go from 0 to 50.
    EXPECT_EQ(Record()["spin"], 1) << "the spin item was paid, then one won";
    EXPECT_EQ(*SpinWheel::lastReward, "Coins + 50, Free spin");
    EXPECT_EQ(pages.shown, std::vector<std::string>{"SpinWheelReward"});
    EXPECT_FALSE(wheel->locker->activeSelf());
    // A further second gives a second payment time to show up.
    Frames(60);
    EXPECT_EQ(Record()["seed"], 50) << "paid once";
}

TEST_F(SpinWheelTest, LeavingThePageMidSpinStillPaysTheReward) {
    Open(false, 0, 30);
    wheel->Spin();
    UntilStopShows();
    ASSERT_TRUE(wheel->turning());
    // Switching the page off ends the spin and pays within the same call, as no frame runs before
    // the checks. The 30 coins went on the spin, so 50 is the reward alone.
    wheelObject->SetActive(false);
    EXPECT_FALSE(wheel->turning());
    EXPECT_EQ(Record()["seed"], 50);
    EXPECT_EQ(Record()["spin"], 1);
    // Reopening must not find the old spin still waiting to be paid.
    wheelObject->SetActive(true);
    Frames(5);
    EXPECT_EQ(Record()["seed"], 50) << "coming back pays nothing more";
}

}  // namespace
