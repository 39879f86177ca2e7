/*
 * Ties the visibility of three offer buttons to the state of a rewarded video and pays coins when
 * one has been watched. Start hides the offers and asks for a video; the video's events then show
 * or hide them. A reward hides them again and starts a routine that pays, saves, shows the toast
 * and asks for the next video, which closes the circle.
 */
#include "screens/FreeCoin.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "profile/Common.h"
#include "profile/ItemCounter.h"
#include "profile/ProfileAssistant.h"
#include "screens/Toast.h"
#include "services/LocalizationAssistant.h"

namespace {
constexpr const char* kLog = "Rewards";
}

engine::PerGamePtr<engine::Handle<FreeCoin>> FreeCoin::main;

void FreeCoin::Awake() {
    main = this;
}

void FreeCoin::OnDestroy() {
    // Clears the pointer only when it still names this object, so a newer instance that has taken
    // over stays registered.
    if (main == this) main = nullptr;
}

void FreeCoin::Start() {
    // Must come before the request: a video already loaded enables the offers at once, and hiding
    // them afterwards would undo that.
    EnableFreeCoin(false);
    RequestRewardBasedVideo();
}

void FreeCoin::EnableFreeCoin(bool on) {
    _enableFreeCoin = on;
    ApplyToOffers();
}

void FreeCoin::ApplyToOffers() {
    for (const auto* offer : {&_button_notenough, &itemStoreFreeCoin, &freeCoin_MainMenu})
        if (engine::GameObject* o = offer->get()) o->SetActive(_enableFreeCoin);
}

void FreeCoin::RequestRewardBasedVideo() {
    if (!rewardBasedVideo) rewardBasedVideo = RewardBasedVideoAd::Instance();
    RewardBasedVideoAd* video = rewardBasedVideo;
    if (!video) {
        engine::Log::Info(kLog, "FreeCoin", "no rewarded video in this game");
        return;
    }
    if (video->IsLoaded()) {
        EnableFreeCoin(true);
        return;
    }
    // This method runs again after each reward. Without the flag every round would add another set
    // of handlers, and one video would then pay several times.
    if (!attached_) {
        attached_ = true;
        // The handlers can outlive this component, so they hold a handle and test it before each
        // call instead of keeping a bare `this`.
        const engine::Handle<FreeCoin> self(this);
        video->OnAdLoaded.Add([self] {
            if (self) self->HandleRewardBasedVideoLoaded();
        });
        video->OnAdFailedToLoad.Add([self](const std::string& reason) {
            if (self) self->HandleRewardBasedVideoFailedToLoad(reason);
        });
        video->OnAdRewarded.Add([self](const VideoReward& reward) {
            if (self) self->HandleRewardBasedVideoRewarded(reward);
        });
        // Opened, started, closed and left the application ask nothing of the offers.
        video->OnAdOpening.Add([] {});
        video->OnAdStarted.Add([] {});
        video->OnAdClosed.Add([] {});
        video->OnAdLeavingApplication.Add([] {});
    }
    video->LoadAd(VideoRequest{}, rewardedVideoUnit);
}

void FreeCoin::onCLick() {
    RewardBasedVideoAd* video = rewardBasedVideo;
    if (video && video->IsLoaded()) video->Show();
}

void FreeCoin::Show(int /*n*/) {
    onCLick();
}

void FreeCoin::HandleRewardBasedVideoLoaded() {
    EnableFreeCoin(true);
}

void FreeCoin::HandleRewardBasedVideoFailedToLoad(const std::string& reason) {
    engine::Log::Info(kLog, "FreeCoin", "no video: " + reason);
    EnableFreeCoin(false);
}

void FreeCoin::HandleRewardBasedVideoRewarded(const VideoReward& /*reward*/) {
    // The offers go first, so they are hidden while the routine waits and pays; the request at its
    // end can bring them back.
    EnableFreeCoin(false);
    StartRoutine(RewardRoutine());
}

engine::Routine FreeCoin::RewardRoutine() {
    // The store stands still under the video (time scale 0): real seconds.
    co_await engine::RealSeconds(2);
    if (ProfileAssistant* profile = ProfileAssistant::main.get();
        profile && profile->local_profile) {
        (*profile->local_profile)["seed"] += Common::COINS_REWARD;
        // The new balance is saved before the refresh makes the displays read it.
        profile->SaveUserInventory();
        ItemCounter::RefreshAll();
    }
    co_await engine::RealSeconds(2);
    std::string text = LocalizationAssistant::Text(kReceivedKey);
    // A phrase that comes back as its own key has no translation, so the English text stands in.
    if (text == kReceivedKey) text = "You received {0} coin";
    const size_t at = text.find("{0}");
    // 3 is the length of "{0}"; with a reward of 40 the text becomes "You received 40 coin". A
    // phrase without the placeholder is shown unchanged.
    if (at != std::string::npos) text.replace(at, 3, std::to_string(Common::COINS_REWARD));
    Toast::show(text, kToastSeconds);
    RequestRewardBasedVideo();
}
