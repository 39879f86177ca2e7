// A page's buttons stay clear of its scrolling lists: a button laid over the end of a
// list hides its last row and takes the presses meant for it. Checked on every page in
// a portrait window and in a wide one.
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

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

std::string PathOf(const GameObject& o) {
    std::string path = o.name;
    for (const GameObject* p = o.parent(); p && p->parent(); p = p->parent())
        path = p->name + "/" + path;
    return path;
}

bool Inside(const GameObject* o, const GameObject& ancestor) {
    for (; o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

// The page panel a list belongs to: the pages' child it lies in.
const GameObject* PanelOf(const GameObject& o, const GameObject& pages) {
    const GameObject* panel = &o;
    while (panel->parent() && panel->parent() != &pages) panel = panel->parent();
    return panel;
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

class PopupListLayout : public ::testing::TestWithParam<Vec2> {
  protected:
    std::shared_ptr<SettingsStore> store = SettingsStore::CreateInMemory();
    std::unique_ptr<Runtime> runtime;

    void SetUp() override {
        SettingsStore::SetCurrent(store);
        content::RegisterContent();
        runtime = std::make_unique<Runtime>(std::make_unique<HeadlessBackend>(GetParam()), 3);
        runtime->LoadSceneNow("Game");
        for (int i = 0;
             i < 150 && !(UIAssistant::main && UIAssistant::main->GetCurrentPage() == "MainMenu" &&
                          CPanel::uiAnimation == 0);
             ++i)
            runtime->Step(kFrame);
        ASSERT_TRUE(UIAssistant::main);
    }
    void TearDown() override {
        runtime.reset();
        SettingsStore::SetCurrent(SettingsStore::CreateInMemory());
    }
};

TEST_P(PopupListLayout, NoButtonLiesOverAList) {
    std::vector<std::string> faults;
    int lists = 0;
    for (const std::string& page : content::LevelPageNames()) {
        UIAssistant::main->ShowPage(page, true);
        for (int i = 0; i < 60; ++i) runtime->Step(kFrame);
        GameObject& pages = UIAssistant::main->gameObject();
        for (UIScrollView* list : pages.GetComponentsInChildren<UIScrollView>()) {
            if (!list->isActiveAndEnabled()) continue;
            const auto* listRect = list->gameObject().GetComponent<RectTransform>();
            if (!listRect) continue;
            ++lists;
            const GameObject* panel = PanelOf(list->gameObject(), pages);
            for (UIButton* button : panel->GetComponentsInChildren<UIButton>()) {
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
    EXPECT_GT(lists, 0);
    EXPECT_TRUE(faults.empty()) << [&] {
        std::string all;
        for (const std::string& f : faults) all += f + "\n";
        return all;
    }();
}

INSTANTIATE_TEST_SUITE_P(Windows, PopupListLayout,
                         ::testing::Values(Vec2{720, 1280}, Vec2{1280, 720}), [](const auto& info) {
                             return info.param.x < info.param.y ? std::string("Portrait")
                                                                : std::string("Wide");
                         });

}  // namespace
