#pragma once
// Coins for watching a rewarded video: the offers (on the page shown when coins are
// short, in the store and on the main menu) show only while a video is loaded; a
// video watched to its end pays 40 coins, says so in a toast and loads the next one.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PerGame.h"
#include "engine/Routine.h"
#include "services/LocalizationAssistant.h"
#include "services/RewardedVideo.h"

namespace engine {
class GameObject;
}

class FreeCoin : public engine::Component, public INeedLocalization {
  public:
    std::vector<std::string> RequriedLocalizationKeys() const override { return {kReceivedKey}; }
    static engine::PerGamePtr<engine::Handle<FreeCoin>> main;
    // The phrase of the toast ("You received {0} coin").
    static constexpr const char* kReceivedKey = "freecoin_received";
    static constexpr float kToastSeconds = 3;

    bool _enableFreeCoin = false;
    engine::Handle<engine::GameObject> _button_notenough;
    engine::Handle<engine::GameObject> itemStoreFreeCoin;
    engine::Handle<engine::GameObject> freeCoin_MainMenu;
    RewardBasedVideoAd* rewardBasedVideo = nullptr;
    std::string rewardedVideoUnit = "house-video";  // the rewarded-video unit

    // Shows or hides the offers and remembers it.
    void EnableFreeCoin(bool on);
    // An offer pressed: the video plays when one is loaded, else nothing happens.
    void onCLick();
    void Show(int n);
    // The set-up of step 1: a loaded video enables the offers at once; otherwise the
    // handlers are attached (once) and a video is asked for.
    void RequestRewardBasedVideo();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& reason);
    void HandleRewardBasedVideoRewarded(const VideoReward& reward);
    engine::Routine RewardRoutine();
    void ApplyToOffers();

    bool attached_ = false;
};
