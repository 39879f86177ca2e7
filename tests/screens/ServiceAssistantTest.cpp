// The map's prompts: the daily spin once a run when due, the rating request from level
// 10 on with its chance until the player rated or declined; the answers and links.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/SettingsStore.h"
#include "profile/Clock.h"
#include "screens/ServiceAssistant.h"
#include "services/Links.h"
#include "services/Pages.h"
#include "services/Versions.h"
#include "tests/screens/HudFixture.h"
#include "tests/support/GameScript.h"

namespace {

using Prompt = ServiceAssistant::Prompt;

// Choose takes the dice roll as an argument, so its rules are checked without chance. The rows sit
// on the edges: level 9 against 10, and a roll of 0.3, which still asks, against 0.31, which does
// not. The level 20 row would qualify for a rating too, yet the due spin wins.
TEST(ServicePrompts, TheMapAsksForTheDailySpinFirstThenForARating) {
    struct Case {
        const char* what;
        bool spinShown, due;
        int level;
        bool rated;
        float roll;
        Prompt prompt;
    };
    const Case cases[] = {
        {"the spin offer when due", false, true, 1, false, 0.9f, Prompt::SpinWheel},
        {"it comes before a rating", false, true, 20, false, 0.1f, Prompt::SpinWheel},
        {"once a run", true, true, 1, false, 0.1f, Prompt::None},
        {"not before it is due", false, false, 1, false, 0.1f, Prompt::None},
        {"never a rating at level 9", true, false, 9, false, 0.0f, Prompt::None},
        {"a rating at level 10 with the chance", true, false, 10, false, 0.3f, Prompt::RateIt},
        {"not past the chance", true, false, 10, false, 0.31f, Prompt::None},
        {"never once rated or declined", true, false, 50, true, 0.0f, Prompt::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServiceAssistant::Choose(c.spinShown, c.due, c.level, c.rated, c.roll), c.prompt)
            << c.what;
}

// Stands in for the real pages: it records each name and announces it through Pages::onShowPage,
// so listeners react as they would to a page change. HasPage accepts every name, so no prompt is
// held back for want of a page.
class PageLog : public PageManager {
  public:
    std::vector<std::string> shown;
    void ShowPage(const std::string& name, bool) override {
        // Recorded before the announcement, because a listener may show another page from inside
        // it. That page then lands after the one that caused it.
        shown.push_back(name);
        Pages::onShowPage->Invoke(name);
    }
    bool HasPage(const std::string&) const override { return true; }
    std::string GetCurrentPage() const override { return shown.empty() ? "" : shown.back(); }
};

// Runs the assistant with a clock that stands still, logged pages and a link opener that only
// records. The store and profile last through a whole test, while Run replaces the component,
// which is how a test tells "this run" from "the next run".
struct ServiceAssistantTest : hudtest::HudFixture {
    std::shared_ptr<ManualClock> clock =
        std::make_shared<ManualClock>(*DateTime::FromCalendar(2026, 3, 4, 15));
    PageLog pages;
    std::vector<std::string> opened;

    void SetUp() override {
        // Set before the base fixture is built, so that setup already sees the fixed time;
        // TearDown restores it last.
        Clock::SetCurrent(clock);
        HudFixture::SetUp();
        // Like the opener below, a static that points into this fixture, so TearDown must clear it
        // before the fixture is destroyed.
        Pages::manager = &pages;
        Links::opener = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
    }
    void TearDown() override {
        Links::opener = nullptr;
        Pages::manager = nullptr;
        HudFixture::TearDown();
        Clock::SetCurrent(nullptr);
    }
    UserProfile& Record() { return *profile->local_profile; }
    // A new run of the game on the same save.
    ServiceAssistant* Run() {
        // The old component is destroyed and a frame is run before the new one is made, so two
        // assistants do not answer the same page change.
        if (engine::GameObject* old = runtime->Find("Services")) old->Destroy();
        Frames(1);
        return runtime->CreateObject("Services")->AddComponent<ServiceAssistant>();
    }
    // The map is shown; what it asked for.
    std::vector<std::string> VisitMap() {
        pages.shown.clear();
        pages.ShowPage("LevelList", false);
        Frames(3);
        // The first entry is the map itself, recorded by the call above, so skipping it is valid
        // even when nothing was asked. What remains are the prompts, empty for none.
        return {pages.shown.begin() + 1, pages.shown.end()};
    }
};

TEST_F(ServiceAssistantTest, TheDailySpinIsOfferedOnceARunAndOnlyWhenDue) {
    // The spin is due once the stored time has passed: an hour back is due, an hour ahead is not.
    Record().daily_raward = clock->Now().AddHours(-1);
    Run();
    EXPECT_EQ(VisitMap(), std::vector<std::string>{"SpinWheel"});
    EXPECT_TRUE(VisitMap().empty()) << "once a run";
    Run();
    EXPECT_EQ(VisitMap(), std::vector<std::string>{"SpinWheel"}) << "the next run, still due";
    Record().daily_raward = clock->Now().AddHours(1);
    Run();
    EXPECT_TRUE(VisitMap().empty()) << "not yet due";
}

TEST_F(ServiceAssistantTest, LaterAsksAgainNextRunWhileRateItAndNoThanksNeverDo) {
    // With the spin a day away and the level past 10, a rating request is the only prompt that can
    // come.
    Record().daily_raward = clock->Now().AddDays(1);
    Record().current_level = 12;
    struct Case {
        const char* answer;
        void (ServiceAssistant::*action)();
        bool asksAgain;
    };
    const Case cases[] = {{"Later", &ServiceAssistant::Later, true},
                          {"NoThanks", &ServiceAssistant::NoThanks, false},
                          {"RateIt", &ServiceAssistant::RateIt, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // The refusal is kept in the store, which the cases share. Without this, the "NoThanks"
        // case would silence the one after it.
        store->DeleteKey(ServiceAssistant::kRated);
        ServiceAssistant* services = Run();
        int visits = 0;
        // The visit in the condition does the work and the body stays empty. At 30% a visit, the
        // chance of a hundred quiet ones is about 0.7^100, practically nil.
        while (VisitMap().empty() && ++visits < 100) {
        }
        ASSERT_EQ(pages.shown.back(), "RateIt") << "asked within 100 visits at 30%";
        (services->*c.action)();
        // The assistant itself returns to the map after each of the three answers.
        EXPECT_EQ(pages.shown.back(), "LevelList");
        // Thirty visits, since one quiet visit proves little at 30%: an assistant still asking
        // would stay silent this long about twice in 100,000 tries.
        for (int i = 0; i < 30; ++i) EXPECT_TRUE(VisitMap().empty()) << "not again this run";
        Run();
        bool asked = false;
        for (int i = 0; i < 100 && !asked; ++i) asked = !VisitMap().empty();
        EXPECT_EQ(asked, c.asksAgain);
        // "NoThanks" and "RateIt" both store 1 under the same key; "Later" stores nothing, so the
        // default 0 comes back.
        EXPECT_EQ(store->GetInt(ServiceAssistant::kRated, 0), c.asksAgain ? 0 : 1);
    }
}

TEST_F(ServiceAssistantTest, TheStoreLinkOpensOnlyWhenItIsHttps) {
    ServiceAssistant* services = Run();
    // opened is not cleared between the steps, so the exact list at the end also shows that the
    // earlier calls added nothing.
    services->RateIt();
    EXPECT_TRUE(opened.empty()) << "no address set";
    store->SetString(Links::kStoreLink, "http://example.org/match3");
    services->RateIt();
    services->DownloadUpdate();
    EXPECT_TRUE(opened.empty()) << "plain http is refused";
    store->SetString(Links::kStoreLink, "https://example.org/match3");
    store->SetString(Links::kMoreGamesLink, "https://example.org/games");
    // The rating and the update share the store link, which is why that address is expected twice,
    // ahead of the one for more games.
    services->RateIt();
    services->DownloadUpdate();
    services->MoreGameClick();
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://example.org/match3", "https://example.org/match3",
                                        "https://example.org/games"}));
}

// The back key on the rating request answers "later": the map it goes back to does not
// ask again in this run. The real game, past level 9 on the map's last locations, which
// it opens on once every level is unlocked, where this run's dice ask on the third
// return to the map.
TEST(ServicePromptsInGame, TheBackKeyOnTheRatingRequestIsLaterForThisRun) {
    // The spin wheel is met and closed first, which uses up the offer for this run and leaves the
    // rating as the only prompt on later returns.
    std::string script =
        "until-page MainMenu\nkey F12\ntap Unlock all levels\nkey F12\ntap Story\nwait 0.5\n"
        "tap Avatar_0\nuntil-page SpinWheel\ntap SpinWheel/Close\nuntil-page LevelList\n";
    // One return to the map: a level's popup is opened and left with the back key, and the pause
    // gives a prompt time to show.
    const std::string visit =
        "tap LevelButton_295\nuntil-page LevelSelectedPopup\nkey Escape\nuntil-page LevelList\n"
        "wait 0.5\n";
    // The third return is written out because it ends on RateIt rather than on the map, and a
    // second Escape answers the request.
    script += visit + visit +
              "tap LevelButton_295\nuntil-page LevelSelectedPopup\nkey Escape\n"
              "until-page RateIt\nkey Escape\nuntil-page LevelList\nwait 0.5\ndump back.json\n";
    // Ten more returns at 30% each: if the request were still open to chance, all ten would stay
    // quiet only about 3% of the time.
    for (int i = 0; i < 10; ++i) script += visit;
    script += "dump visits.json\n";
    game_test::GameScript game;
    const game_test::ScriptOutcome run = game.Play(script);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.Dump("back.json")["page"], "LevelList");
    const nlohmann::json visits = run.Dump("visits.json");
    EXPECT_EQ(visits["page"], "LevelList");
    EXPECT_FALSE(visits["profile"].contains(ServiceAssistant::kRated)) << "not declined for good";
    // Counted over the page history of the whole run, so a request that came and went between
    // dumps is found too.
    int asked = 0;
    for (const auto& page : visits["history"]) asked += page == "RateIt";
    EXPECT_EQ(asked, 1);
}

// The update prompt: a save that knows of a newer release than this one (the feed named
// it) gets "NewVersion" over the main menu once a run; its close goes back to the menu.
// A known release that is not newer asks nothing.
TEST(ServicePromptsInGame, TheMainMenuOffersANewerReleaseOnceARun) {
    struct Case {
        const char* what;
        std::string newest;
        bool offered;
    };
    // The second row uses the running version itself, so it stays an equal release whatever that
    // version is.
    const Case cases[] = {{"a newer release", "99.0", true},
                          {"this release", Versions::Running(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game_test::GameScript game;
        const std::string save = game.folder() + "/save";
        ASSERT_TRUE(engine::EnsureDirectory(save));
        {
            // Written before the game starts. The store is saved and leaves scope here, so the
            // game reads the finished file.
            auto store = engine::SettingsStore::OpenFile(save);
            store->SetString(Versions::kNewestKey, c.newest);
            store->Save();
        }
        // Without an offer there is no page to wait for, so the script lingers two seconds on the
        // menu to give an unwanted prompt time to appear.
        const std::string ask = c.offered ? "until-page NewVersion\ndump offer.json\n"
                                            "tap NewVersion/Close\nuntil-page MainMenu\n"
                                          : "until-page MainMenu\nwait 2\n";
        // Going to the settings and back shows the main menu a second time in the same run, which
        // is when a repeated offer would come.
        const game_test::ScriptOutcome run =
            game.Play(ask +
                      "tap Settings\nuntil-page Settings\nkey Escape\nuntil-page MainMenu\n"
                      "wait 2\ndump menu.json\n");
        ASSERT_EQ(run.status, 0) << run.errors;
        if (c.offered) {
            const nlohmann::json offer = run.Dump("offer.json");
            EXPECT_EQ(offer["page"], "NewVersion");
            bool download = false;
            for (const auto& b : offer["buttons"]) download |= b["name"] == "Download";
            EXPECT_TRUE(download);
        }
        // Asked again after the settings, the menu would stand under the prompt.
        const nlohmann::json menu = run.Dump("menu.json");
        EXPECT_EQ(menu["page"], "MainMenu");
        if (!c.offered) {
            // Checked only where no offer is due, since the other case has NewVersion in its
            // history by design.
            for (const auto& page : menu["history"]) EXPECT_NE(page, "NewVersion");
        }
    }
}

}  // namespace
