/*
 * Answers page-shown events with routines that wait out the transition, check that the expected
 * page is still current, and then may open a prompt page. The map path lets Choose pick the
 * prompt; the menu path compares the stored newest version with the running one. Flags in the
 * component limit repeats within a run, and a final answer about rating also goes to the settings
 * store.
 */
#include "screens/ServiceAssistant.h"

#include "engine/Object.h"
#include "engine/SettingsStore.h"
#include "profile/Clock.h"
#include "profile/ProfileAssistant.h"
#include "screens/MainMenuManager.h"
#include "screens/UIAssistant.h"
#include "services/Links.h"
#include "services/Pages.h"
#include "services/Versions.h"

engine::PerGamePtr<engine::Handle<ServiceAssistant>> ServiceAssistant::main;

// The wheel has priority over the rating request. At level 10, unrated and with no wheel due, a
// roll of 0.25 gives RateIt and 0.31 gives None.
ServiceAssistant::Prompt ServiceAssistant::Choose(bool spinOfferShown, bool dailySpinDue,
                                                  int currentLevel, bool rateShowed, float roll) {
    if (!spinOfferShown && dailySpinDue) return Prompt::SpinWheel;
    if (currentLevel > kRateFromLevel && !rateShowed && roll <= kRateChance) return Prompt::RateIt;
    return Prompt::None;
}

void ServiceAssistant::Awake() {
    main = this;
    // Seeded from the calendar: a run of a script starts at the same moment every time.
    random_.Seed(static_cast<uint64_t>(Clock::Current().UtcNow().Ticks()));
    const engine::Handle<ServiceAssistant> self(this);
    subscription_ = Pages::onShowPage->Add([self](const std::string& page) {
        if (!self) return;
        self->LevelMapPopup(page);
        // The handle is tested again in case the first call destroyed the component.
        if (self) self->MainMenuPopup(page);
    });
    subscribed_ = true;
    rate_it_showed = engine::SettingsStore::Current().GetInt(kRated, 0) == 1;
}

void ServiceAssistant::OnDestroy() {
    if (subscribed_) Pages::onShowPage->Remove(subscription_);
    if (main == this) main = nullptr;
}

void ServiceAssistant::LevelMapPopup(const std::string& page) {
    if (page != "LevelList" || !gameObject().activeInHierarchy()) return;
    StartRoutine(PromptRoutine());
}

engine::Routine ServiceAssistant::PromptRoutine() {
    co_await engine::NextFrame();
    for (;;) {
        if (!Pages::InTransition()) {
            // The player may have moved on during the wait, and then no prompt may cover the new
            // page.
            if (Pages::Current() != "LevelList") co_return;
            break;
        }
        co_await engine::NextFrame();
    }
    const ProfileAssistant* profile = ProfileAssistant::main.get();
    if (!profile || !profile->local_profile) co_return;
    const Prompt prompt =
        Choose(daily_reward_showed, profile->IsFreeSpinDue(), profile->local_profile->current_level,
               rate_it_showed, random_.Value());
    if (prompt == Prompt::SpinWheel) {
        // Set when the page is offered, not when a spin is made, so later map visits in this run
        // skip the wheel.
        daily_reward_showed = true;
        ShowPage("SpinWheel");
    } else if (prompt == Prompt::RateIt) {
        ShowPage("RateIt");
    }
}

void ServiceAssistant::MainMenuPopup(const std::string& page) {
    if (page != "MainMenu" || new_version_showed || !gameObject().activeInHierarchy()) return;
    StartRoutine(UpdatePromptRoutine());
}

engine::Routine ServiceAssistant::UpdatePromptRoutine() {
    co_await engine::NextFrame();
    while (Pages::InTransition()) co_await engine::NextFrame();
    // The flag is tested again because two menu visits can each start a routine before either has
    // set it.
    if (Pages::Current() != "MainMenu" || new_version_showed) co_return;
    const std::string newest = engine::SettingsStore::Current().GetString(Versions::kNewestKey, "");
    if (!Versions::IsNewer(newest, Versions::Running())) co_return;
    new_version_showed = true;
    ShowPage("NewVersion");
}

void ServiceAssistant::ShowPage(const std::string& page) {
    Pages::Show(page);
}

void ServiceAssistant::RateIt() {
    Links::Open(Links::Setting(Links::kStoreLink));
    rate_it_showed = true;
    auto& store = engine::SettingsStore::Current();
    store.SetInt(kRated, 1);
    store.Save();
    ShowPage("LevelList");
}

void ServiceAssistant::Later() {
    // Kept in memory only, so the request can return in the next run; RateIt and NoThanks store it
    // for good.
    rate_it_showed = true;
    ShowPage("LevelList");
}

void ServiceAssistant::NoThanks() {
    rate_it_showed = true;
    auto& store = engine::SettingsStore::Current();
    store.SetInt(kRated, 1);
    store.Save();
    ShowPage("LevelList");
}

void ServiceAssistant::DownloadUpdate() {
    Links::Open(Links::Setting(Links::kStoreLink));
    if (UIAssistant::main) UIAssistant::main->SetPanelVisible("NewVersion", false);
}

void ServiceAssistant::MoreGameClick() {
    // The desktop has no store app: the publisher's page on the web.
    Links::Open(Links::Setting(Links::kMoreGamesLink));
}

void ServiceAssistant::Quit() {
    // An existing menu handles quitting; the plain callback is used only without one, and only if
    // it is set.
    if (MainMenuManager* menu = MainMenuManager::instane.get())
        menu->onQuit();
    else if (*MainMenuManager::quitApp)
        (*MainMenuManager::quitApp)();
}
