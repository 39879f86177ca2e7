// "Loading": the game's name, a spinning ring of candies and a tip, over the sky.
// Shown at start (the default page) and while a level is left or restarted.
#include <cmath>
#include <memory>

#include "content/PageKit.h"
#include "content/UiStyle.h"
#include "content/pages/Pages.h"
#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UI.h"

using engine::Color;
using engine::GameObject;

namespace {

const char* const kTips[] = {
    "Match four in a row for a line bomb.",
    "Match five in a row for a colour bomb.",
    "Swap two special candies together for a bigger blast.",
    "Leftover moves turn into bombs when you win.",
    "A square of four candies makes a ladybird.",
};

// A new tip each time the page opens.
class TipView : public engine::Component {
  public:
    engine::Handle<engine::UILabel> label;

  protected:
    void OnEnable() override {
        const int n = static_cast<int>(sizeof(kTips) / sizeof(kTips[0]));
        label->text = std::string("Tip: ") + kTips[shown_++ % n];
    }

  private:
    int shown_ = 0;
};

// Letters of the name bob one after another, in real time.
class LetterBob : public engine::Component {
  public:
    engine::Handle<GameObject> glyph;
    float phase = 0;

  protected:
    void LateUpdate() override {
        if (!glyph) return;
        const float t = static_cast<float>(runtime().unscaledTime()) * 3.2f - phase;
        glyph->localPosition.y = 10 * std::sin(t);
        glyph->localRotation = 3 * std::sin(t * 0.5f);
    }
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

    // The name, each letter a candy colour, gently bobbing.
    const char* word[] = {"M", "a", "t", "c", "h", " ", "3"};
    const Color colors[] = {Color::Hex(0xff5a6a), Color::Hex(0xffa02e), Color::Hex(0xffdd3c),
                            Color::Hex(0x5fd35a), Color::Hex(0x4aa3ff), Color::Hex(0xffffff),
                            Color::Hex(0xc27bff)};
    GameObject* title = UiStyle::Box(panel, "Title", {640, 220});
    UiStyle::Place(*title, {0.5f, 0.5f}, {0, 300}, {640, 220});
    const float widths[] = {110, 80, 60, 76, 84, 40, 96};
    float total = 0;
    for (float w : widths) total += w;
    float x = -total / 2;
    for (int i = 0; i < 7; ++i) {
        GameObject* holder = UiStyle::Box(title, std::string("Letter") + word[i], {widths[i], 200});
        UiStyle::Place(*holder, {0.5f, 0.5f}, {x + widths[i] / 2, 0}, {widths[i], 200});
        x += widths[i];
        auto* letter =
            UiStyle::Text(holder, "Glyph", word[i], TextStyle::Title, {widths[i] + 40, 200});
        letter->fontSize = 150;
        letter->shrinkToFit = false;
        letter->color = colors[i];
        letter->outlineColor = Color::Hex(0x3a0f2a);
        letter->outlineWidth = 6;
        letter->shadowColor = Color::Hex(0x12001a, 0.5f);
        letter->shadowOffset = {0, -9};
        UiStyle::Stretch(letter->gameObject(), -20);
        auto* bob = holder->AddComponent<LetterBob>();
        bob->glyph = &letter->gameObject();
        bob->phase = 0.55f * i;
    }
    auto* subtitle =
        UiStyle::Text(panel, "Subtitle", "sweet puzzles", TextStyle::Heading, {500, 60});
    subtitle->color = Color::Hex(0xffe7f3);
    subtitle->shadowColor = Color::Hex(0x000000, 0.35f);
    subtitle->shadowOffset = {0, -3};
    UiStyle::Place(subtitle->gameObject(), {0.5f, 0.5f}, {0, 165}, {500, 60});

    auto* spinner = UiStyle::Image(panel, "Spinner", UiStyle::kSpinner, {180, 180});
    UiStyle::Place(spinner->gameObject(), {0.5f, 0.5f}, {0, -110}, {180, 180});
    engine::AnimationClip spin("Spin", 1.4f);
    spin.Rotation("", {{0.0f, 0.0f}, {1.4f, -360.0f}});
    Loop(spinner->gameObject(), std::move(spin));

    auto* loading = UiStyle::Text(panel, "Label", "Loading...", TextStyle::Heading, {400, 60});
    loading->color = Color::White();
    loading->shadowColor = Color::Hex(0x000000, 0.35f);
    loading->shadowOffset = {0, -3};
    UiStyle::Place(loading->gameObject(), {0.5f, 0.5f}, {0, -250}, {400, 60});

    auto* tip = UiStyle::Text(panel, "Tip", "", TextStyle::Body, {560, 100});
    tip->color = Color::Hex(0xffffff, 0.85f);
    tip->alignment = engine::TextAnchor::MiddleCenter;
    UiStyle::Place(tip->gameObject(), {0.5f, 0}, {0, 150}, {560, 100});
    panel->AddComponent<TipView>()->label = tip;

    auto& page = kit.AddPage("Loading", {"Loading"});
    page.default_page = true;
    page.setTimeScale = true;
    page.timeScale = 1;
}
