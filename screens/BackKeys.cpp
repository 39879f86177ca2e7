/*
 * Turns a back press, from the Escape key or the menu bar's button, into a change of page. Each
 * handler has its own StepFor, which only maps the current page to a BackStep; ApplyBackStep then
 * carries the step out for all of them. The two key handlers look at the same key, and the InPlay
 * hook parts them: one acts outside play, the other during it. QuitButton stands apart and passes
 * the key on as a click.
 */
#include "screens/BackKeys.h"

#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIDropdown.h"
#include "screens/ServiceAssistant.h"
#include "screens/SpinWheel.h"
#include "screens/UIAssistant.h"
#include "services/Banner.h"

engine::PerGame<std::function<bool()>> BackKeyHooks::isShowingDialogConfirm;
engine::PerGame<std::function<bool()>> BackKeyHooks::isInPlay;

namespace {

bool BackKeyPressed(const engine::Component& c) {
    return c.runtime().input().GetKeyDown(engine::Key::Escape);
}

// An open drop-down list takes the back key first: it closes, and the page stays.
bool ClosedAnOpenList(const engine::Component& c) {
    for (engine::UIDropdown* list : c.runtime().FindObjectsOfType<engine::UIDropdown>())
        if (list->IsExpanded()) {
            // Only the first open list found is closed, so each press closes at most one.
            list->Hide();
            return true;
        }
    return false;
}

}  // namespace

// A page without a branch gets the BackStep back untouched. The same happens for the spin wheel
// while it turns.
BackStep AndroidBackButton::StepFor(const std::string& page) {
    BackStep step;
    if (page == "MainMenu") {
        step.showPage = "Exit";
    } else if (page == "Exit" || page == "Settings") {
        step.showPage = "MainMenu";
    } else if (page == "LevelList" || page == "ChallengePanel") {
        step.restoreMenuBar = true;
        step.showPage = "MainMenu";
    } else if (page == "Rank" || page == "NewVersion") {
        step.showPrevious = true;
    } else if (page == "RateIt" || page == "LevelSelectedPopup") {
        step.showPage = "LevelList";
        // Both pages lead back to the level list, but only leaving "RateIt" also sets
        // rate_it_showed.
        step.rateLater = page == "RateIt";
    } else if (page == "LevelSelectedChallage") {
        // The challenge's card goes back to the challenge list, as the story's to the map.
        step.showPage = "ChallengePanel";
    } else if (page == "SpinWheel") {
        // A paid spin always pays out: the way back waits while the wheel turns.
        if (!SpinWheel::AnyTurning()) step.showPrevious = true;
    } else if (page == "SpinWheelReward" || page == "NotEnoughLifes" || page == "Store") {
        step.showPrevious = true;
    } else if (page == "AdsDialog") {
        step.showPrevious = true;
        step.showBanner = true;
    }
    return step;
}

// The pause page has no branch of its own, so the key sets no step there. The banner comes with
// the pause page and is taken away on the way from the store to the field.
BackStep AndroidBackButtonInGamplay::StepFor(const std::string& page) {
    BackStep step;
    if (page == "Field") {
        step.showPage = "Pause";
        step.showBanner = true;
    } else if (page == "Store") {
        step.showPage = "Field";
        step.removeBanner = true;
    } else if (page == "Settings") {
        // Opened from the pause page: back there.
        step.showPrevious = true;
    }
    return step;
}

// Either button may be null and is then left as it is. Without a UIAssistant nothing happens at
// all, not even the banner change. The menu bar is put right before the page changes, and the
// banner follows last.
void ApplyBackStep(const BackStep& step, engine::GameObject* btnSetting,
                   engine::GameObject* btnBack) {
    UIAssistant* ui = UIAssistant::main;
    if (!ui) return;
    if (step.restoreMenuBar) {
        if (btnSetting && !btnSetting->activeSelf()) btnSetting->SetActive(true);
        if (btnBack && btnBack->activeSelf()) btnBack->SetActive(false);
    }
    if (step.rateLater)
        if (ServiceAssistant* services = ServiceAssistant::main.get())
            services->rate_it_showed = true;
    if (step.showPrevious) ui->ShowPreviousPage();
    if (!step.showPage.empty()) {
        // Until the game has its level list, the main menu stands in for it.
        const bool noList = step.showPage == "LevelList" && !ui->FindPage("LevelList");
        ui->ShowPage(noList ? "MainMenu" : step.showPage);
    }
    if (step.showBanner) Banner::Show();
    if (step.removeBanner) Banner::Remove();
}

void AndroidBackButton::Update() {
    if (!BackKeyPressed(*this) || BackKeyHooks::DialogOpen() || BackKeyHooks::InPlay()) return;
    if (!UIAssistant::main || UIAssistant::main->GetCurrentPage().empty()) return;
    // This test closes a list as a side effect, so it has to come after the others: placed
    // earlier, it would close a list even when a dialog or a running level should keep the key
    // from acting here.
    if (ClosedAnOpenList(*this)) return;
    ApplyBackStep(StepFor(UIAssistant::main->GetCurrentPage()), btnSetting.get(), btnBack.get());
}

void AndroidBackButtonInGamplay::Update() {
    if (!BackKeyPressed(*this) || BackKeyHooks::DialogOpen() || !BackKeyHooks::InPlay()) return;
    if (!UIAssistant::main || ClosedAnOpenList(*this)) return;
    // No menu bar buttons are needed, because this StepFor never sets restoreMenuBar.
    ApplyBackStep(StepFor(UIAssistant::main->GetCurrentPage()), nullptr, nullptr);
}

// Differs from the key's mapping: from "RateIt" the bar's button goes to the previous page, while
// the key goes to the level list.
BackStep BackButtonMenuBar::StepFor(const std::string& page) {
    BackStep step;
    if (page == "LevelList" || page == "ChallengePanel") {
        step.restoreMenuBar = true;
        step.showPage = "MainMenu";
    } else if (page == "Store" || page == "AdsDialog" || page == "RateIt") {
        step.showPrevious = true;
        step.rateLater = page == "RateIt";
    }
    return step;
}

// Every enable starts the deaf time afresh, so a click within kDeafSeconds of the button's
// appearing is ignored. The wait is in real seconds and does not depend on the game's speed.
void BackButtonMenuBar::OnEnable() {
    interactable_ = false;
    StartRoutine(DeafRoutine());
}

engine::Routine BackButtonMenuBar::DeafRoutine() {
    co_await engine::RealSeconds(kDeafSeconds);
    interactable_ = true;
}

void BackButtonMenuBar::OnClick() {
    if (!interactable_ || !UIAssistant::main) return;
    // The bar hides its own back button when it leads to the main menu.
    ApplyBackStep(StepFor(UIAssistant::main->GetCurrentPage()), btnSetting.get(), &gameObject());
}

// Tests neither the dialog hook nor the play hook. An object without a UIButton ignores the key.
void QuitButton::Update() {
    if (!BackKeyPressed(*this)) return;
    if (auto* button = gameObject().GetComponent<engine::UIButton>()) button->Click();
}
