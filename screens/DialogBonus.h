#pragma once
// The gift dialog of a won level: shows the gift's items one after another, each until
// the player taps, then closes and lets the session go on. The items were given before
// the dialog opens (LevelBonus::Grant); the dialog only shows them.
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "profile/Bonus.h"
#include "screens/DialogConfirm.h"

namespace engine {
class UIButton;
class UIImage;
class UILabel;
}  // namespace engine

class DialogBonus : public DialogAnswers, public IDialogBonus {
  public:
    // Seconds the tap must have been answered before the next item (the player's tap).
    static constexpr float kTapSettle = 0.1f;

    engine::Handle<engine::UILabel> title;  // "x2", with the clips SWButtonShow/Hide
    engine::Handle<engine::UIImage> image;  // the item's picture
    engine::Handle<engine::GameObject> effect;
    engine::Handle<engine::UIButton> take;  // answers only while an item waits for its tap
    // The pictures of the items.
    std::string hammer, finger, xbomb, rocket, xrocket, coin, bonus;
    bool isWaitConfirmPost = true;

    void setValue(const Bonus& gift) override;
    void setAction(std::function<void()> yes, std::function<void()> no) override {
        DialogAnswers::setAction(std::move(yes), std::move(no));
    }
    // The player's tap: the next item.
    void onConfirmPostYes();
    bool CanIWait() const { return !isWaitConfirmPost; }
    // The picture of an item key; `bonus` for keys without one of their own.
    const std::string& PictureOf(const std::string& itemKey) const;
    // The item shown now (from 0), or -1 before the first and after the last.
    int shownItem() const { return shown_; }

  protected:
    void Start() override;

  private:
    engine::Routine ShowRoutine();
    engine::RoutineRef routine_;
    Bonus gift_;
    bool hasGift_ = false;
    int shown_ = -1;
};
