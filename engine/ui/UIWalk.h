#pragma once
// Internal to the engine: one walk over a canvas's tree in drawing order, shared by
// drawing and pointer routing so both see the same places, alphas and clips.
#include <functional>

#include "engine/Affine2.h"
#include "engine/Math.h"

namespace engine {

class Canvas;
class GameObject;

struct UIVisit {
    GameObject* object = nullptr;
    Affine2 toScreen;  // own space (pivot at the origin) -> screen
    Rect rect;         // own rectangle in own space
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;
    float canvasScale = 1;
    bool ambient = false;  // GameObject::ambientMotion here or above
};

// Visits every active object under the canvas, parents before children, in tree order.
void WalkCanvas(const Canvas& canvas, Vec2 screen,
                const std::function<void(const UIVisit&)>& visit);

// Screen bounds of a rectangle of own space.
Rect ScreenBounds(const Affine2& toScreen, Rect local);
Rect Intersect(Rect a, Rect b);

}  // namespace engine
