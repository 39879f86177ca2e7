/*
 * Checks where the back controls lead from each page, first as bare look-ups and then in a running
 * scene. The table tests ask the static StepFor functions for a step and compare its parts, with
 * no runtime involved. The scene tests put both back keys on one object, send Escape through the
 * headless backend and read the page that UIAssistant ends on. The hooks and the banner provider
 * are static, so the scene sets them before each test and clears them after it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UIButton.h"
#include "screens/BackKeys.h"
#include "screens/CPanel.h"
#include "screens/UIAssistant.h"
#include "services/Banner.h"

using namespace engine;

namespace {

// One row of the tables: the page Escape is pressed on and the step expected from it. The rows are
// filled by position and end in four bools, so two swapped values still compile. No row sets both
// showPage and showPrevious; with showPage empty and showPrevious false, no page change is
// expected.
struct BackCase {
    const char* page;
    bool inPlay;  // which of the two back-key tables answers
    const char* showPage;
    bool showPrevious;
    bool restoreMenuBar;
    bool showBanner;
    bool removeBanner;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BackCase. The suffix tells apart pages that are in both tables: the two Store rows print as
// "Store" and "Store (play)".
void PrintTo(const BackCase& c, std::ostream* os) {
    *os << c.page << (c.inPlay ? " (play)" : "");
}

class BackKeyTable : public ::testing::TestWithParam<BackCase> {};

// The same page may get another answer from each table: Store goes to the previous page in the
// menus, but to Field with the banner removed during play.
TEST_P(BackKeyTable, StepForThePage) {
    const BackCase& c = GetParam();
    const BackStep step =
        c.inPlay ? AndroidBackButtonInGamplay::StepFor(c.page) : AndroidBackButton::StepFor(c.page);
    EXPECT_EQ(step.showPage, c.showPage);
    EXPECT_EQ(step.showPrevious, c.showPrevious);
    EXPECT_EQ(step.restoreMenuBar, c.restoreMenuBar);
    EXPECT_EQ(step.showBanner, c.showBanner);
    EXPECT_EQ(step.removeBanner, c.removeBanner);
}

// Rows with an empty step hold down the default for pages a table does not list. "mainmenu" is one
// of them while "MainMenu" leads to Exit, so page names are matched by case.
INSTANTIATE_TEST_SUITE_P(
    Pages, BackKeyTable,
    ::testing::Values(
        // page, play, show, previous, menu bar, banner on, banner off
        BackCase{"MainMenu", false, "Exit", false, false, false, false},
        BackCase{"Exit", false, "MainMenu", false, false, false, false},
        BackCase{"Settings", false, "MainMenu", false, false, false, false},
        BackCase{"LevelList", false, "MainMenu", false, true, false, false},
        BackCase{"ChallengePanel", false, "MainMenu", false, true, false, false},
        BackCase{"RateIt", false, "LevelList", false, false, false, false},
        BackCase{"LevelSelectedPopup", false, "LevelList", false, false, false, false},
        // The ranking opens from the main menu; the wheel over the map or the menu.
        BackCase{"Rank", false, "", true, false, false, false},
        BackCase{"NewVersion", false, "", true, false, false, false},
        BackCase{"SpinWheel", false, "", true, false, false, false},
        BackCase{"SpinWheelReward", false, "", true, false, false, false},
        BackCase{"Store", false, "", true, false, false, false},
        BackCase{"AdsDialog", false, "", true, false, true, false},
        BackCase{"Field", false, "", false, false, false, false},
        BackCase{"mainmenu", false, "", false, false, false, false},
        BackCase{"Field", true, "Pause", false, false, true, false},
        BackCase{"Store", true, "Field", false, false, false, true},
        BackCase{"Pause", true, "", false, false, false, false},
        BackCase{"YouWin", true, "", false, false, false, false},
        BackCase{"MainMenu", true, "", false, false, false, false}));

// The menu bar test compares only the page, the previous flag and the bar flag, so inPlay and both
// banner flags are just filled with false here.
BackCase MenuBarCase(const char* page, const char* show, bool previous, bool restore) {
    return {page, false, show, previous, restore, false, false};
}

// A suite of its own, because GoogleTest runs each TEST_P of a suite with all the values given to
// that suite; sharing BackKeyTable would send these rows to the back-key tables too.
class MenuBarBackTable : public ::testing::TestWithParam<BackCase> {};

TEST_P(MenuBarBackTable, StepForThePage) {
    const BackCase& c = GetParam();
    const BackStep step = BackButtonMenuBar::StepFor(c.page);
    EXPECT_EQ(step.showPage, c.showPage);
    EXPECT_EQ(step.showPrevious, c.showPrevious);
    EXPECT_EQ(step.restoreMenuBar, c.restoreMenuBar);
}

// The bar's answers differ from the back key's for two pages: RateIt goes to the previous page
// instead of LevelList, and Rank gives no step instead of the previous page.
INSTANTIATE_TEST_SUITE_P(Pages, MenuBarBackTable,
                         ::testing::Values(MenuBarCase("LevelList", "MainMenu", false, true),
                                           MenuBarCase("ChallengePanel", "MainMenu", false, true),
                                           MenuBarCase("Store", "", true, false),
                                           MenuBarCase("AdsDialog", "", true, false),
                                           MenuBarCase("RateIt", "", true, false),
                                           MenuBarCase("MainMenu", "", false, false),
                                           MenuBarCase("Rank", "", false, false)));

// Leaving the rating request by either back control is the answer "later"; no other
// page answers it.
TEST(BackKeys, LeavingTheRatingRequestCountsAsLater) {
    EXPECT_TRUE(AndroidBackButton::StepFor("RateIt").rateLater);
    EXPECT_TRUE(BackButtonMenuBar::StepFor("RateIt").rateLater);
    for (const char* page : {"LevelSelectedPopup", "Store", "LevelList", "Rank"}) {
        EXPECT_FALSE(AndroidBackButton::StepFor(page).rateLater) << page;
        EXPECT_FALSE(BackButtonMenuBar::StepFor(page).rateLater) << page;
    }
}

// A scene with plain pages of the names the back keys know, and both back keys.
// Counts what the back keys ask of the banner advert.
struct CountingBanner : BannerProvider {
    int shown = 0, removed = 0;
    void Show() override { ++shown; }
    void Hide() override {}
    void Remove() override { ++removed; }
};

struct BackKeyScene : ::testing::Test {
    // The runtime owns the backend through its unique_ptr; this raw pointer is only for queueing
    // input. It must be declared before the runtime, since members are initialised in the order of
    // declaration.
    HeadlessBackend* backend = new HeadlessBackend;
    Runtime runtime{std::unique_ptr<Backend>(backend)};
    UIAssistant* ui = nullptr;
    GameObject* btnSetting = nullptr;
    GameObject* btnBack = nullptr;
    bool dialogOpen = false, inPlay = false;
    CountingBanner banner;

    void SetUp() override {
        GameObject* root = runtime.CreateObject("UI");
        ui = root->AddComponent<UIAssistant>();
        for (const char* name : {"MainMenu", "Exit", "LevelList", "Store", "Field", "Pause"}) {
            auto* panel = runtime.CreateObject(name, root)->AddComponent<CPanel>();
            UIAssistant::Page page;
            page.name = name;
            page.panels.emplace_back(panel);
            ui->pages.push_back(page);
        }
        btnSetting = runtime.CreateObject("Settings", root);
        btnBack = runtime.CreateObject("Back", root);
        auto* menuKey = root->AddComponent<AndroidBackButton>();
        menuKey->btnSetting = btnSetting;
        menuKey->btnBack = btnBack;
        // Both keys sit on the same object and see the same Escape press, so the isInPlay hook has
        // to decide which one acts.
        root->AddComponent<AndroidBackButtonInGamplay>();
        BackKeyHooks::isShowingDialogConfirm = [this] { return dialogOpen; };
        BackKeyHooks::isInPlay = [this] { return inPlay; };
        Banner::provider = &banner;
        runtime.Step(1.0f / 60);
    }
    // The hooks capture this fixture and the provider points at its member, so all three would
    // dangle in the next test if they were left set.
    void TearDown() override {
        BackKeyHooks::isShowingDialogConfirm = nullptr;
        BackKeyHooks::isInPlay = nullptr;
        Banner::provider = nullptr;
    }
    // The press and the release each get a frame of their own. Without the release, a second call
    // would find the key still held and not a new press.
    void PressBack() {
        backend->QueueInput([](Input& in) { in.PressKey(Key::Escape); });
        runtime.Step(1.0f / 60);
        backend->QueueInput([](Input& in) { in.ReleaseKey(Key::Escape); });
        runtime.Step(1.0f / 60);
    }
};

TEST_F(BackKeyScene, TheBackKeyLeadsThroughTheMenus) {
    PressBack();  // no page yet: nothing
    EXPECT_TRUE(ui->history.empty());

    ui->ShowPage("MainMenu");
    PressBack();
    EXPECT_EQ(ui->GetCurrentPage(), "Exit");
    PressBack();
    EXPECT_EQ(ui->GetCurrentPage(), "MainMenu");

    ui->ShowPage("LevelList");
    // The settings button is switched off by hand, as the level list's menu bar would have it. The
    // back button was created active, so finding it off afterwards shows that the step restored
    // both.
    btnSetting->SetActive(false);
    PressBack();
    EXPECT_EQ(ui->GetCurrentPage(), "MainMenu");
    EXPECT_TRUE(btnSetting->activeSelf());
    EXPECT_FALSE(btnBack->activeSelf());
}

// MainMenu is a page with a step of its own, to Exit, so staying on it can only come from the
// dialog hook.
TEST_F(BackKeyScene, AnOpenDialogSilencesTheBackKey) {
    ui->ShowPage("MainMenu");
    dialogOpen = true;
    PressBack();
    EXPECT_EQ(ui->GetCurrentPage(), "MainMenu");
}

TEST_F(BackKeyScene, DuringPlayOnlyTheGameplayTableAnswers) {
    inPlay = true;
    ui->ShowPage("Field");
    PressBack();
    EXPECT_EQ(ui->GetCurrentPage(), "Pause");
    EXPECT_EQ(banner.shown, 1);

    // "Store" is in both tables; during play it goes back to the board, once.
    ui->ShowPage("Field");
    // The history then reads Field, Pause, Field, Store, Field, which makes the five entries
    // checked below. An answer from the menu key as well would move the page a second time.
    ui->ShowPage("Store");
    PressBack();
    EXPECT_EQ(ui->GetCurrentPage(), "Field");
    EXPECT_EQ(ui->history.size(), 5u);

    // The same page and key, now out of play: the gameplay table would have led to Field, the menu
    // table returns to the page before Store.
    inPlay = false;
    ui->ShowPage("MainMenu");
    ui->ShowPage("Store");
    PressBack();
    EXPECT_EQ(ui->GetCurrentPage(), "MainMenu") << "in the menus it goes back one page";
}

TEST_F(BackKeyScene, TheMenuBarBackButtonIgnoresClicksForHalfASecondAfterEnabling) {
    ui->ShowPage("LevelList");
    auto* bar = btnBack->AddComponent<BackButtonMenuBar>();
    bar->btnSetting = btnSetting;
    btnSetting->SetActive(false);
    bar->OnClick();
    EXPECT_EQ(ui->GetCurrentPage(), "LevelList");
    // 31 frames of 1/60 s are about 0.517 s, just past the half second. 30 frames would land on
    // the limit itself, where rounding could decide the result.
    for (int i = 0; i < 31; ++i) runtime.Step(1.0f / 60);
    ASSERT_TRUE(bar->interactable());
    bar->OnClick();
    EXPECT_EQ(ui->GetCurrentPage(), "MainMenu");
    EXPECT_TRUE(btnSetting->activeSelf());
    EXPECT_FALSE(btnBack->activeSelf()) << "the bar hides its own back button";
}

// No page is shown here, so the page tables have nothing to answer and the click can only come
// through the QuitButton beside the UIButton. Deactivating the parent dialog is enough to stop it,
// though the close button itself stays active.
TEST_F(BackKeyScene, TheBackKeyPressesTheCloseButtonOfAnOpenDialog) {
    GameObject* dialog = runtime.CreateObject("Dialog");
    GameObject* close = runtime.CreateObject("Close", dialog);
    auto* button = close->AddComponent<UIButton>();
    close->AddComponent<QuitButton>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    runtime.Step(1.0f / 60);
    PressBack();
    EXPECT_EQ(clicks, 1);
    dialog->SetActive(false);
    PressBack();
    EXPECT_EQ(clicks, 1) << "a closed dialog does not answer";
}

}  // namespace
