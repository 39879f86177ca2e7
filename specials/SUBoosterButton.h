#pragma once
// The start-up boosters: buttons on a level's start card equip them (buying one first
// when the player has none), and when the board is built each equipped booster
// becomes a small object on it that spends one item and releases special chips in
// steps while the level's moves or time run down.
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PerGame.h"
#include "engine/Routine.h"

namespace engine {
class GameObject;
class UIButton;
class UIImage;
}  // namespace engine

// What a start-up booster button asks of the coin store, which lives in a room above:
// the purchase dialog (its yes runs `onYes`) and the purchase itself.
struct StartBoosterStore {
    static inline engine::PerGame<std::function<void(
        const std::string& name, const std::string& price, std::function<void()> onYes)>>
        showDialogBuy;
    static inline engine::PerGame<
        std::function<bool(int price, const std::string& item, int count)>>
        purchase;
};

class SUBoosterButton : public engine::Component {
  public:
    std::string boosterItemId;    // "bombs", "rainbow" or "ladybird"
    std::string boosterItemName;  // the phrase of the name the buy dialog shows
    int seedsCount = 0;           // the price of one, in coins
    engine::Handle<engine::GameObject> selected;
    engine::Handle<engine::GameObject> unselected;
    engine::Handle<engine::UIButton> button;

    // The item keys of every equipped start-up booster, for the whole run.
    static engine::PerGame<std::vector<std::string>> bag;
    static bool InBag(const std::string& item);

    bool equiped() const { return _equiped; }
    void SetEquiped(bool value);

    void OnClick();
    void onBuy();

    // The board builder's last step: the start-up object of every equipped booster,
    // under `parent` (the board).
    static void Generate(engine::GameObject* parent);

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    bool _equiped = true;
};

// Keeps a start-up booster button locked below a level: a padlock instead of its
// picture, not pressable, and unequipped.
class SUBoosterLocker : public engine::Component {
  public:
    int unlockFrom = 5;      // the first level that may use it
    std::string lockedIcon;  // sprite shown while locked
    // Found when it starts.
    engine::Handle<engine::UIImage> icon;  // the picture of the child "Icon"
    std::string unlockedIcon;              // its sprite at start
    engine::Handle<engine::UIButton> button;
    engine::Handle<SUBoosterButton> sub;
    engine::Handle<engine::GameObject> selected;
    engine::Handle<engine::GameObject> unselected;

  protected:
    void Start() override;
    void OnEnable() override;

  private:
    void Refresh();
};

// What the three start-up objects share: one item spent when it starts, and steps of
// release paced by the share of the level's limit left.
class SUBooster : public engine::Component {
  public:
    // Seconds the board must have been calm before a release.
    static constexpr float kCalmSeconds = 0.3f;

    virtual const char* Item() const = 0;
    virtual int Steps() const = 0;

  protected:
    virtual engine::Routine Release() = 0;
    void Start() override;

  private:
    engine::Routine Pacing();
};

class SUBoosterBombs : public SUBooster {
  public:
    const char* Item() const override { return "bombs"; }
    int Steps() const override { return 4; }

  protected:
    engine::Routine Release() override;
};

class SUBoosterRainbow : public SUBooster {
  public:
    const char* Item() const override { return "rainbow"; }
    int Steps() const override { return 4; }

  protected:
    engine::Routine Release() override;
};

class SUBoosterLadybird : public SUBooster {
  public:
    const char* Item() const override { return "ladybird"; }
    int Steps() const override { return 10; }

  protected:
    engine::Routine Release() override;
};

// Named by the content, with nothing to do.
class SUBoosterUltraColorBomb : public engine::Component {};
