// "Confirm", "ConfirmBig" and "Alert": a question (or a notice) on a card, answered
// with yes and no, or with the alert's one button.
#include <string>

#include "content/PageKit.h"
#include "content/UiStyle.h"
#include "content/dialogs/Dialogs.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UI.h"
#include "screens/DialogConfirm.h"

using engine::GameObject;
using engine::Handle;
using engine::Vec2;

namespace content {
namespace {

// The button hangs from the middle of the body's bottom edge, shifted by `x`, with its centre 70
// units up, so at 110 tall it covers 15 to 125. Its caption starts empty and gets its words from
// the phrase `key`; hooking up the click is left to the caller.
engine::UIButton* Answer(GameObject* body, const char* name, const char* key, ButtonStyle style,
                         Icon icon, float x, float width) {
    auto* button = UiStyle::Button(body, name, "", style, {width, 110}, icon);
    PageKit::Phrase(PageKit::Caption(button), key);
    UiStyle::Place(button->gameObject(), {0.5f, 0}, {x, 70}, {width, 110}, {0.5f, 0.5f});
    return button;
}

void Build(GameObject& root, Vec2 size, bool alert) {
    GameObject* card = DialogFrame(root, size, "");
    GameObject* body = card->FindChild("Body");
    auto* control = root.AddComponent<DialogConfirmControl>();

    // The text box follows the card: 580 x 460 gives 470 x 220. Placing its centre at -20 minus
    // half its height keeps the top edge 20 units below the body's top, whatever the size.
    const Vec2 textSize{size.x - 110, size.y - 240};
    auto* text = UiStyle::Text(body, "Title", "", TextStyle::Body, textSize);
    text->color = UiColor::Ink;
    text->wrap = true;
    text->shrinkToFit = true;
    UiStyle::Place(text->gameObject(), {0.5f, 1}, {0, -20 - textSize.y / 2}, textSize,
                   {0.5f, 0.5f});
    control->title = text;

    // The click callbacks outlive this function, so they hold a handle and test it before each
    // call instead of keeping the raw pointer.
    const Handle<DialogConfirmControl> self(control);
    if (alert) {
        auto* ok = Answer(body, "Yes", "button_ok", ButtonStyle::Green, Icon::Check, 0, 280);
        PageKit::OnClick(ok, [self] {
            if (self) self->onConfirmPostYes();
        });
        // An alert stops here with one centred button, so onConfirmPostNo has no button behind it.
        return;
    }
    // With a width of 230, centres at -125 and 125 cover -240 to -10 and 10 to 240, which leaves
    // 20 units between the answers.
    auto* yes = Answer(body, "Yes", "button_yes", ButtonStyle::Green, Icon::Check, -125, 230);
    PageKit::OnClick(yes, [self] {
        if (self) self->onConfirmPostYes();
    });
    auto* no = Answer(body, "No", "button_no", ButtonStyle::Red, Icon::Close, 125, 230);
    PageKit::OnClick(no, [self] {
        if (self) self->onConfirmPostNo();
    });
}

}  // namespace

void RegisterConfirmDialogs() {
    engine::Templates::Register("Confirm", [](GameObject& o) { Build(o, {580, 460}, false); });
    engine::Templates::Register("ConfirmBig", [](GameObject& o) { Build(o, {640, 760}, false); });
    engine::Templates::Register("Alert", [](GameObject& o) { Build(o, {580, 460}, true); });
}

}  // namespace content
