/*
 * Plays a rewarded video made of the game's own chips and stands in as the RewardBasedVideoAd
 * instance while its component lives. A request goes from LoadAd through a short wait to loaded_,
 * then Show spends that load and runs Play, which builds a full-screen overlay, counts down and
 * takes it away again. The three flags keep these stages from overlapping, and callers follow them
 * through the OnAd events.
 */
#include "content/HouseVideo.h"

#include <memory>
#include <string>
#include <vector>

#include "content/PageKit.h"
#include "content/SpecialArt.h"
#include "content/UiStyle.h"
#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UI.h"
#include "profile/Common.h"
#include "screens/DialogConfirm.h"

namespace content {
namespace {

using engine::GameObject;

// The special chips the clip shows, each for a moment, in the colours they come in.
struct Showcase {
    const char* kind;
    int color;
};
constexpr Showcase kShowcase[] = {{"HLineBomb", 0},  {"VLineBomb", 2},      {"CrossBomb", 1},
                                  {"SimpleBomb", 3}, {"ColorBomb", 4},      {"BigBomb", 5},
                                  {"Ladybird", 0},   {"UltraColorBomb", 0}, {"RainbowHeart", 0}};

std::shared_ptr<const engine::AnimationClip> PopClip() {
    engine::AnimationClip pop("Pop", HouseVideo::kSeconds / std::size(kShowcase));
    const float l = pop.length;
    pop.Scale("", {{0.0f, 0.2f}, {0.25f, 1.15f}, {0.4f, 1.0f}, {l - 0.2f, 1.0f}, {l, 0.1f}});
    pop.Rotation("", {{0.0f, -40.0f}, {0.4f, 0.0f}, {l - 0.2f, 0.0f}, {l, 30.0f}});
    return std::make_shared<const engine::AnimationClip>(std::move(pop));
}

}  // namespace

void HouseVideo::Awake() {
    RewardBasedVideoAd::SetInstance(this);
}

// Another instance may have been registered since Awake, so the slot is cleared only if it still
// points here. The overlay hangs under the UI object, not under this component, and has to be
// destroyed separately.
void HouseVideo::OnDestroy() {
    if (RewardBasedVideoAd::Instance() == this) RewardBasedVideoAd::SetInstance(nullptr);
    if (overlay_) overlay_->Destroy();
}

// A request made while one is loading, ready or playing is dropped without an event.
void HouseVideo::LoadAd(const VideoRequest& /*request*/, const std::string& adUnitId) {
    if (loading_ || loaded_ || playing_) return;
    unit_ = adUnitId;
    loading_ = true;
    StartRoutine(Load());
}

void HouseVideo::Show() {
    if (!loaded_ || playing_) return;
    // Each load pays for one showing: the next Show does nothing until LoadAd has run again.
    loaded_ = false;
    playing_ = true;
    StartRoutine(Play());
}

engine::Routine HouseVideo::Load() {
    // The clip is the game's own: it is there after a moment, every time.
    co_await engine::RealSeconds(kLoadSeconds);
    loading_ = false;
    loaded_ = true;
    engine::Log::Info("Ads", "HouseVideo", "a video is ready for " + unit_);
    OnAdLoaded.Invoke();
}

engine::Routine HouseVideo::Play() {
    GameObject* ui = runtime().Find("UI");
    if (!ui) {
        // The load is already spent here, so after this failure the caller must ask for a new
        // video.
        playing_ = false;
        OnAdFailedToLoad.Invoke("nowhere to show the video");
        co_return;
    }
    RegisterSpecialArt();
    GameObject* screen = runtime().CreateObject(kObjectName, ui);
    overlay_ = screen;
    UiStyle::Stretch(*screen);
    // It takes every press: the video plays to its end.
    auto* back = UiStyle::Image(screen, "Backdrop", UiStyle::kSky, {720, 1280});
    UiStyle::Stretch(back->gameObject());
    auto* rays = UiStyle::Image(screen, "Rays", UiStyle::kRays, {900, 900});
    rays->raycastTarget = false;
    rays->color = engine::Color::Hex(0xffc928, 0.35f);
    UiStyle::Place(rays->gameObject(), {0.5f, 0.5f}, {0, 40}, {900, 900}, {0.5f, 0.5f});
    auto* title = UiStyle::Text(screen, "Title", "", TextStyle::Title, {640, 100});
    UiStyle::Place(title->gameObject(), {0.5f, 1}, {0, -160}, {640, 100}, {0.5f, 0.5f});
    PageKit::Phrase(title, "video_title");
    auto* chip = UiStyle::Image(screen, "Chip", "", {360, 360});
    chip->raycastTarget = false;
    chip->preserveAspect = true;
    UiStyle::Place(chip->gameObject(), {0.5f, 0.5f}, {0, 40}, {360, 360}, {0.5f, 0.5f});
    auto* pop = chip->gameObject().AddComponent<engine::Animation>();
    pop->useUnscaledTime = true;
    pop->AddClip(PopClip());
    auto* countdown = UiStyle::Text(screen, "Countdown", "", TextStyle::Number, {200, 90});
    countdown->color = engine::Color::White();
    UiStyle::Place(countdown->gameObject(), {1, 1}, {-110, -60}, {200, 90}, {0.5f, 0.5f});
    auto* note = UiStyle::Text(screen, "Note", "", TextStyle::Caption, {640, 60});
    note->color = UiColor::HudText;
    UiStyle::Place(note->gameObject(), {0.5f, 0}, {0, 140}, {640, 60}, {0.5f, 0.5f});
    PageKit::Phrase(note, "video_note");
    // The back keys wait while it plays.
    Common::isShowingDialogConfirm = true;

    OnAdOpening.Invoke();
    OnAdStarted.Invoke();
    // Dividing elapsed by this gives the chip's index: at 4 seconds, 4 / 1.67 is 2.4, so chip 2,
    // the CrossBomb. The index is clamped because rounding near the end could reach 9.
    const float each = kSeconds / static_cast<float>(std::size(kShowcase));
    float elapsed = 0;
    // Matches no index, so the first pass sets a picture and starts its pop.
    int shown = -1;
    while (elapsed < kSeconds) {
        const int now =
            std::min(static_cast<int>(elapsed / each), static_cast<int>(std::size(kShowcase)) - 1);
        if (now != shown) {
            shown = now;
            chip->sprite = SpecialSprite(kShowcase[now].kind, kShowcase[now].color);
            pop->Play("Pop");
        }
        // Adding 0.999 rounds up: with 14.5 seconds left it shows 15, with 0.5 left it shows 1.
        countdown->text = std::to_string(static_cast<int>(kSeconds - elapsed + 0.999f));
        rays->gameObject().localRotation = -elapsed * 12;
        co_await engine::NextFrame();
        // Unscaled time, like the pop's, keeps the video running when the game's time scale is
        // zero.
        elapsed += engine::Time::unscaledDeltaTime();
    }
    screen->Destroy();
    overlay_ = {};
    // A dialog may still be open under the video, and then the back keys must go on waiting.
    Common::isShowingDialogConfirm = DialogAnswers::AnyOpen();
    // Cleared before the last events, so a listener may call LoadAd from them at once.
    playing_ = false;
    OnAdRewarded.Invoke(VideoReward{"coins", static_cast<double>(Common::COINS_REWARD)});
    OnAdClosed.Invoke();
}

}  // namespace content
