// "Toast": a dark pill with a line of text and a small close button, low on the
// screen over whatever page is up; it does not stop the page below from being used.
#include <memory>

#include "content/PageKit.h"
#include "content/UiStyle.h"
#include "content/dialogs/Dialogs.h"
#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UI.h"
#include "screens/Toast.h"

using engine::AnimationClip;
using engine::GameObject;
using engine::Handle;
using engine::Interpolation;

namespace content {

void RegisterToast() {
    engine::Templates::Register("Toast", [](GameObject& root) {
        UiStyle::Stretch(root);
        auto* anim = root.AddComponent<engine::Animation>();
        anim->useUnscaledTime = true;
        // The opening clip is called "PageShow" here, unlike the "ShowPopup" of the framed
        // dialogs, while the closing one shares the name "HidePopup".
        AnimationClip show("PageShow"), hide("HidePopup");
        // The pill rises from 150 to 300 while it fades in, and is fully visible after 60% of that
        // time. The last key has to equal the height given to "BG" below, or the pill would come
        // to rest away from its placed position.
        show.PositionY("BG", {{0, 150}, {PageKit::kShowSeconds, 300}}, Interpolation::Smooth);
        show.Alpha("BG", {{0, 0}, {PageKit::kShowSeconds * 0.6f, 1}}, Interpolation::Smooth);
        hide.Alpha("BG", {{0, 1}, {0.4f, 0}}, Interpolation::Smooth);
        show.Finish();
        hide.Finish();
        anim->AddClip(std::make_shared<const AnimationClip>(std::move(show)), "PageShow");
        anim->AddClip(std::make_shared<const AnimationClip>(std::move(hide)), "HidePopup");
        auto* toast = root.AddComponent<ToastControl>();

        auto* bg = UiStyle::Image(&root, "BG", "", {620, 110});
        bg->color = engine::Color::Hex(0x160c36, 0.9f);
        // Half of the height of 110, for fully round ends.
        bg->cornerRadius = 55;
        bg->outlineWidth = 3;
        bg->outlineColor = engine::Color::Hex(0xffc928, 0.8f);
        UiStyle::Place(bg->gameObject(), {0.5f, 0}, {0, 300}, {620, 110}, {0.5f, 0.5f});
        auto* text = UiStyle::Text(&bg->gameObject(), "Text", "", TextStyle::Body, {480, 90});
        text->color = UiColor::HudText;
        text->shrinkToFit = true;
        // Anchor and pivot are both on the left, so the text covers 40 to 520 of the pill's 620
        // units. The close button's centre is at 564 and its left edge at 526, so 6 units remain
        // between them; longer messages shrink instead of widening the box.
        UiStyle::Place(text->gameObject(), {0, 0.5f}, {40, 0}, {480, 90}, {0, 0.5f});
        auto* close =
            UiStyle::RoundButton(&bg->gameObject(), "Close", Icon::Close, ButtonStyle::Red, 76);
        UiStyle::Place(close->gameObject(), {1, 0.5f}, {-56, 0}, {76, 80}, {0.5f, 0.5f});
        const Handle<ToastControl> self(toast);
        // Added straight to the button's onClick, where the card dialogs go through
        // PageKit::OnClick. The handle is tested because the click may come after the control is
        // gone.
        close->onClick.Add([self] {
            if (self) self->onClose();
        });
    });
}

}  // namespace content
