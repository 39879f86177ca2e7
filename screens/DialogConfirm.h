#pragma once
// Modal dialogs, made on demand as children of the scene object "UI" from the named
// resources "Confirm", "ConfirmBig", "Alert" and "DialogBuy": a question with yes and
// no, an alert with one answer, and the confirmation of a purchase. Each animates in
// ("ShowPopup"), answers once, animates out ("HidePopup") and removes itself. Dialogs
// may stack; while any is open Common::isShowingDialogConfirm holds the back keys.
//
//   DialogConfirm::showKey("DoYouWantUnlockChallage", [] { Unlock(); }, nullptr);
//   DialogConfirm::showAlert("NotEnoughStarUnlock", nullptr);
//   DialogConfirm::showDialogBuy("\"Hammer\"", "50", [] { Buy(); });
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "services/LocalizationAssistant.h"

namespace engine {
class Animation;
class GameObject;
class UILabel;
}  // namespace engine

class DinaLabel;
struct Bonus;

// Implemented by callers that want both answers of a dialog.
class DialogConfirmListener {
  public:
    virtual ~DialogConfirmListener() = default;
    virtual void onOk() = 0;
    virtual void OnNo() = 0;
};

// A listener held weakly: it is told only while the component it is still exists.
class DialogListenerRef {
  public:
    DialogListenerRef() = default;
    // A listener that is not a component is refused (logged): nothing could tell
    // the dialog that it has gone.
    explicit DialogListenerRef(DialogConfirmListener* listener);
    DialogConfirmListener* get() const { return life_ && life_->alive ? listener_ : nullptr; }

  private:
    DialogConfirmListener* listener_ = nullptr;
    std::shared_ptr<engine::LifeToken> life_;
};

// What every dialog does with its answers: the yes and no actions and the listener,
// the open flag, and the way out once answered.
class DialogAnswers : public engine::Component {
  public:
    using Action = std::function<void()>;
    // Seconds from an answer to the dialog's removal (its hide clip plays meanwhile).
    static constexpr float kCloseSeconds = 0.5f;

    Action callbackYes;
    Action callbackNo;
    DialogListenerRef readyListener;
    engine::Handle<engine::Animation> anim;  // found on the same object when it wakes

    void setAction(Action yes, Action no);
    void setListener(DialogConfirmListener* listener);
    // The dialog's buttons. A dialog answers once: a second press while it closes is
    // ignored, so a purchase cannot be paid twice.
    void onConfirmPostYes();
    void onConfirmPostNo();
    bool answered() const { return answered_; }

    // Whether a dialog other than `except` is open in the running scene.
    static bool AnyOpen(const DialogAnswers* except = nullptr);

  protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Answer(bool yes);
    engine::Routine CloseLater();
    bool answered_ = false;
};

// A yes/no question or an alert ("Confirm", "ConfirmBig", "Alert").
class DialogConfirmControl : public DialogAnswers {
  public:
    engine::Handle<engine::UILabel> title;  // carries a live label

    // The text itself, or the phrase of `key` in the language in use.
    void setText(const std::string& text);
    void setTextKey(const std::string& key);

  private:
    DinaLabel* TitleLabel();
};

// The confirmation of a purchase ("DialogBuy"): the title tells what is bought, for
// how much, and how many coins the player has (the phrase "DialogBuy" with {0}, {1}
// and {2}); `price` shows the price alone.
class DialogBuy : public DialogAnswers, public INeedLocalization {
  public:
    static constexpr const char* kPatternKey = "DialogBuy";
    std::vector<std::string> RequriedLocalizationKeys() const override { return {kPatternKey}; }

    engine::Handle<engine::UILabel> title;  // carries a live label
    engine::Handle<engine::UILabel> price;

    void setText(const std::string& nameItem, const std::string& priceItem);
};

// The gift dialog of a won level, as the factory hands it its gift. The dialog itself
// belongs to the level gifts.
class IDialogBonus {
  public:
    virtual ~IDialogBonus() = default;
    virtual void setValue(const Bonus& bonus) = 0;
    virtual void setAction(std::function<void()> yes, std::function<void()> no) = 0;
};

// The factory. Each function returns the new dialog, or nullptr when there is no "UI"
// object or no such resource (nothing is shown then, and no answer comes).
struct DialogConfirm {
    using Action = DialogAnswers::Action;

    static DialogConfirmControl* show(const std::string& text, Action yes, Action no);
    static DialogConfirmControl* show(const std::string& key, DialogConfirmListener* listener);
    static DialogConfirmControl* showBig(const std::string& text, Action yes, Action no);
    static DialogConfirmControl* showKey(const std::string& key, Action yes, Action no);
    static DialogConfirmControl* showBigKey(const std::string& key, Action yes, Action no);
    static DialogConfirmControl* showAlert(const std::string& key, Action yes);
    static DialogBuy* showDialogBuy(const std::string& nameItem, const std::string& priceItem,
                                    Action yes);
    // Without a gift dialog in the game the gift is accepted at once (`yes` runs now), so
    // a win never waits for a dialog that cannot come.
    static engine::GameObject* showDialogBonus(const Bonus& bonus, Action yes);

    // The named resource, made under "UI"; nullptr when either is missing.
    static engine::GameObject* Create(const std::string& resource);
};
