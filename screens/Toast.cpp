/*
 * Creates short messages and runs them from appearance to removal. Toast makes the object and
 * stores the time and the text or key on it; Start then reads those fields, so they must be set
 * before it runs. From there either the timer or the close button reaches Hide, which plays the
 * closing animation and destroys the object after a delay.
 */
#include "screens/Toast.h"

#include "engine/Animation.h"
#include "engine/Object.h"
#include "engine/ui/UILabel.h"
#include "screens/DialogConfirm.h"
#include "screens/DinaLabel.h"

namespace {

ToastControl* Make(float time) {
    engine::GameObject* o = DialogConfirm::Create("Toast");
    ToastControl* toast = o ? o->GetComponent<ToastControl>() : nullptr;
    // An object without the component would have nothing to close it, so it is removed at once.
    if (o && !toast) o->Destroy();
    if (toast) toast->setTime(time);
    return toast;
}

}  // namespace

ToastControl* Toast::show(const std::string& text, float time) {
    ToastControl* toast = Make(time);
    if (toast) toast->setText(text);
    return toast;
}

ToastControl* Toast::showKey(const std::string& key, float time) {
    ToastControl* toast = Make(time);
    if (toast) toast->setKey(key);
    return toast;
}

void ToastControl::Start() {
    isClosed = false;
    if (auto* anim = gameObject().GetComponent<engine::Animation>()) anim->Play("PageShow");
    FillTexts();
    StartRoutine(ShowRoutine());
}

void ToastControl::FillTexts() {
    engine::GameObject* bg = gameObject().FindChild("BG");
    if (!bg) return;
    for (int i = 0; i < bg->childCount(); ++i) {
        engine::GameObject* child = bg->GetChild(i);
        if (child->name != "Text") continue;
        auto* label = child->GetComponent<engine::UILabel>();
        if (!label) continue;
        DinaLabel* live = child->GetComponent<DinaLabel>();
        // A live label is added where the layout has none, so that both kinds of toast are filled
        // through DinaLabel.
        if (!live) {
            live = child->AddComponent<DinaLabel>();
            live->label = label;
        }
        live->masks.clear();
        live->fixedValues = false;
        live->localized = !key.empty();
        if (live->localized)
            live->key = key;
        else
            live->text = textStr.empty() ? kNothing : textStr;
        live->UpdateLabel();
    }
}

engine::Routine ToastControl::ShowRoutine() {
    // Toasts stand over paused pages too.
    co_await engine::RealSeconds(time);
    // After a press of the close button, the hide is already under way.
    if (!isClosed) Hide();
}

void ToastControl::onClose() {
    isClosed = true;
    Hide();
}

void ToastControl::Hide() {
    // A press during the closing animation must not restart it or schedule a second removal.
    if (hiding_) return;
    hiding_ = true;
    if (auto* anim = gameObject().GetComponent<engine::Animation>()) anim->Play("HidePopup");
    StartRoutine(RemoveLater());
}

engine::Routine ToastControl::RemoveLater() {
    co_await engine::RealSeconds(kCloseSeconds);
    gameObject().Destroy();
}
