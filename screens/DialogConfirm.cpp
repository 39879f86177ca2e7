/*
 * Builds modal dialogs under the interface object, fills in their texts and carries one answer
 * back to the caller. The factory functions load a resource, find the dialog component on it, set
 * the text and then the actions or the listener. A button press ends in Answer(), which runs the
 * action, tells the listener, plays the hide clip and leaves the removal to CloseLater(). The open
 * flag in Common is shared between dialogs: Start() raises it and OnDestroy() works it out again
 * from the dialogs that remain.
 */
#include "screens/DialogConfirm.h"

#include "engine/Animation.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UILabel.h"
#include "profile/Common.h"
#include "profile/ItemCounter.h"
#include "screens/DinaLabel.h"
#include "screens/UIAssistant.h"

DialogListenerRef::DialogListenerRef(DialogConfirmListener* listener) {
    // A null listener leaves the reference empty, so passing null to setListener() takes the old
    // listener away.
    if (!listener) return;
    // The listener interface has no lifetime of its own, so the cast looks for one on the object
    // behind it; get() then checks that token before handing the pointer out.
    if (auto* lifetime = dynamic_cast<engine::Lifetime*>(listener)) {
        listener_ = listener;
        life_ = lifetime->LifeTokenOf();
    } else {
        engine::Log::Warning("UI", "DialogConfirm",
                             "a listener that is not a component is ignored");
    }
}

// --- the answers

void DialogAnswers::setAction(Action yes, Action no) {
    callbackYes = std::move(yes);
    callbackNo = std::move(no);
}

void DialogAnswers::setListener(DialogConfirmListener* listener) {
    readyListener = DialogListenerRef(listener);
}

void DialogAnswers::Awake() {
    if (!anim) anim = gameObject().GetComponent<engine::Animation>();
}

void DialogAnswers::Start() {
    Common::isShowingDialogConfirm = true;
    if (engine::Animation* a = anim.get()) a->Play("ShowPopup");
}

// An answer given after this runs no action, though the listener is still told. Answer() calls a
// copy, so an action that disables its own dialog does not destroy the function that is running.
void DialogAnswers::OnDisable() {
    callbackYes = nullptr;
    callbackNo = nullptr;
}

void DialogAnswers::OnDestroy() {
    // A dialog still open over or under this one keeps the back keys held.
    Common::isShowingDialogConfirm = AnyOpen(this);
}

// Objects already being destroyed do not count, but an answered dialog that is still fading out
// does. With A over B, removing A finds B and keeps the flag up; removing B then finds nothing and
// lowers it.
bool DialogAnswers::AnyOpen(const DialogAnswers* except) {
    if (!engine::Runtime::HasCurrent()) return false;
    for (const DialogAnswers* d : engine::Runtime::Current().FindObjectsOfType<DialogAnswers>())
        if (d != except && !d->IsDestroying() && !d->gameObject().IsDestroying()) return true;
    return false;
}

void DialogAnswers::onConfirmPostYes() {
    Answer(true);
}

void DialogAnswers::onConfirmPostNo() {
    Answer(false);
}

void DialogAnswers::Answer(bool yes) {
    if (answered_) return;
    // Set before the action runs, so a press that arrives from inside the action is ignored as
    // well.
    answered_ = true;
    // The action may open another dialog or leave the page: take it first.
    const Action action = yes ? callbackYes : callbackNo;
    if (action) action();
    // Looked up after the action: if the action destroyed the listener, nobody is told.
    if (DialogConfirmListener* listener = readyListener.get()) {
        if (yes)
            listener->onOk();
        else
            listener->OnNo();
    }
    if (engine::Animation* a = anim.get()) a->Play("HidePopup");
    // Fading out, it lets the pointer through to the page it leaves behind.
    auto* group = gameObject().GetComponent<engine::UICanvasGroup>();
    if (!group) group = gameObject().AddComponent<engine::UICanvasGroup>();
    group->blocksRaycasts = false;
    // The action may have switched off the page the dialog stands on; then there is no fade to
    // wait for and the object goes at once.
    if (gameObject().activeInHierarchy())
        StartRoutine(CloseLater());
    else
        gameObject().Destroy();
}

engine::Routine DialogAnswers::CloseLater() {
    // Dialogs stand over paused pages too.
    co_await engine::RealSeconds(kCloseSeconds);
    // The open flag is held until this point, because OnDestroy() is what recomputes it.
    gameObject().Destroy();
}

// --- the question and the alert

DinaLabel* DialogConfirmControl::TitleLabel() {
    // Finds the live label on the title's object, or adds one and points it at the title. Null
    // when the dialog has no title, and the setters then do nothing.
    engine::UILabel* label = title.get();
    if (!label) return nullptr;
    DinaLabel* live = label->gameObject().GetComponent<DinaLabel>();
    if (!live) {
        live = label->gameObject().AddComponent<DinaLabel>();
        live->label = label;
    }
    return live;
}

void DialogConfirmControl::setText(const std::string& text) {
    DinaLabel* live = TitleLabel();
    if (!live) return;
    // With localized off the label takes `text` as it is. Clearing the masks drops substitutions
    // left from an earlier use, so braces in the text stay as written.
    live->localized = false;
    live->text = text;
    live->masks.clear();
    live->fixedValues = false;
    live->UpdateLabel();
}

void DialogConfirmControl::setTextKey(const std::string& key) {
    DinaLabel* live = TitleLabel();
    if (!live) return;
    live->localized = true;
    live->key = key;
    live->masks.clear();
    live->fixedValues = false;
    live->UpdateLabel();
}

// --- the purchase

void DialogBuy::setText(const std::string& nameItem, const std::string& priceItem) {
    // The price has its own label and is written even when the title is missing.
    if (engine::UILabel* p = price.get()) p->text = priceItem;
    engine::UILabel* label = title.get();
    if (!label) return;
    DinaLabel* live = label->gameObject().GetComponent<DinaLabel>();
    if (!live) {
        live = label->gameObject().AddComponent<DinaLabel>();
        live->label = label;
    }
    live->localized = true;
    live->key = kPatternKey;
    // The coin count is read once, here; it does not follow later changes while the dialog is
    // open.
    live->masks = {
        {"0", nameItem}, {"1", priceItem}, {"2", std::to_string(ItemCounter::Count("seed"))}};
    // Marks the mask values as finished text. Otherwise a refresh would look up a price such as
    // "50" as a word name, find none and leave the title unwritten.
    live->fixedValues = true;
    live->UpdateLabel2();
}

// --- the factory

engine::GameObject* DialogConfirm::Create(const std::string& resource) {
    if (!engine::Runtime::HasCurrent()) return nullptr;
    engine::Runtime& runtime = engine::Runtime::Current();
    // The interface's own object is preferred; the search by name serves scenes where
    // UIAssistant::main is not set.
    engine::GameObject* ui = UIAssistant::main ? &UIAssistant::main->gameObject() : nullptr;
    if (!ui) ui = runtime.Find("UI");
    if (!ui) {
        engine::Log::Warning("UI", "DialogConfirm", "no \"UI\" object for the dialog " + resource);
        return nullptr;
    }
    engine::GameObject* dialog = runtime.LoadResource(resource, ui);
    if (!dialog) engine::Log::Warning("UI", "DialogConfirm", "no resource named " + resource);
    return dialog;
}

namespace {

DialogConfirmControl* Question(const std::string& resource) {
    engine::GameObject* o = DialogConfirm::Create(resource);
    DialogConfirmControl* control = o ? o->GetComponent<DialogConfirmControl>() : nullptr;
    // An object without the control could not be given a text or an action, so it is removed
    // rather than left on the screen.
    if (o && !control) o->Destroy();
    return control;
}

DialogConfirmControl* WithText(const std::string& resource, const std::string& text,
                               DialogConfirm::Action yes, DialogConfirm::Action no) {
    DialogConfirmControl* control = Question(resource);
    if (!control) return nullptr;
    control->setText(text);
    control->setAction(std::move(yes), std::move(no));
    return control;
}

DialogConfirmControl* WithKey(const std::string& resource, const std::string& key,
                              DialogConfirm::Action yes, DialogConfirm::Action no) {
    DialogConfirmControl* control = Question(resource);
    if (!control) return nullptr;
    control->setTextKey(key);
    control->setAction(std::move(yes), std::move(no));
    return control;
}

}  // namespace

DialogConfirmControl* DialogConfirm::show(const std::string& text, Action yes, Action no) {
    return WithText("Confirm", text, std::move(yes), std::move(no));
}

// Unlike the overload with two actions, this one takes a phrase key, not the text itself. Both
// actions stay null, so the answer reaches the listener alone.
DialogConfirmControl* DialogConfirm::show(const std::string& key, DialogConfirmListener* listener) {
    DialogConfirmControl* control = WithKey("Confirm", key, nullptr, nullptr);
    if (control) control->setListener(listener);
    return control;
}

DialogConfirmControl* DialogConfirm::showBig(const std::string& text, Action yes, Action no) {
    return WithText("ConfirmBig", text, std::move(yes), std::move(no));
}

DialogConfirmControl* DialogConfirm::showKey(const std::string& key, Action yes, Action no) {
    return WithKey("Confirm", key, std::move(yes), std::move(no));
}

DialogConfirmControl* DialogConfirm::showBigKey(const std::string& key, Action yes, Action no) {
    return WithKey("ConfirmBig", key, std::move(yes), std::move(no));
}

DialogConfirmControl* DialogConfirm::showAlert(const std::string& key, Action yes) {
    return WithKey("Alert", key, std::move(yes), nullptr);
}

DialogBuy* DialogConfirm::showDialogBuy(const std::string& nameItem, const std::string& priceItem,
                                        Action yes) {
    engine::GameObject* o = Create("DialogBuy");
    DialogBuy* buy = o ? o->GetComponent<DialogBuy>() : nullptr;
    if (!buy) {
        if (o) o->Destroy();
        return nullptr;
    }
    buy->setText(nameItem, priceItem);
    buy->setAction(std::move(yes), nullptr);
    return buy;
}

engine::GameObject* DialogConfirm::showDialogBonus(const Bonus& bonus, Action yes) {
    // Asking for the template first keeps Create() from logging a warning in a game that has no
    // gift dialog.
    engine::GameObject* o = engine::Templates::Has("DialogBonus") ? Create("DialogBonus") : nullptr;
    IDialogBonus* dialog = nullptr;
    if (o)
        for (const auto& c : o->components())
            if ((dialog = dynamic_cast<IDialogBonus*>(c.get()))) break;
    if (!dialog) {
        if (o) o->Destroy();
        if (yes) yes();
        return nullptr;
    }
    dialog->setAction(std::move(yes), nullptr);
    dialog->setValue(bonus);
    return o;
}
