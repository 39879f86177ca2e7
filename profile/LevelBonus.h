#pragma once
// The gifts of certain levels, handed out once on the first win of each: the table of
// gifts, whether a level still has one, and the hand-out itself.
//
// The whole gift and the mark that it was given are written in one save before the
// dialog shows the items one by one, so a game closed during the dialog loses nothing
// and gives nothing twice.
#include <map>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PerGame.h"
#include "profile/Bonus.h"

class LevelBonus : public engine::Component {
  public:
    static engine::PerGamePtr<engine::Handle<LevelBonus>> instane;

    // Filled with the game's gifts when the component wakes, unless set before.
    std::map<int, Bonus> listBonus;

    // The settings key that holds 1 once the gift of `level` was given.
    static std::string Key(int level) { return "LVB" + std::to_string(level); }
    static std::map<int, Bonus> DefaultGifts();

    // The gift of `level`, or none when it was given, the table is empty or the level
    // has none.
    std::optional<Bonus> getBonus(int level) const;
    // Adds every item of the gift to the record and marks it given, in one save. False
    // (and nothing changes) before the record is loaded or once the gift was given.
    static bool Grant(const Bonus& bonus);

  protected:
    void Awake() override;
    void OnDestroy() override;
};
