// "DialogBuy": what is bought, for how much and how many coins the player has, with
// the price beside a coin, answered with buy or cancel.
#include "content/PageKit.h"
#include "content/UiStyle.h"
#include "content/dialogs/Dialogs.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UI.h"
#include "screens/DialogConfirm.h"

using engine::GameObject;
using engine::Handle;

namespace content {

void RegisterDialogBuy() {
    engine::Templates::Register("DialogBuy", [](GameObject& root) {
        GameObject* card = DialogFrame(root, {600, 560}, "dialogbuy_title");
        GameObject* body = card->FindChild("Body");
        auto* control = root.AddComponent<DialogBuy>();

        auto* text = UiStyle::Text(body, "Title", "", TextStyle::Body, {500, 190});
        text->color = UiColor::Ink;
        text->wrap = true;
        text->shrinkToFit = true;
        // The label is 190 tall around -150, so it covers 55 to 245 units below the body's top. It
        // starts empty and is handed to the control through `title`.
        UiStyle::Place(text->gameObject(), {0.5f, 1}, {0, -150}, {500, 190}, {0.5f, 0.5f});
        control->title = text;

        // The price on a gold pill.
        auto* pill = UiStyle::Image(body, "Price", "", {220, 80});
        pill->color = engine::Color::Hex(0xffc928, 0.3f);
        // Half of the pill's height of 80, which makes its ends full half circles; a new height
        // needs a new radius.
        pill->cornerRadius = 40;
        pill->raycastTarget = false;
        UiStyle::Place(pill->gameObject(), {0.5f, 0}, {0, 200}, {220, 80}, {0.5f, 0.5f});
        auto* coin =
            UiStyle::Image(&pill->gameObject(), "Coin", UiStyle::IconSprite(Icon::Coin), {58, 58});
        coin->raycastTarget = false;
        // The coin and the number are children of the pill and measured from its left edge. The
        // coin covers 15 to 73 and the number 85 to 215 of the 220 units, so a wider number box
        // would run past the pill's end.
        UiStyle::Place(coin->gameObject(), {0, 0.5f}, {44, 0}, {58, 58}, {0.5f, 0.5f});
        auto* price = UiStyle::Text(&pill->gameObject(), "Value", "", TextStyle::Number, {130, 64});
        price->fontSize = 44;
        price->color = UiColor::Ink;
        UiStyle::Place(price->gameObject(), {0, 0.5f}, {150, 0}, {130, 64}, {0.5f, 0.5f});
        control->price = price;

        // The callbacks keep a handle and test it, so a click that comes after the control is gone
        // does nothing.
        const Handle<DialogBuy> self(control);
        auto* yes = UiStyle::Button(body, "Yes", "", ButtonStyle::Green, {230, 110}, Icon::Coin);
        PageKit::Phrase(PageKit::Caption(yes), "button_buy");
        // The two buttons mirror each other around the middle with 20 units between them. Their
        // tops reach 125, which leaves 35 units below the pill, whose lower edge is at 160.
        UiStyle::Place(yes->gameObject(), {0.5f, 0}, {-125, 70}, {230, 110}, {0.5f, 0.5f});
        PageKit::OnClick(yes, [self] {
            if (self) self->onConfirmPostYes();
        });
        auto* no = UiStyle::Button(body, "No", "", ButtonStyle::Red, {230, 110}, Icon::Close);
        PageKit::Phrase(PageKit::Caption(no), "button_cancel");
        UiStyle::Place(no->gameObject(), {0.5f, 0}, {125, 70}, {230, 110}, {0.5f, 0.5f});
        PageKit::OnClick(no, [self] {
            if (self) self->onConfirmPostNo();
        });
    });
}

}  // namespace content
