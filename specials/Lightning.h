#pragma once
// A lightning bolt drawn between two objects: a polyline whose inner points jump to
// new random kinks twenty times a second. It fades out by itself once one of its ends
// is gone, or when its owner removes it.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {
class GameObject;
}  // namespace engine

class Lightning : public engine::Component {
  public:
    engine::Handle<engine::GameObject> start;
    engine::Handle<engine::GameObject> end;
    int bend = 2;
    std::vector<engine::Vec3> bendPoint;
    engine::Color color = engine::Color::White();
    std::string sortingLayer = "Effects";
    int sortingOrder = 5;
    std::vector<engine::Vec3> points;  // the polyline drawn, world positions
    float distance = 0;
    double lastTime = -100;
    float frequency = 20;
    bool destroing = false;
    engine::Vec3 a;
    engine::Vec3 b;

    // A new bolt from the content template "Lightning"; nullptr when it is missing.
    static Lightning* CreateLightning(int bend, engine::GameObject* start, engine::GameObject* end,
                                      engine::Color color);
    // Fades the bolt out and removes it.
    void Remove();

  protected:
    void Start() override;
    void Update() override;

  private:
    engine::Routine FadeOut();
};
