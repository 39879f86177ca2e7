// "DialogBonus": a level's gift, one item at a time on a glow of rays: its picture and
// how many, until the player takes it.
#include <memory>

#include "content/BoosterArt.h"
#include "content/PageKit.h"
#include "content/UiStyle.h"
#include "content/dialogs/Dialogs.h"
#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UI.h"
#include "screens/DialogBonus.h"

using engine::GameObject;
using engine::Handle;

namespace content {

// The booster art is registered once, here, while the lambda runs for each dialog that is built.
void RegisterDialogBonus() {
    RegisterBoosterArt();
    engine::Templates::Register("DialogBonus", [](GameObject& root) {
        GameObject* card = DialogFrame(root, {580, 640}, "dialogbonus_title");
        GameObject* body = card->FindChild("Body");
        auto* control = root.AddComponent<DialogBonus>();
        // The control's field names and the item ids differ: hammer shows "spoon", coin shows
        // "seed" and bonus shows "spin". Swapping an id here changes the picture for that gift.
        control->hammer = ItemIcon("spoon");
        control->finger = ItemIcon("finger");
        control->xbomb = ItemIcon("xbomb");
        control->rocket = ItemIcon("rocket");
        control->xrocket = ItemIcon("xrocket");
        control->coin = ItemIcon("seed");
        control->bonus = ItemIcon("spin");

        // Slow-turning rays behind the item.
        auto* rays = UiStyle::Image(body, "Effect", UiStyle::kRays, {420, 420});
        rays->raycastTarget = false;
        rays->color = engine::Color::Hex(0xffc928, 0.55f);
        UiStyle::Place(rays->gameObject(), {0.5f, 1}, {0, -250}, {420, 420}, {0.5f, 0.5f});
        auto* turn = rays->gameObject().AddComponent<engine::Animation>();
        turn->useUnscaledTime = true;
        engine::AnimationClip spin("Turn", 12, engine::WrapMode::Loop);
        // One full turn in 12 seconds is 30 degrees a second. The last key, -360, looks the same
        // as the first, so the loop restarts without a visible jump. The empty path turns the
        // object that carries the animation.
        spin.Rotation("", {{0.0f, 0.0f}, {12.0f, -360.0f}});
        turn->AddClip(std::make_shared<const engine::AnimationClip>(std::move(spin)));
        // This must match the name given to the clip above, because AddClip got no other name for
        // it.
        turn->clip = "Turn";
        turn->playAutomatically = true;
        control->effect = &rays->gameObject();

        auto* picture = UiStyle::Image(body, "Item", "", {200, 200});
        picture->raycastTarget = false;
        picture->preserveAspect = true;
        // Same anchor and offset as the rays, so the picture stays centred on them; move both
        // together.
        UiStyle::Place(picture->gameObject(), {0.5f, 1}, {0, -250}, {200, 200}, {0.5f, 0.5f});
        control->image = picture;

        auto* amount = UiStyle::Text(body, "Title", "", TextStyle::Number, {300, 90});
        amount->color = UiColor::Ink;
        amount->fontSize = 64;
        UiStyle::Place(amount->gameObject(), {0.5f, 0}, {0, 220}, {300, 90}, {0.5f, 0.5f});
        // The number has its own animation, apart from the dialog's, so it can pop in and out for
        // each item while the card stays put. Nothing starts either clip here; they are reached by
        // the names "SWButtonShow" and "SWButtonHide".
        auto* pop = amount->gameObject().AddComponent<engine::Animation>();
        pop->useUnscaledTime = true;
        engine::AnimationClip show("SWButtonShow", 0.3f);
        // Grows from nothing to 1.2 at 0.2 s, then settles at 1.0 at 0.3 s. The hide clip starts
        // from that same 1.0, so going from one to the other does not jump.
        show.Scale("", {{0.0f, 0.0f}, {0.2f, 1.2f}, {0.3f, 1.0f}});
        pop->AddClip(std::make_shared<const engine::AnimationClip>(std::move(show)));
        engine::AnimationClip hide("SWButtonHide", 0.25f);
        hide.Scale("", {{0.0f, 1.0f}, {0.25f, 0.0f}});
        pop->AddClip(std::make_shared<const engine::AnimationClip>(std::move(hide)));
        control->title = amount;

        const Handle<DialogBonus> self(control);
        auto* take = UiStyle::Button(body, "Take", "", ButtonStyle::Green, {300, 110}, Icon::Check);
        PageKit::Phrase(PageKit::Caption(take), "dialogbonus_take");
        // The button covers 25 to 135 above the body's bottom and the number 175 to 265, leaving
        // 40 units between them.
        UiStyle::Place(take->gameObject(), {0.5f, 0}, {0, 80}, {300, 110}, {0.5f, 0.5f});
        control->take = take;
        PageKit::OnClick(take, [self] {
            if (self) self->onConfirmPostYes();
        });
    });
}

}  // namespace content
