#pragma once
// The game's pages over a record in memory on a 720 x 1280 screen, stepped frame by
// frame: the ground of the tests that press through menus, dialogs and cards. A
// fixture sets up what its pages read (levels, a session), then calls BuildPages.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/LevelPages.h"
#include "engine/AppOptions.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/ui/UI.h"
#include "profile/ProfileAssistant.h"
#include "screens/CPanel.h"
#include "screens/UIAssistant.h"

namespace game_test {

// Steps a game whose scene was just loaded until its main menu stands still (at most
// two and a half seconds).
inline void StepUntilTheMainMenuRests(engine::Runtime& runtime) {
    for (int i = 0;
         i < 150 && !(UIAssistant::main && UIAssistant::main->GetCurrentPage() == "MainMenu" &&
                      CPanel::uiAnimation == 0);
         ++i)
        runtime.Step(1.0f / 60);
}

struct MenuPages : ::testing::Test {
    static constexpr float kFrame = 1.0f / 60;

    std::shared_ptr<engine::SettingsStore> store = engine::SettingsStore::CreateInMemory();
    std::unique_ptr<engine::HeadlessBackend> owned =
        std::make_unique<engine::HeadlessBackend>(engine::Vec2{720, 1280});
    engine::HeadlessBackend* backend = owned.get();
    engine::Runtime runtime{std::move(owned)};
    engine::GameObject* root = nullptr;
    UIAssistant* ui = nullptr;
    ProfileAssistant* profile = nullptr;

    MenuPages() {
        engine::SettingsStore::SetCurrent(store);
        engine::AppOptions::Reset();
    }
    ~MenuPages() override {
        engine::SettingsStore::SetCurrent(engine::SettingsStore::CreateInMemory());
    }

    // The record and the pages, one frame on; with `mainMenu` the main menu is shown.
    void BuildPages(bool mainMenu) {
        profile = runtime.CreateObject("Profile")->AddComponent<ProfileAssistant>();
        root = content::CreatePages(runtime);
        ui = root->GetComponent<UIAssistant>();
        Frames(1);
        if (!mainMenu) return;
        ui->ShowPage("MainMenu", true);
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Step(kFrame);
    }
    // Until the page transition in progress ends (at most five seconds).
    void Settle() {
        for (int i = 0; i < 300 && CPanel::uiAnimation > 0; ++i) runtime.Step(kFrame);
    }
    // A press and release at the centre of `o`, a frame each, as a player's finger does.
    void PressAt(engine::GameObject& o) {
        const engine::Vec2 at = o.GetComponent<engine::RectTransform>()->screenRect().center();
        backend->QueueInput([at](engine::Input& in) { in.PressMouse(0, at); });
        Frames(1);
        backend->QueueInput([at](engine::Input& in) { in.ReleaseMouse(0, at); });
        Frames(1);
    }
    // The back key (Escape), pressed and released.
    void PressBack() {
        backend->QueueInput([](engine::Input& in) { in.PressKey(engine::Key::Escape); });
        Frames(1);
        backend->QueueInput([](engine::Input& in) { in.ReleaseKey(engine::Key::Escape); });
        Frames(1);
    }
};

}  // namespace game_test
