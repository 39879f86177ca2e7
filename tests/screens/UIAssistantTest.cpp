#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Runtime.h"
#include "screens/CPanel.h"
#include "screens/UIAssistant.h"
#include "tests/support/Frame.h"

using namespace engine;

namespace {

using game_test::kFrame;
// Longer than the six frames one test steps before it checks that the clip is still running.
constexpr float kClipLength = 0.25f;

// Stands in for the animation player: every clip lasts kClipLength and the last pose
// asked for is remembered.
class FakeClips : public Component, public PanelClipPlayer {
  public:
    std::string lastClip;
    // Starts at -1 because 0 is a real pose time, the first one of a clip.
    float lastTime = -1;
    // Knows just the two names that AddPanel gives to a panel's show and hide clips.
    bool HasClip(const std::string& clip) const override { return clip == "in" || clip == "out"; }
    float ClipLength(const std::string&) const override { return kClipLength; }
    void SampleClip(const std::string& clip, float time) override {
        lastClip = clip;
        lastTime = time;
    }
};

struct UIFixture : ::testing::Test {
    HeadlessBackend* backend = nullptr;
    std::unique_ptr<Runtime> runtime;
    UIAssistant* ui = nullptr;
    std::map<std::string, CPanel*> panel;
    std::vector<std::string> shown;
    int showId = 0;

    void SetUp() override {
        auto b = std::make_unique<HeadlessBackend>();
        // The runtime takes ownership of the backend below. This plain pointer is kept so that a
        // test can change the screen size, and it is valid as long as the runtime lives.
        backend = b.get();
        runtime = std::make_unique<Runtime>(std::move(b));
        GameObject* root = runtime->CreateObject("UI");
        ui = root->AddComponent<UIAssistant>();
        showId = Pages::onShowPage->Add([this](const std::string& p) { shown.push_back(p); });
    }
    // The handler captures this fixture and the event outlives it, so it must be removed. The
    // counter is checked before the runtime goes, because destroying a panel releases its clip and
    // would hide a leak.
    void TearDown() override {
        Pages::onShowPage->Remove(showId);
        EXPECT_EQ(CPanel::uiAnimation, 0) << "a panel left the transition counter raised";
        runtime.reset();
    }

    // The clip player is added before the panel, so it is already there when the panel wakes.
    // Without a parent the panel goes under the manager's object, where the manager looks for
    // panels.
    CPanel* AddPanel(const std::string& name, bool clips, GameObject* parent = nullptr) {
        GameObject* o = runtime->CreateObject(name, parent ? parent : &ui->gameObject());
        if (clips) o->AddComponent<FakeClips>();
        CPanel* p = o->AddComponent<CPanel>();
        if (clips) {
            p->show = "in";
            p->hide = "out";
        }
        panel[name] = p;
        return p;
    }
    // The panels must have been added already, since at() throws for an unknown name. The returned
    // reference points into the vector of pages, and adding another page may invalidate it, so set
    // its fields first.
    UIAssistant::Page& AddPage(const std::string& name, std::vector<std::string> shows,
                               std::vector<std::string> ignores = {}) {
        UIAssistant::Page page;
        page.name = name;
        for (const auto& s : shows) page.panels.emplace_back(panel.at(s));
        for (const auto& s : ignores) page.ignoring_panels.emplace_back(panel.at(s));
        ui->pages.push_back(page);
        return ui->pages.back();
    }
    bool Visible(const std::string& name) { return panel.at(name)->gameObject().activeSelf(); }
    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) runtime->Step(dt);
    }
    void SettleClips() {
        // Gives up after 600 frames so that a stuck counter cannot hang the run; the check in
        // TearDown then reports it.
        for (int i = 0; i < 600 && CPanel::uiAnimation > 0; ++i) runtime->Step(kFrame);
    }
    // Pages A, B, C each showing the panel of the same name, without clips.
    void ThreePlainPages() {
        for (const char* n : {"A", "B", "C"}) AddPanel(n, false);
        for (const char* n : {"A", "B", "C"}) AddPage(n, {n});
        Frames(1);
    }
};

TEST_F(UIFixture, StartCollectsEveryPanelAndShowsTheDefaultPageAtOnce) {
    AddPanel("Menu", true);
    CPanel* hidden = AddPanel("Popup", true);
    // An inactive panel must be collected as well, or a page could not bring it up later.
    hidden->gameObject().SetActive(false);
    GameObject* module = runtime->CreateObject("Module");
    AddPanel("Extra", true, module);
    ui->UImodules.emplace_back(module);
    AddPage("Popup", {"Popup"});
    // The default page is added second, so the flag decides and not the order of the pages.
    AddPage("MainMenu", {"Menu"}).default_page = true;

    Frames(1);
    ASSERT_EQ(ui->panels.size(), 3u);
    EXPECT_EQ(ui->panels[2]->gameObject().name, "Extra");  // modules come after the manager
    EXPECT_EQ(ui->GetCurrentPage(), "MainMenu");
    EXPECT_EQ(CPanel::uiAnimation, 0);  // immediate: no clip routine
    EXPECT_TRUE(Visible("Menu"));
    EXPECT_FALSE(Visible("Extra"));
    EXPECT_EQ(ui->GetDefaultPage()->name, "MainMenu");
    EXPECT_EQ(shown, (std::vector<std::string>{"MainMenu"}));
}

TEST_F(UIFixture, ShowingTheCurrentPageAgainOrAnUnknownPageDoesNothing) {
    ThreePlainPages();
    ui->ShowPage("A");
    ui->ShowPage("A");
    ui->ShowPage("a");  // names are case-sensitive
    ui->ShowPage("Nowhere");
    EXPECT_EQ(ui->history, (std::vector<std::string>{"A"}));
    EXPECT_EQ(shown, (std::vector<std::string>{"A"}));
}

TEST_F(UIFixture, APageChangeDuringAHideClipIsRefusedAndWorksOnceItEnds) {
    AddPanel("Menu", true);
    AddPanel("Popup", true);
    AddPage("MainMenu", {"Menu"});
    AddPage("Popup", {"Popup"});
    Frames(1);
    // The immediate form plays no clip, so the next change is not refused. That change then starts
    // the menu's hide clip.
    ui->ShowPage("MainMenu", true);
    ui->ShowPage("Popup");
    EXPECT_GT(CPanel::uiAnimation, 0);
    EXPECT_TRUE(Visible("Menu")) << "stays active while its hide clip plays";
    // Both ways of changing the page are tried while the clip runs, and neither may touch the
    // history.
    ui->ShowPage("MainMenu");
    ui->ShowPreviousPage();
    EXPECT_EQ(ui->GetCurrentPage(), "Popup");

    SettleClips();
    EXPECT_FALSE(Visible("Menu")) << "hidden at the end of its hide clip";
    EXPECT_EQ(panel["Menu"]->currentClip, "out");
    ui->ShowPage("MainMenu");
    EXPECT_EQ(ui->GetCurrentPage(), "MainMenu");
    // The last change started clips too; they must end before TearDown checks the counter.
    SettleClips();
}

TEST_F(UIFixture, HistoryKeepsTheLast100Pages) {
    ThreePlainPages();
    // A and B alternate because showing the current page again is ignored. Calls 0 and 100 both
    // show A, which makes 101 entries; the oldest is dropped, so the list starts with the B of
    // call 1 and ends with A.
    for (int i = 0; i < 101; ++i) ui->ShowPage(i % 2 ? "B" : "A");
    ASSERT_EQ(ui->history.size(), 100u);
    EXPECT_EQ(ui->history.front(), "B");  // the second page shown
    EXPECT_EQ(ui->GetCurrentPage(), "A");
}

TEST_F(UIFixture, ShowPreviousPageGoesBackOneStep) {
    ThreePlainPages();
    ui->ShowPreviousPage();  // no history: nothing
    ui->ShowPage("A");
    ui->ShowPreviousPage();  // one entry: nothing
    EXPECT_EQ(ui->history, (std::vector<std::string>{"A"}));

    ui->ShowPage("B");
    ui->ShowPage("C");
    shown.clear();
    // The history A, B, C loses its C and B is shown again without a new entry. The page event is
    // still raised for B.
    ui->ShowPreviousPage();
    EXPECT_EQ(ui->history, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(shown, (std::vector<std::string>{"B"}));
    EXPECT_TRUE(Visible("B"));
    EXPECT_FALSE(Visible("C"));
    ui->ShowPreviousPage();
    EXPECT_EQ(ui->history, (std::vector<std::string>{"A"}));
}

TEST_F(UIFixture, ShowPreviousPageKeepsTheHistoryWhenThePageIsGone) {
    ThreePlainPages();
    ui->ShowPage("A");
    ui->ShowPage("B");
    ui->pages.erase(ui->pages.begin());  // "A" no longer exists
    // The target is looked for before the history is cut, so a failed step back leaves both
    // entries.
    ui->ShowPreviousPage();
    EXPECT_EQ(ui->history, (std::vector<std::string>{"A", "B"}));
}

TEST_F(UIFixture, IgnoredPanelsKeepTheirStateAndFrozenPanelsStayUntilReenabled) {
    for (const char* n : {"Hud", "Pause", "Badge", "Toast"}) AddPanel(n, false);
    AddPage("Field", {"Hud"});
    AddPage("Pause", {"Pause"}, {"Hud", "Badge"});
    AddPage("Store", {});
    Frames(1);
    panel["Badge"]->gameObject().SetActive(false);
    ui->ShowPage("Field");
    EXPECT_TRUE(Visible("Hud"));
    EXPECT_FALSE(Visible("Toast"));

    // The order matters: enabling a panel clears its freeze, so it is switched on first and frozen
    // afterwards.
    panel["Toast"]->gameObject().SetActive(true);
    ui->FreezPanel("Toast", true);
    ui->ShowPage("Pause");
    EXPECT_TRUE(Visible("Hud")) << "ignored: stays visible";
    EXPECT_FALSE(Visible("Badge")) << "ignored: stays hidden";
    EXPECT_TRUE(Visible("Toast")) << "frozen";

    // This page lists no panels and ignores none, so all that is not frozen goes, including the
    // Hud that Pause had left alone.
    ui->ShowPage("Store");
    EXPECT_FALSE(Visible("Hud"));
    EXPECT_TRUE(Visible("Toast")) << "still frozen";

    panel["Toast"]->gameObject().SetActive(false);
    panel["Toast"]->gameObject().SetActive(true);  // enabling clears the freeze
    EXPECT_FALSE(panel["Toast"]->freez);
    ui->ShowPage("Field");
    EXPECT_FALSE(Visible("Toast"));
}

TEST_F(UIFixture, APausePageFreezesGameTimeWhileItsOwnClipsRun) {
    AddPanel("Hud", false);
    AddPanel("Pause", true);
    AddPage("Field", {"Hud"}).setTimeScale = true;
    // Keeping the reference is fine here because no page is added after this one.
    auto& pause = AddPage("Pause", {"Pause"}, {"Hud"});
    pause.setTimeScale = true;
    pause.timeScale = 0;
    Frames(1);
    ui->ShowPage("Field", true);
    const double gameTimeBefore = Time::time();

    ui->ShowPage("Pause");
    EXPECT_EQ(Time::timeScale(), 0.0f);
    auto* clips = panel["Pause"]->gameObject().GetComponent<FakeClips>();
    // The first pose is set within ShowPage, before any frame, so the panel does not flash up in
    // another pose.
    EXPECT_EQ(clips->lastClip, "in");
    EXPECT_EQ(clips->lastTime, 0.0f);
    Frames(6);
    // Game time stands still at scale 0, yet the clip has moved on by six frames. A clip driven by
    // game time would leave the counter raised and block every later page change.
    EXPECT_NEAR(clips->lastTime, 6 * kFrame, 1e-4);
    // Just the Pause panel is animating, as the page ignores the Hud.
    EXPECT_EQ(CPanel::uiAnimation, 1);
    SettleClips();
    // An exact match: the clip ends on its last pose and not on the nearest frame time.
    EXPECT_EQ(clips->lastTime, kClipLength);
    EXPECT_EQ(Time::time(), gameTimeBefore);

    ui->ShowPage("Field");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    SettleClips();
}

TEST_F(UIFixture, AClipAdvancesAtMostTheMaximumFrameTimePerFrame) {
    AddPanel("Pause", true);
    AddPage("Pause", {"Pause"});
    runtime->SetMaximumDeltaTime(0.1f);
    Frames(1);
    // Hidden by hand so that showing the page has a change to make and starts the clip.
    panel["Pause"]->gameObject().SetActive(false);
    ui->ShowPage("Pause");
    auto* clips = panel["Pause"]->gameObject().GetComponent<FakeClips>();
    // Two seconds would carry the 0.25 second clip past its end. Cut to the maximum of 0.1 it is
    // still under way, so the player gets to see it.
    Frames(1, 2.0f);  // a long stall
    EXPECT_NEAR(clips->lastTime, 0.1f, 1e-5);
    SettleClips();
}

TEST_F(UIFixture, AnImmediateHideLeavesThePanelInactiveSoItCanBeShownAgain) {
    AddPanel("Menu", true);
    AddPanel("Popup", true);
    AddPage("MainMenu", {"Menu"});
    AddPage("Popup", {"Popup"});
    Frames(1);
    ui->ShowPage("MainMenu", true);
    EXPECT_FALSE(Visible("Popup"));
    // An immediate hide still sets the final pose of the clip, although no clip runs.
    EXPECT_EQ(panel["Popup"]->gameObject().GetComponent<FakeClips>()->lastTime, kClipLength);

    ui->ShowPage("Popup");
    EXPECT_TRUE(Visible("Popup"));
    EXPECT_EQ(panel["Popup"]->gameObject().GetComponent<FakeClips>()->lastClip, "in");
    SettleClips();
}

TEST_F(UIFixture, APanelRemovedDuringItsClipReleasesTheTransition) {
    AddPanel("Menu", true);
    AddPage("MainMenu", {"Menu"});
    Frames(1);
    panel["Menu"]->gameObject().SetActive(false);
    ui->ShowPage("MainMenu");
    EXPECT_EQ(CPanel::uiAnimation, 1);
    // The clip can no longer reach its end, so the removal itself has to lower the counter.
    // Otherwise every later page change would be refused.
    panel["Menu"]->gameObject().Destroy();
    Frames(1);
    EXPECT_EQ(CPanel::uiAnimation, 0);
}

TEST_F(UIFixture, PlayClipDoesNotRestartAPlayingClipButPlayDoes) {
    CPanel* p = AddPanel("Menu", true);
    Frames(1);
    auto* clips = p->gameObject().GetComponent<FakeClips>();
    p->Play("in");
    Frames(3);
    // A clip is already running, so PlayClip leaves it alone, even though another one is asked
    // for.
    p->PlayClip("out");
    EXPECT_EQ(clips->lastClip, "in");
    p->Play("out");
    EXPECT_EQ(clips->lastClip, "out");
    EXPECT_EQ(clips->lastTime, 0.0f);
    // Play replaces the running clip, so the count stays at 1 and does not rise to 2.
    EXPECT_EQ(CPanel::uiAnimation, 1);
    SettleClips();
    EXPECT_FALSE(p->gameObject().activeSelf()) << "the hide clip hides the panel when it ends";
}

TEST_F(UIFixture, SetPanelVisibleAndHideAllReachPanelsByName) {
    ThreePlainPages();
    // An unknown name is ignored.
    ui->SetPanelVisible("Nowhere", false);
    ui->SetPanelVisible("B", false, true);
    EXPECT_FALSE(Visible("B"));
    ui->SetPanelVisible("B", true, true);
    EXPECT_TRUE(Visible("B"));
    // These panels have no clips, so they are hidden at once and no frame is needed before the
    // check.
    ui->HideAll();
    EXPECT_FALSE(Visible("A") || Visible("B") || Visible("C"));
}

TEST_F(UIFixture, AChangedScreenSizeIsReportedOnce) {
    int resized = 0;
    const int id = UIAssistant::onScreenResize->Add([&] { ++resized; });
    // The starting size must not count as a change, so nothing is reported yet.
    Frames(2);
    EXPECT_EQ(resized, 0);
    backend->SetScreenSize({960, 540});
    Frames(3);
    EXPECT_EQ(resized, 1);
    EXPECT_EQ(ui->screenSize, Vec2(960, 540));
    // The handler refers to a local variable, so it must be gone before the test returns.
    UIAssistant::onScreenResize->Remove(id);
}

TEST_F(UIFixture, MainIsSetOnWakeAndClearedOnRemoval) {
    // No frame has run yet, so main is set as the component is added and not when it starts.
    EXPECT_EQ(UIAssistant::main, ui);
    ui->gameObject().Destroy();
    Frames(1);
    EXPECT_EQ(UIAssistant::main, nullptr);
}

}  // namespace
