// A page's buttons stay clear of its scrolling lists: a button laid over the end of a
// list hides its last row and takes the presses meant for it. A store tile's texts stay
// clear of its price, and the store's title of the buttons beside it. Checked in a portrait window
// and in a wide one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/LevelPages.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIScrollView.h"
#include "screens/CPanel.h"
#include "screens/UIAssistant.h"
#include "tests/support/Frame.h"
#include "tests/support/MenuPages.h"
#include "tests/support/ScenePaths.h"

using namespace engine;
using game_test::PathOf;

namespace {

using game_test::kFrame;

// The walk starts at the object itself, so an object counts as inside itself. A null pointer gives
// false, as does a walk that passes the root without meeting the ancestor.
bool Inside(const GameObject* o, const GameObject& ancestor) {
    for (; o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

// The page panel a list belongs to: the pages' child it lies in.
const GameObject* PanelOf(const GameObject& o, const GameObject& pages) {
    // Climbs until the parent is the pages object. If pages is not above the object, the climb
    // ends at the root of its tree instead.
    const GameObject* panel = &o;
    while (panel->parent() && panel->parent() != &pages) panel = panel->parent();
    return panel;
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: one spanning x
// 0 to 100 and one starting at x 100 fail 100 < 100.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// The parameter is the window size handed to the headless backend, so each test body runs once per
// size with a fresh runtime and settings store.
class PopupListLayout : public ::testing::TestWithParam<Vec2> {
  protected:
    std::shared_ptr<SettingsStore> store = SettingsStore::CreateInMemory();
    std::unique_ptr<Runtime> runtime;

    void SetUp() override {
        // The in-memory store becomes current before the scene loads, so settings read while
        // loading come from it and not from an earlier test.
        SettingsStore::SetCurrent(store);
        content::RegisterContent();
        runtime = std::make_unique<Runtime>(std::make_unique<HeadlessBackend>(GetParam()), 3);
        runtime->LoadSceneNow("Game");
        game_test::StepUntilTheMainMenuRests(*runtime);
        // A fatal failure in SetUp makes GoogleTest skip the test body, which is why the tests use
        // UIAssistant::main without checking it again.
        ASSERT_TRUE(UIAssistant::main);
    }
    void TearDown() override {
        // The runtime goes first, while its store is still the current one. A new empty store then
        // replaces it, so nothing written here reaches the next test.
        runtime.reset();
        SettingsStore::SetCurrent(SettingsStore::CreateInMemory());
    }
};

TEST_P(PopupListLayout, NoButtonLiesOverAList) {
    // Faults are gathered and reported together, so one run names every bad pair on every page
    // instead of stopping at the first.
    std::vector<std::string> faults;
    int lists = 0;
    for (const std::string& page : content::LevelPageNames()) {
        UIAssistant::main->ShowPage(page, true);
        // Runs 60 frames before measuring, so the rectangles are read after the page has had time
        // to open and lay itself out.
        for (int i = 0; i < 60; ++i) runtime->Step(kFrame);
        GameObject& pages = UIAssistant::main->gameObject();
        for (UIScrollView* list : pages.GetComponentsInChildren<UIScrollView>()) {
            // The search covers all the pages, so lists that are not active now are passed over.
            if (!list->isActiveAndEnabled()) continue;
            const auto* listRect = list->gameObject().GetComponent<RectTransform>();
            if (!listRect) continue;
            ++lists;
            const GameObject* panel = PanelOf(list->gameObject(), pages);
            for (UIButton* button : panel->GetComponentsInChildren<UIButton>()) {
                // Buttons within the list scroll with it and are meant to lie over its area, so
                // only active buttons outside it are compared.
                if (!button->isActiveAndEnabled() ||
                    Inside(&button->gameObject(), list->gameObject()))
                    continue;
                const auto* rect = button->gameObject().GetComponent<RectTransform>();
                if (rect && Overlap(rect->screenRect(), listRect->screenRect()))
                    faults.push_back(page + ": " + PathOf(button->gameObject()) + " lies over " +
                                     PathOf(list->gameObject()));
            }
        }
    }
    // Without this the test would pass with nothing compared, should no page show an active list.
    EXPECT_GT(lists, 0);
    // The lambda joins the faults one per line. The streamed part of the macro is evaluated only
    // when the expectation fails.
    EXPECT_TRUE(faults.empty()) << [&] {
        std::string all;
        for (const std::string& f : faults) all += f + "\n";
        return all;
    }();
}

TEST_P(PopupListLayout, StoreTileTextsLeaveThePriceClear) {
    UIAssistant::main->ShowPage("Store", true);
    for (int i = 0; i < 60; ++i) runtime->Step(kFrame);
    GameObject* items = UIAssistant::main->gameObject().FindDescendant("Store/Items");
    ASSERT_NE(items, nullptr);
    int tiles = 0;
    for (UIButton* tile : items->GetComponentsInChildren<UIButton>()) {
        GameObject& o = tile->gameObject();
        // Searching backwards from position 0 can match only at the start of the name, so this
        // keeps names that begin with StoreItem_ and skips other buttons among the items.
        if (o.name.rfind("StoreItem_", 0) != 0) continue;
        ++tiles;
        const GameObject* price = o.FindChild("Price");
        ASSERT_NE(price, nullptr) << o.name;
        const Rect pill = price->GetComponent<RectTransform>()->screenRect();
        for (const char* text : {"Name", "Description"}) {
            const GameObject* label = o.FindChild(text);
            ASSERT_NE(label, nullptr) << o.name << "/" << text;
            EXPECT_FALSE(Overlap(label->GetComponent<RectTransform>()->screenRect(), pill))
                << o.name << "/" << text << " runs onto the price";
        }
    }
    EXPECT_GT(tiles, 0);
    // The title between the corner controls (the video button shows while a video is ready).
    GameObject* store = UIAssistant::main->gameObject().FindDescendant("Store");
    // From here store means the page's object; it hides the fixture's settings store of the same
    // name.
    ASSERT_NE(store, nullptr);
    const GameObject* title = store->FindChild("Title");
    ASSERT_NE(title, nullptr);
    // Activity is not checked, so the title must stay clear of the video button's place even while
    // that button is not showing.
    for (const char* corner : {"Close", "FreeCoin", "Coins"}) {
        const GameObject* o = store->FindChild(corner);
        ASSERT_NE(o, nullptr) << corner;
        EXPECT_FALSE(Overlap(title->GetComponent<RectTransform>()->screenRect(),
                             o->GetComponent<RectTransform>()->screenRect()))
            << "the title runs under " << corner;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, PopupListLayout,
                         ::testing::Values(Vec2{720, 1280}, Vec2{1280, 720}), [](const auto& info) {
                             // Test names must be unique within the suite: 720 by 1280 gives
                             // Portrait and 1280 by 720 gives Wide, so another size of either
                             // shape would need a name of its own.
                             return info.param.x < info.param.y ? std::string("Portrait")
                                                                : std::string("Wide");
                         });

}  // namespace
