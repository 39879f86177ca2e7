#pragma once
// The root of a user interface: laid out on a reference screen of 720 x 1280 units
// and scaled to the window. The default Fit mode scales by whichever of width and
// height keeps the whole reference visible (a portrait layout fits any window); the
// canvas then spans the whole window, so anchored elements reach the real edges.
//
//   GameObject* ui = runtime.CreateObject("UI");
//   auto* canvas = ui->AddComponent<Canvas>();
//   canvas->sortingOrder = 10;          // canvases draw after the world, low first
//   GameObject* title = runtime.CreateObject("Title", ui);
//   auto* rt = title->AddComponent<RectTransform>();   (RectTransform.h)
//
// Put a Canvas on a root object; its children form the UI tree. UI units are canvas
// units; screen points are pixels with the origin at the bottom-left.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Canvas : public Component {
  public:
    enum class ScaleMode { Fit, MatchWidth, MatchHeight, Fill };

    Vec2 referenceResolution{720, 1280};
    ScaleMode scaleMode = ScaleMode::Fit;
    int sortingOrder = 0;

    // Screen pixels per canvas unit on a screen of `screen` pixels.
    float ScaleFor(Vec2 screen) const;
    float scaleFactor() const;               // on the backend's screen
    Vec2 screenSize() const;                 // the backend's screen in pixels
    Vec2 size() const;                       // the whole canvas in canvas units (screen / scale)
    Vec2 ScreenToCanvas(Vec2 screen) const;  // canvas units from the bottom-left
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;

    // Enabled root canvases in drawing order (sorting order, then the order they
    // were enabled in).
    static std::vector<Canvas*> All();

    ~Canvas() override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
