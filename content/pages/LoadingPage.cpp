// "Loading": the game's name, a spinning ring of candies and a tip, over the sky.
// Shown at start (the default page) and while a level is left or restarted.
#include <cmath>
#include <memory>

#include "content/PageKit.h"
#include "content/UiStyle.h"
#include "content/pages/CandyTitle.h"
#include "content/pages/Pages.h"
#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UI.h"

using engine::Color;
using engine::GameObject;

namespace {

// A new tip each time the page opens.
class TipView : public engine::Component, public INeedLocalization {
  public:
    static constexpr int kTips = 5;  // "tip_1" ... "tip_5"
    engine::Handle<DinaLabel> label;

    std::vector<std::string> RequriedLocalizationKeys() const override {
        std::vector<std::string> keys;
        for (int i = 1; i <= kTips; ++i) keys.push_back("tip_" + std::to_string(i));
        return keys;
    }

  protected:
    void OnEnable() override {
        if (DinaLabel* tip = label.get()) {
            tip->key = "tip_" + std::to_string(shown_++ % kTips + 1);
            tip->UpdateLabel();
        }
    }

  private:
    int shown_ = 0;
};

void Loop(GameObject& obj, engine::AnimationClip clip) {
    clip.wrapMode = engine::WrapMode::Loop;
    clip.Finish();
    auto* anim = obj.AddComponent<engine::Animation>();
    anim->useUnscaledTime = true;
    anim->clip = clip.name;
    anim->AddClip(std::make_shared<const engine::AnimationClip>(std::move(clip)));
    anim->playAutomatically = true;
}

}  // namespace

void BuildLoadingPage(PageKit& kit) {
    GameObject* panel = kit.AddPanel("Loading", PanelMotion::Fade);
    UiStyle::Sky(panel);
    // Takes every press while it shows: nothing below may start during loading.
    panel->FindChild("Sky")->GetComponent<engine::UIImage>()->raycastTarget = true;

    CandyTitle(panel, {0, 300});
    auto* subtitle = UiStyle::Text(panel, "Subtitle", "", TextStyle::Heading, {500, 60});
    PageKit::Phrase(subtitle, "menu_subtitle");
    subtitle->color = Color::Hex(0xffe7f3);
    subtitle->shadowColor = Color::Hex(0x000000, 0.35f);
    subtitle->shadowOffset = {0, -3};
    UiStyle::Place(subtitle->gameObject(), {0.5f, 0.5f}, {0, 165}, {500, 60});

    auto* spinner = UiStyle::Image(panel, "Spinner", UiStyle::kSpinner, {180, 180});
    UiStyle::Place(spinner->gameObject(), {0.5f, 0.5f}, {0, -110}, {180, 180});
    engine::AnimationClip spin("Spin", 1.4f);
    spin.Rotation("", {{0.0f, 0.0f}, {1.4f, -360.0f}});
    Loop(spinner->gameObject(), std::move(spin));

    auto* loading = UiStyle::Text(panel, "Label", "", TextStyle::Heading, {400, 60});
    PageKit::Phrase(loading, "loading");
    loading->color = Color::White();
    loading->shadowColor = Color::Hex(0x000000, 0.35f);
    loading->shadowOffset = {0, -3};
    UiStyle::Place(loading->gameObject(), {0.5f, 0.5f}, {0, -250}, {400, 60});

    auto* tip = UiStyle::Text(panel, "Tip", "", TextStyle::Body, {560, 100});
    tip->color = Color::Hex(0xffffff, 0.85f);
    tip->alignment = engine::TextAnchor::MiddleCenter;
    UiStyle::Place(tip->gameObject(), {0.5f, 0}, {0, 150}, {560, 100});
    panel->AddComponent<TipView>()->label = PageKit::Phrase(tip, "tip_1");

    auto& page = kit.AddPage("Loading", {"Loading"});
    page.default_page = true;
    page.setTimeScale = true;
    page.timeScale = 1;
}
