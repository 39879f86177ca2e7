#pragma once
// The board's input: a press on a cell followed by a drag towards one of its four
// straight neighbours asks for a swap with that neighbour. Touches on phones, the
// mouse elsewhere (the window mirrors the first touch to the mouse).
#include <functional>

#include "board/Int2.h"
#include "board/Side.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/PerGame.h"

namespace engine {
class Camera;
}  // namespace engine

class Chip;
class Slot;

class ControlAssistant : public engine::Component {
  public:
    static engine::PerGamePtr<engine::Handle<ControlAssistant>> main;
    // Called to request a swap of a chip towards a side. Starts empty; the swap of a
    // chip with its neighbour is added when the component wakes.
    static engine::PerGame<engine::Event<Chip*, Side>> swap;
    // A drag longer than this share of the screen height asks for a swap.
    static constexpr float kDragShare = 0.05f;

    // The camera through which screen points become board positions (when empty: the
    // board's camera, else the main camera).
    engine::Handle<engine::Camera> controlCamera;
    engine::Handle<Slot> hit;  // the cell the last pointer test met
    engine::Handle<Slot> pressedSlot;
    engine::Vec2 pressPoint;
    bool isMobilePlatform = false;

    // The slot under the pointer now, or nullptr (on phones, nullptr without a touch).
    Slot* GetSlotFromTouch();

    // Asks the session to swap `chip` with the chip of its slot's neighbour on `side`.
    static void SwapChip(Chip* chip, Side side);
    // When set, SwapChip hands it the two cells instead of asking the session: a
    // recording asks for the swap between frames, where the simulator asks for its own.
    static engine::PerGame<std::function<void(int2 from, int2 to)>> holdSwap;
    // Makes SwapChip the one answer to a drag again, after a booster took the drags
    // for itself.
    static void RestoreSwap();

  protected:
    void Awake() override;
    void Update() override;
    bool IsIdle() const override { return true; }  // a press or a held pointer wakes it
    void OnDestroy() override;

  private:
    engine::Camera* ControlCamera() const;
    Slot* SlotAt(engine::Vec2 screen);
    int subscription_ = 0;
};
