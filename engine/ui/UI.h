#pragma once
// The UI as a whole: pointer routing and queries. Include this to get every base
// element (Canvas, RectTransform, UIElement, UIImage, UILabel, UIButton).
//
// Routing runs each frame right after the input is polled (FrameOrder.h), once a
// Canvas exists. The pointer is the mouse (the window backend mirrors the first
// touch to it). The topmost raycast target under the pointer (last drawn: later
// canvas, later in tree order) is the hit; events go to the nearest element at or
// above the hit that handles them:
//   press    OnPointerDown to the pointer handler; its OnPointerUp on release, and
//            OnPointerClick when the release is over it and no drag was taken;
//   drag     after the pointer moves dragThreshold pixels, the nearest drag handler
//            above the hit gets OnBeginDrag / OnDrag / OnEndDrag; a press handler
//            that is not it loses its click (a scroll list wins over its buttons);
//   hover    OnPointerEnter / OnPointerExit on the pointer handler under the pointer;
//   wheel    OnScroll to the nearest scroll handler.
//
//   if (UI::IsPointerOverUI()) return;   // the board ignores presses on the UI
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILabel.h"

namespace engine {

class Runtime;

class UI {
  public:
    static float dragThreshold;  // pixels

    // Whether a raycast target of an enabled canvas lies under the pointer (this
    // frame's mouse position) or under `screen`.
    static bool IsPointerOverUI();
    static bool IsPointerOverUI(Vec2 screen);
    // The topmost raycast target under a screen point, nullptr when none; all of
    // them, topmost first.
    static UIElement* RaycastTop(Vec2 screen);
    static std::vector<UIElement*> RaycastAll(Vec2 screen);

    // The element holding the current press, and the one under the hovering pointer.
    static UIElement* pressed();
    static UIElement* hovered();

    // One routing step from the runtime's input (installed by the first Canvas).
    static void ProcessPointer(Runtime& runtime);
    static void Install(Runtime& runtime);
};

}  // namespace engine
