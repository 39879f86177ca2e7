#pragma once
// The prompts the game puts up over the story map, and the service links: once a run
// the daily spin of the wheel when it is due, otherwise now and then the request to
// rate the game (from level 10 on, until the player rated or declined); over the main
// menu, once a run, the update prompt when a newer release is known; the rating,
// update and more-games links; quitting.
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PerGame.h"
#include "engine/Routine.h"
#include "engine/Time.h"

class ServiceAssistant : public engine::Component {
  public:
    static engine::PerGamePtr<engine::Handle<ServiceAssistant>> main;

    static constexpr const char* kRated = "Rated";
    // Above this level the game asks for a rating, with this chance per visit.
    static constexpr int kRateFromLevel = 9;
    static constexpr float kRateChance = 0.3f;

    bool rate_it_showed = false;
    bool daily_reward_showed = false;  // this run
    bool new_version_showed = false;   // this run
    // Notification settings of the platform, kept for a later use.
    bool lifes_refilled_notification = true;
    bool daily_reward_notification = true;
    bool good_morning_notification = true;
    int daily_reward_hour = 10;
    int good_morning_hour = 9;
    int good_morning_days_delay = 3;

    enum class Prompt { None, SpinWheel, RateIt };
    // What the map asks for on a visit: `roll` is a uniform value in [0, 1].
    static Prompt Choose(bool spinOfferShown, bool dailySpinDue, int currentLevel, bool rateShowed,
                         float roll);

    // The page manager's page-shown event: the prompts act over "LevelList" only.
    void LevelMapPopup(const std::string& page);
    // The same event for the main menu: once a run, when the publisher's feed has named
    // a release newer than this one, the update prompt "NewVersion".
    void MainMenuPopup(const std::string& page);
    void RateIt();
    void Later();
    void NoThanks();
    void DownloadUpdate();
    void MoreGameClick();
    void Quit();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Routine PromptRoutine();
    engine::Routine UpdatePromptRoutine();
    void ShowPage(const std::string& page);

    int subscription_ = 0;
    bool subscribed_ = false;
    // The prompts' own numbers: asking to rate never changes the game's random sequence.
    engine::RandomSource random_;
};
