#pragma once
// The play button of a level's start popup: a moment after the press the chosen level
// (LevelProfile::main) starts. Further presses meanwhile are ignored.
#include "engine/Component.h"
#include "engine/Routine.h"

class StarLevelButton : public engine::Component {
  public:
    static constexpr float kDelaySeconds = 1;

    void OnClick();
    // A press is waiting for its level to start.
    bool starting() const { return starting_; }

  protected:
    void OnEnable() override { starting_ = false; }

  private:
    engine::Routine PlayRoutine();
    bool starting_ = false;
};
