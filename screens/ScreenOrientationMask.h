#pragma once
// Shows its children only in one shape of window: a page lays out a tall and a wide
// version of a part and each mask keeps the one that fits. A square window counts as
// tall. It follows every resize of the window.
#include "engine/Component.h"
#include "engine/Math.h"

class ScreenOrientationMask : public engine::Component {
  public:
    enum class ScreenOrientation { Portrait = 0, Landscape = 1 };
    ScreenOrientation screenOrientation = ScreenOrientation::Portrait;

    static bool IsPortrait(engine::Vec2 screen) { return screen.y >= screen.x; }
    static bool Shows(ScreenOrientation mask, engine::Vec2 screen) {
        return IsPortrait(screen) == (mask == ScreenOrientation::Portrait);
    }
    void UpdateContent();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    int subscription_ = 0;
};
