#pragma once
// The rocket: the player taps a cell, a target marker settles on it and a rocket
// flies up that column from below the board, hitting what its trigger touches on the
// way: most chips it destroys (and scores), one in five it misses; blockers and jelly
// under it take a hit seven times in eight.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "specials/IBoosterLogic.h"

namespace engine {
class Collider2D;
class GameObject;
}  // namespace engine

class BoosterRocket : public IBoosterLogic {
  public:
    std::string rocketPrefad;  // template of the rocket
    std::string targetPrefad;  // template of the marker
    std::string nameItem = "rocket";
    float speed = 1.2f;  // seconds of the flight

    // World heights the rocket flies between.
    static constexpr float kStartY = -7;
    static constexpr float kEndY = 8;

    engine::Routine Logic() override;
};

class RocketControl : public engine::Component {
  public:
    // Seconds a rocket lives at most, and after it has left the screen.
    static constexpr float kLifeSeconds = 10;
    static constexpr float kGoneSeconds = 1;

    engine::Handle<engine::GameObject> target;  // the marker

    void setTarget(engine::GameObject* marker) { target = marker; }

    // What a chip the rocket touches gets for a draw n of 0..9: the factor of its score
    // (it is then destroyed), or 0 when the rocket misses it (8 and 9).
    static float ChipHit(int n);
    // Whether a cell's blocker and jelly are hit for a draw n of 0..7 (all but 7).
    static bool SlotHit(int n) { return n <= 6; }

    // The trigger has just touched `other`.
    void OnTriggerEnter2D(engine::Collider2D* other);

  protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    engine::Routine LifeRoutine();
    engine::Routine GoneRoutine();
    bool OnScreen() const;
    std::vector<engine::Handle<engine::Collider2D>> touching_;
    engine::Rect lastBounds_;
    bool hasBounds_ = false;
    bool seen_ = false;
    bool leaving_ = false;
};
