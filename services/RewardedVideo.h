#pragma once
// The rewarded video of the advertising layer, as the game asks for it: one shared
// object that says whether a video is loaded, shows it, loads one for a unit, and
// raises seven events (loaded, failed to load, opened, started, rewarded, closed, left
// the application). The game's provider plays a short clip of its own; tests put in
// TestRewardedVideo. Without a provider there is no video and no offer shows.
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/PerGame.h"

struct VideoReward {
    std::string type;
    double amount = 0;
};

// What a load asks for; the game's own clip needs nothing in it.
struct VideoRequest {};

class RewardBasedVideoAd {
  public:
    virtual ~RewardBasedVideoAd() = default;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void LoadAd(const VideoRequest& request, const std::string& adUnitId) = 0;

    engine::Event<> OnAdLoaded;
    engine::Event<const std::string&> OnAdFailedToLoad;  // the reason
    engine::Event<> OnAdOpening;
    engine::Event<> OnAdStarted;
    engine::Event<const VideoReward&> OnAdRewarded;
    engine::Event<> OnAdClosed;
    engine::Event<> OnAdLeavingApplication;

    // The shared object of the running game, or nullptr.
    static RewardBasedVideoAd* Instance() { return instance_; }
    static void SetInstance(RewardBasedVideoAd* video) { instance_ = video; }

  private:
    static inline engine::PerGamePtr<RewardBasedVideoAd*> instance_;
};

// A video under a test's control: each load succeeds or fails as told (past the end of
// `outcomes` they succeed) when Finish() is called; Show plays it through at once.
class TestRewardedVideo : public RewardBasedVideoAd {
  public:
    std::vector<bool> outcomes;
    int loads = 0, shows = 0;

    bool IsLoaded() const override { return loaded_; }
    void LoadAd(const VideoRequest&, const std::string& unit) override {
        ++loads;
        unit_ = unit;
        pending_ = true;
    }
    // Ends the load under way.
    void Finish() {
        if (!pending_) return;
        pending_ = false;
        const size_t i = static_cast<size_t>(loads - 1);
        if (i < outcomes.size() && !outcomes[i]) {
            OnAdFailedToLoad.Invoke("no fill");
            return;
        }
        loaded_ = true;
        OnAdLoaded.Invoke();
    }
    void Show() override {
        if (!loaded_) return;
        ++shows;
        loaded_ = false;
        OnAdOpening.Invoke();
        OnAdStarted.Invoke();
        OnAdRewarded.Invoke(VideoReward{"coins", 40});
        OnAdClosed.Invoke();
    }
    const std::string& unit() const { return unit_; }

  private:
    bool loaded_ = false;
    bool pending_ = false;
    std::string unit_;
};
