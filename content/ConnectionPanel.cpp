// The note in the corner of the menus while the promoted apps' feed downloads: a
// spinner and "Connecting", or a short note when the feed could not be had. A tap
// folds it into the corner or opens it again. It lies over the pages on a canvas of
// its own, so page changes leave it be.
#include "content/ConnectionPanel.h"

#include <memory>
#include <string>
#include <vector>

#include "ads/LoadListAds.h"
#include "content/PageKit.h"
#include "content/UiStyle.h"
#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/ui/UI.h"
#include "screens/CPanel.h"
#include "screens/ConnectionView.h"
#include "screens/PanelAnimation.h"
#include "services/LocalizationAssistant.h"

using engine::Color;
using engine::GameObject;
using engine::Vec3;

namespace {

constexpr engine::Vec2 kSize{330, 76};
// How long the note of a failed download stays before it goes (real seconds).
constexpr float kMessageSeconds = 4;

// Tells the player about the feed's download as the loader works.
class FeedConnection : public engine::Component, public INeedLocalization {
  public:
    engine::Handle<ConnectionView> view;

    std::vector<std::string> RequriedLocalizationKeys() const override {
        return {"connection_failed"};
    }

    bool IsIdle() const override {
        if (!view) return true;
        if (!loader_) return looked_;
        if (loader_->Downloading()) return waiting_;
        return !waiting_ && messageLeft_ <= 0;
    }

  protected:
    void Update() override {
        ConnectionView* v = view.get();
        if (!v) return;
        if (!loader_) {
            if (looked_) return;
            looked_ = true;
            loader_ = LoadListAds::instane();
            if (!loader_) return;
        }
        const LoadListAds& loader = *loader_;
        if (loader.Downloading()) {
            if (!waiting_) v->Show();
            waiting_ = true;
            return;
        }
        if (!waiting_) {
            if (messageLeft_ > 0 && (messageLeft_ -= runtime().unscaledDeltaTime()) <= 0) v->Hide();
            return;
        }
        waiting_ = false;
        if (!loader.DownloadFailed()) {
            v->Hide();
            return;
        }
        v->ShowMessage(LocalizationAssistant::Text("connection_failed"));
        messageLeft_ = kMessageSeconds;
    }

  private:
    engine::Handle<LoadListAds> loader_;
    bool looked_ = false;
    bool waiting_ = false;
    float messageLeft_ = 0;
};

constexpr float kOpenX = 12;
// Folded, the note tucks into the left edge: only its spinner peeks out.
constexpr float kFoldedX = kOpenX - (kSize.x - kSize.y);

void FoldClips(PanelAnimation& anim) {
    constexpr float kSeconds = 0.25f;
    engine::AnimationClip minimize("Connection.Minimize"), maximize("Connection.Maximize");
    const auto slide = [](engine::AnimationClip& clip, float from, float to) {
        engine::AnimationTrack& track = clip.AddTrack(
            "Card", engine::AnimatedProperty::LocalPosition, engine::Interpolation::Smooth, 0x1);
        track.keys.push_back({0, engine::KeyValue(from)});
        track.keys.push_back({kSeconds, engine::KeyValue(to)});
    };
    slide(minimize, kOpenX, kFoldedX);
    slide(maximize, kFoldedX, kOpenX);
    minimize.Finish();
    maximize.Finish();
    anim.AddClip(std::make_shared<const engine::AnimationClip>(std::move(minimize)), "Minimize");
    anim.AddClip(std::make_shared<const engine::AnimationClip>(std::move(maximize)), "Maximize");
}

}  // namespace

namespace content {

void CreateConnectionView(engine::Runtime& runtime) {
    GameObject* root = runtime.CreateObject("ConnectionView");
    root->SetActive(false);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 900;  // over the pages and dialogs, under the overlay
    UiStyle::Stretch(*root);

    GameObject* panel = runtime.CreateObject("Connection", root);
    UiStyle::Stretch(*panel);
    auto* anim = panel->AddComponent<PanelAnimation>();
    FoldClips(*anim);
    auto* cpanel = panel->AddComponent<CPanel>();  // no show or hide clip: it just appears

    GameObject* card = UiStyle::Box(panel, "Card", kSize);
    UiStyle::Place(*card, {0, 1}, {kOpenX, -132}, kSize, {0, 1});
    auto* back = card->AddComponent<engine::UIImage>();
    back->color = Color{0.1f, 0.12f, 0.3f, 0.85f};
    back->cornerRadius = kSize.y / 2;
    auto* button = card->AddComponent<engine::UIButton>();

    GameObject* waiting = UiStyle::Box(card, "Waiting", kSize);
    UiStyle::Place(*waiting, {0.5f, 0.5f}, {0, 0}, kSize);
    auto* connecting = UiStyle::Text(waiting, "Text", "", TextStyle::Caption, {232, 60});
    connecting->color = Color::White();
    connecting->raycastTarget = false;
    UiStyle::Place(connecting->gameObject(), {0, 0.5f}, {20, 0}, {232, 60}, {0, 0.5f});
    PageKit::Phrase(connecting, "connection_wait");

    auto* spinner = UiStyle::Image(waiting, "Spinner", UiStyle::kSpinner, {56, 56});
    spinner->raycastTarget = false;
    UiStyle::Place(spinner->gameObject(), {1, 0.5f}, {-kSize.y / 2, 0}, {56, 56});
    engine::AnimationClip spin("Spin", 1.4f);
    spin.Rotation("", {{0.0f, 0.0f}, {1.4f, -360.0f}});
    PageKit::Loop(spinner->gameObject(), std::move(spin));

    GameObject* message = UiStyle::Box(card, "Message", kSize);
    UiStyle::Place(*message, {0.5f, 0.5f}, {0, 0}, kSize);
    auto* note = UiStyle::Text(message, "Text", "", TextStyle::Caption, {290, 70});
    note->color = Color::Hex(0xffd9a0);
    note->wrap = true;
    note->shrinkToFit = true;
    note->raycastTarget = false;
    UiStyle::Place(note->gameObject(), {0, 0.5f}, {20, 0}, {290, 70}, {0, 0.5f});
    message->SetActive(false);
    panel->SetActive(false);

    auto* view = root->AddComponent<ConnectionView>();
    view->cpanel = cpanel;
    view->minimizingClipName = "Minimize";
    view->maximizingClipName = "Maximize";
    view->messageLabel = note;
    view->connectionView = waiting;
    view->messageView = message;
    const engine::Handle<ConnectionView> self(view);
    button->onClick.Add([self] {
        if (!self) return;
        if (self->isMinimized)
            self->Maximize();
        else
            self->Minimize();
    });
    root->AddComponent<FeedConnection>()->view = view;
    root->SetActive(true);
}

}  // namespace content
