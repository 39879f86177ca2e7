#pragma once
// The camera that shows the board: fits the whole board into the screen rectangle
// the board page reserves (FieldArea), slides in when a level starts and out when it
// ends, and glides to a new fit when the window changes size.
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/PerGame.h"
#include "engine/Routine.h"

// The rectangle of the board page reserved for the board, in layout units.
class FieldArea : public engine::Component {
  public:
    // This area's rectangle: anchored position and size, and the size of its parent.
    engine::Vec2 rectPosition;
    engine::Vec2 rectSize{720, 1280};
    engine::Vec2 parentSize{720, 1280};

    static engine::PerGame<engine::Vec2> position;
    static engine::PerGame<engine::Vec2> size;
    static engine::PerGame<engine::Vec2> screen_size;

    static FieldArea* main();
    static void SetMain(FieldArea* area) { main_ = area; }
    void UpdateParameters();

  protected:
    void OnEnable() override;
    void OnDestroy() override;

  private:
    static engine::PerGamePtr<engine::Handle<FieldArea>> main_;
};

class GameCamera : public engine::Component {
  public:
    static engine::PerGamePtr<engine::Handle<GameCamera>> main;
    // The camera component on the same object (none in plain tests).
    static engine::PerGamePtr<engine::Handle<engine::Camera>> cam;

    bool playing = false;
    // Half the height of the view in world units.
    float orthographicSize = 5;

    void ShowField();
    void HideField();
    engine::Routine HideFieldRoutine();
    void OnScreenResize();
    float GetTargetSize() const;
    engine::Vec3 GetTargetPosition(float size) const;
    // The board is sliding in at a level's start.
    bool sliding() const { return sliding_; }

    static constexpr engine::Vec3 kOffStage{0, 10, -10};

  protected:
    void Awake() override;
    void LateUpdate() override;
    bool IsIdle() const override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::Routine ShowFieldRoutine();
    engine::Routine ResizeRoutine();
    static float Step(float t);
    engine::Vec2 screenSeen_;  // the screen size of the last fit
    // The show routine is sliding in; a resize then only asks it to aim anew.
    bool sliding_ = false;
    bool refit_ = false;
};

// The picture behind the board; the level map sets `background` to its location's.
// A sprite renderer on the same object shows the picture.
class FieldBackground : public engine::Component {
  public:
    static inline engine::PerGame<std::string> background;
    std::string image;  // empty: the renderer's own picture
    // How far the picture reaches past its parent on each side, in layout units.
    engine::Vec2 offsetMin, offsetMax;

    void LoadBackground();

  protected:
    void Awake() override;
    void OnEnable() override { LoadBackground(); }
    void LateUpdate() override;
    bool IsIdle() const override;

  private:
    engine::Vec2 screenSeen_;  // the screen size the picture was fitted to
};
