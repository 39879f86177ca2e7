#pragma once
// The in-game booster shelf: one button per booster under the level's bar. A press on a
// calm board starts its booster (the page "Booster" comes up with its cancel button),
// or, for the shaker, calls the booster on the button itself; with none of the item it
// opens the store. The shelf offers only the buttons meant for the level's limit.
#include <string>
#include <utility>
#include <vector>

#include "board/LevelProfile.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PerGame.h"

namespace engine {
class UIButton;
}

class BoosterButton : public engine::Component {
  public:
    enum class BoosterButtonType { Page = 0, Message = 1 };

    std::string logic_content;  // template of the booster logic (Page)
    std::string boosterItemId;
    BoosterButtonType type = BoosterButtonType::Page;
    std::string value;  // the entry point called on this object (Message)
    std::vector<Limitation> limitationMask;
    engine::Handle<engine::UIButton> button;

    // The item key of the booster the player reached for last.
    static engine::PerGame<std::string> boosterSelectedId;

    // Whether a press would start a booster now: the board is calm and takes the
    // player's moves.
    static bool BoardTakesBooster();
    void OnClick();

  protected:
    void Awake() override;
};

class BoosterList : public engine::Component {
  public:
    std::vector<std::pair<Limitation, engine::Handle<engine::GameObject>>> limitationPairs;

  protected:
    void Awake() override;
    void OnEnable() override;
};
