#pragma once
// Praise after a long cascade: when one swap sets off three or more matches, a line
// such as "Sweet!" pops up over the board with its sound. The lines are authored in
// ProjectParameters::feedbacks (phrase keys and sound names).
#include <random>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/PerGame.h"
#include "engine/Routine.h"
#include "services/LocalizationAssistant.h"

namespace engine {
class Animation;
class UILabel;
}  // namespace engine

class ComboFeedback : public engine::Component, public INeedLocalization {
  public:
    static engine::PerGamePtr<engine::Handle<ComboFeedback>> main;
    // Praise comes from this combo on: the swap's own match and three more.
    static constexpr int kPraiseFrom = 4;
    // The cascade is over once the board has been calm this long.
    static constexpr float kCalmSeconds = 0.5f;
    // How long a line stays when the object has no clip to play.
    static constexpr float kShowSeconds = 1.2f;

    // A longer cascade reads hotter: the line takes `mildColor` at the first praised
    // combo and turns to `hotColor` by kHottestCombo, the short way round the hues.
    static constexpr int kHottestCombo = 10;
    engine::Color mildColor = engine::Color::White();
    engine::Color hotColor = engine::Color::White();

    int combo = 1;
    engine::Handle<engine::UILabel> text;  // the first text among its children
    engine::Handle<engine::Animation> anim;

    std::vector<std::string> RequriedLocalizationKeys() const override;
    engine::Color ColorFor(int comboLength) const;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    engine::Routine Praise();
    // Its own draws, so the game's random numbers (and so every game) stay the same.
    std::minstd_rand pick_{20240229};
};
