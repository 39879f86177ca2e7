#pragma once
// An orthographic camera: shows `orthographicSize` world units from the centre of
// the screen to its top edge, centred on its object's position; the width follows
// the screen's aspect (Backend::ScreenSize). Screen points are pixels with the
// origin at the bottom-left, as Input gives them.
//
//   auto* cam = runtime.CreateObject("Camera")->AddComponent<Camera>();
//   cam->gameObject().tag = "MainCamera";
//   cam->orthographicSize = 6;
//   Vec3 world = Camera::main()->ScreenToWorldPoint(input.mousePosition);
//
// With several cameras, each draws the world in `depth` order (lowest first); only
// the first clears the screen with its background colour.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Camera : public Component {
  public:
    float orthographicSize = 5;
    Color backgroundColor = Color::Hex(0x1e2a44);
    int depth = 0;
    int cullingMask = ~0;  // bit n set: draws objects of layer n

    // The enabled camera tagged "MainCamera", else the first enabled one; nullptr when none.
    static Camera* main();
    // Enabled cameras in depth order (then creation order).
    static std::vector<Camera*> allCameras();

    Vec2 pixelSize() const;  // the screen, from the backend
    float aspect() const;    // width / height
    float pixelsPerUnit() const;
    Rect worldRect() const;  // what it shows, in world units
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The same for a screen of a given size (layout code and tests).
    Vec3 ScreenToWorldPoint(Vec3 screen, Vec2 screenSize) const;
    Vec3 WorldToScreenPoint(Vec3 world, Vec2 screenSize) const;

    ~Camera() override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
