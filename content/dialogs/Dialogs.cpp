/*
 * Fills the template registry with the dialogs and builds the frame that the modal ones start
 * from. A template's builder calls DialogFrame first, then puts its contents under the returned
 * card's "Body" and adds its control to the root. The frame's show and hide clips sit on the root
 * and reach the sheet and the card by child name.
 */
#include "content/dialogs/Dialogs.h"

#include <memory>

#include "content/PageKit.h"
#include "content/UiStyle.h"
#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/Object.h"
#include "engine/Runtime.h"

using engine::AnimationClip;
using engine::Interpolation;

namespace content {

void RegisterDialogs() {
    // "Confirm" stands for the whole set, so the check holds as long as it is registered together
    // with the others.
    if (engine::Templates::Has("Confirm")) return;
    RegisterConfirmDialogs();
    RegisterDialogBuy();
    RegisterToast();
    RegisterDialogPickPlayer();
    RegisterDialogBonus();
}

const std::vector<std::string>& DialogNames() {
    static const std::vector<std::string> names = {
        "Confirm", "ConfirmBig", "Alert", "DialogBuy", "Toast", "DialogPickPlayer", "DialogBonus"};
    return names;
}

engine::GameObject* DialogFrame(engine::GameObject& root, engine::Vec2 size,
                                const std::string& ribbonKey) {
    UiStyle::Stretch(root);
    auto* anim = root.AddComponent<engine::Animation>();
    anim->useUnscaledTime = true;
    const float in = PageKit::kShowSeconds, out = PageKit::kHideSeconds;
    const float dim = UiColor::Dim.a;
    AnimationClip show("ShowPopup"), hide("HidePopup");
    // The sheet fades to the palette's own alpha, 0.62, not to 1, which would black out the page.
    show.Alpha("Dim", {{0, 0}, {in * 0.7f, dim}}, Interpolation::Smooth);
    show.Scale("Card", {{0.0f, 0.55f}, {in * 0.7f, 1.06f}, {in, 1.0f}}, Interpolation::Smooth);
    show.Alpha("Card", {{0, 0}, {in * 0.45f, 1}}, Interpolation::Smooth);
    hide.Alpha("Dim", {{0, dim}, {out, 0}}, Interpolation::Smooth);
    hide.Scale("Card", {{0.0f, 1.0f}, {out, 0.8f}}, Interpolation::Smooth);
    hide.Alpha("Card", {{0, 1}, {out, 0}}, Interpolation::Smooth);
    show.Finish();
    hide.Finish();
    anim->AddClip(std::make_shared<const AnimationClip>(std::move(show)), "ShowPopup");
    anim->AddClip(std::make_shared<const AnimationClip>(std::move(hide)), "HidePopup");
    UiStyle::Dim(&root);
    engine::GameObject* card = UiStyle::Card(&root, "Card", size, ribbonKey.empty() ? "" : "-");
    if (!ribbonKey.empty()) PageKit::Phrase(PageKit::Title(card), ribbonKey);
    return card;
}

}  // namespace content
