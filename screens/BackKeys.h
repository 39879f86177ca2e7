#pragma once
// The back key (the device's back button; Escape on the desktop) and the menu bar's
// back button: which page each leads to from the current page. The tables are plain
// functions so they can be read beside the rules; the components below apply them.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PerGame.h"

namespace engine {
class GameObject;
}

// What one press of a back control does.
struct BackStep {
    std::string showPage;         // a page to show ("" = none)
    bool showPrevious = false;    // ShowPreviousPage()
    bool restoreMenuBar = false;  // settings button on, back button off
    bool showBanner = false;      // ask for the bottom banner advert
    bool removeBanner = false;    // take the banner advert away
    // Leaving the rating request counts as "later": the map would ask again at once.
    bool rateLater = false;
    bool Acts() const { return !showPage.empty() || showPrevious; }
};

// What the back controls need from the rest of the game. Unset hooks read as "no
// dialog open" and "not playing".
struct BackKeyHooks {
    static engine::PerGame<std::function<bool()>> isShowingDialogConfirm;
    static engine::PerGame<std::function<bool()>> isInPlay;
    static bool DialogOpen() { return isShowingDialogConfirm && isShowingDialogConfirm(); }
    static bool InPlay() { return isInPlay && isInPlay(); }
};

// The back key in the menus. It stays quiet while a level is played, where
// AndroidBackButtonInGamplay answers instead (both know "Store").
class AndroidBackButton : public engine::Component {
  public:
    engine::Handle<engine::GameObject> btnSetting;
    engine::Handle<engine::GameObject> btnBack;

    static BackStep StepFor(const std::string& currentPage);

  protected:
    void Update() override;
    bool IsIdle() const override { return true; }  // the back key alone wakes it
};

// The back key while a level is played.
class AndroidBackButtonInGamplay : public engine::Component {
  public:
    static BackStep StepFor(const std::string& currentPage);

  protected:
    void Update() override;
    bool IsIdle() const override { return true; }  // the back key alone wakes it
};

// The back button of the menu bar. Each time it is enabled it ignores clicks for
// half a second, so a tap that opened a page does not also leave it.
class BackButtonMenuBar : public engine::Component {
  public:
    static constexpr float kDeafSeconds = 0.5f;

    engine::Handle<engine::GameObject> btnSetting;
    engine::Handle<engine::GameObject> btnShowPrev;

    static BackStep StepFor(const std::string& currentPage);
    void OnClick();
    bool interactable() const { return interactable_; }

  protected:
    void OnEnable() override;

  private:
    engine::Routine DeafRoutine();
    bool interactable_ = true;
};

// On a dialog's close button: the back key presses the button.
class QuitButton : public engine::Component {
  protected:
    void Update() override;
};

// Carries out a step on the page manager and the menu bar buttons.
void ApplyBackStep(const BackStep& step, engine::GameObject* btnSetting,
                   engine::GameObject* btnBack);
