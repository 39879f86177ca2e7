// "TargetIsReached": a ribbon sweeps across the board when the goal is met, before
// the leftover moves turn into bombs. The session waits for its clips to finish.
#include "content/PageKit.h"
#include "content/UiStyle.h"
#include "content/pages/Pages.h"
#include "engine/Object.h"
#include "engine/ui/UI.h"

using engine::GameObject;

void BuildTargetIsReachedPage(PageKit& kit) {
    GameObject* panel = kit.AddPanel("TargetIsReached", PanelMotion::Sweep);
    // Nothing here is pressed: the board below stays visible and the banner passes.
    panel->FindChild("Dim")->GetComponent<engine::UIImage>()->raycastTarget = false;

    GameObject* banner = UiStyle::Box(panel, "Banner", {720, 420});
    UiStyle::Place(*banner, {0.5f, 0.5f}, {0, 60}, {720, 420});
    auto* glow = UiStyle::Image(banner, "Glow", UiStyle::kGlow, {720, 420});
    glow->raycastTarget = false;
    UiStyle::Stretch(glow->gameObject(), -40);

    const float sizes[3] = {96, 128, 96};
    const float xs[3] = {-140, 0, 140}, ys[3] = {96, 128, 96};
    for (int i = 0; i < 3; ++i) {
        auto* star = UiStyle::Star(banner, "Star", sizes[i], true);
        UiStyle::Place(star->gameObject(), {0.5f, 0.5f}, {xs[i], ys[i]}, {sizes[i], sizes[i]});
        star->gameObject().localRotation = -xs[i] / 14;
    }
    auto* ribbon = UiStyle::Image(banner, "Ribbon", UiStyle::kRibbon, {700, 150});
    ribbon->raycastTarget = false;
    UiStyle::Place(ribbon->gameObject(), {0.5f, 0.5f}, {0, -30}, {700, 150});
    auto* text = UiStyle::Text(&ribbon->gameObject(), "Text", "", TextStyle::Title, {480, 96});
    PageKit::Phrase(text, "target_reached");
    text->fontSize = 56;
    UiStyle::Place(text->gameObject(), {0.5f, 0.5f}, {0, 12}, {480, 96});
    auto* sub = UiStyle::Text(banner, "Bonus", "", TextStyle::Heading, {500, 60});
    PageKit::Phrase(sub, "target_bonus");
    sub->color = engine::Color::Hex(0xfff4d6);
    sub->shadowColor = engine::Color::Hex(0x000000, 0.45f);
    sub->shadowOffset = {0, -3};
    sub->fontSize = 40;
    UiStyle::Place(sub->gameObject(), {0.5f, 0.5f}, {0, -140}, {500, 60});

    kit.AddPage("TargetIsReached", {"FieldHud", "TargetIsReached"});
}
