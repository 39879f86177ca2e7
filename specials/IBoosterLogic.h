#pragma once
// The in-game boosters the player applies with a tap (or a drag) once a shelf button
// has made their object: each waits for a calm board, takes its target, shows its
// animation, spends one item and acts. Any page shown meanwhile ends the booster; so
// does the cancel button of the page "Booster", and a cancelled booster costs nothing.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PerGame.h"
#include "engine/Routine.h"

namespace engine {
class Animation;
class GameObject;
}  // namespace engine
class Slot;

class IBoosterLogic : public engine::Component {
  public:
    // Every booster object carries this tag (the cancel button finds them by it).
    static constexpr const char* kTag = "BoostersLogic";

    // Whether the board's own input is off while the booster lives (authored).
    bool turnOffController = true;

    // Switches the board's input on or off, when there is one.
    static void TurnController(bool b);
    // Any page shown: the booster undoes what it changed and removes its object.
    void Disable(const std::string& page);
    // The booster's routine.
    virtual engine::Routine Logic() = 0;

  protected:
    // What the booster undoes when a page change ends it.
    virtual void Disable() {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Waits for a calm board, then for a tap on a cell that `rule` accepts while the
    // cancel button stands and is not pressed; `target` holds the cell.
    engine::Routine TapLoop(std::function<bool(Slot*)> rule, engine::Handle<Slot>& target);
    // Takes one of `item` from the inventory (never below 0), refreshes the counters
    // and saves the record.
    static void Spend(const std::string& item);
    // Ends the booster: once no page transition runs, back from the page "Booster" to
    // "Field", and the booster's object goes.
    engine::Routine Finish();
    // The animation object among the children, hidden; nullptr when none.
    engine::Animation* Piece(engine::Handle<engine::GameObject>& piece);

  private:
    int pageSubscription_ = 0;
    bool subscribed_ = false;
    bool controllerOff_ = false;
};

// The cancel button of the page "Booster".
class BoosterCancel : public engine::Component {
  public:
    // Seconds from the press to the removal of every booster object.
    static constexpr float kRemoveSeconds = 1;

    // The first cancel button that woke.
    static engine::PerGamePtr<engine::Handle<BoosterCancel>> instane;
    bool isCanceled = false;

    // The button: stops taps at once and removes every booster object a second later.
    void onClick();

  protected:
    void Awake() override;
    void OnEnable() override { isCanceled = false; }
    void OnDestroy() override;
};
