#pragma once
// The game's own rewarded video: a clip of about 15 seconds that parades the game's
// special chips over the screen with a countdown, and cannot be skipped. It is always
// there a moment after it is asked for, and it rewards at its end.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "services/LocalizationAssistant.h"
#include "services/RewardedVideo.h"

namespace engine {
class GameObject;
}

namespace content {

class HouseVideo : public engine::Component, public RewardBasedVideoAd, public INeedLocalization {
  public:
    std::vector<std::string> RequriedLocalizationKeys() const override {
        return {"video_title", "video_note"};
    }
    static constexpr float kSeconds = 15;
    static constexpr float kLoadSeconds = 0.5f;
    static constexpr const char* kObjectName = "HouseVideo";

    bool IsLoaded() const override { return loaded_; }
    void Show() override;
    void LoadAd(const VideoRequest& request, const std::string& adUnitId) override;
    bool playing() const { return playing_; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Routine Load();
    engine::Routine Play();

    bool loaded_ = false, loading_ = false, playing_ = false;
    std::string unit_;
    engine::Handle<engine::GameObject> overlay_;
};

}  // namespace content
