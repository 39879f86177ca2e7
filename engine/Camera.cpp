/*
 * Keeps a per-game list of enabled cameras and converts between screen pixels and world units.
 * OnEnable and OnDisable maintain the list, which main and allCameras read, skipping cameras about
 * to be destroyed. The conversions work from the camera object's position, its orthographic size
 * and a screen size, taken from the backend unless the caller gives one.
 */
#include "engine/Camera.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/PerGame.h"

namespace engine {
namespace {

PerGame<std::vector<Camera*>> gEnabled;

std::vector<Camera*>& Enabled() {
    return *gEnabled;
}

}  // namespace

Camera::~Camera() {
    // Without this the list would keep a dangling pointer if the camera died while still listed.
    std::erase(Enabled(), this);
}

void Camera::OnEnable() {
    // The list follows the order of enabling, so a camera switched off and on again moves to the
    // end.
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end())
        Enabled().push_back(this);
}

void Camera::OnDisable() {
    std::erase(Enabled(), this);
}

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : Enabled()) {
        if (c->IsDestroying() || c->gameObject().IsDestroying()) continue;
        if (c->gameObject().tag == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Enabled())
        if (!c->IsDestroying() && !c->gameObject().IsDestroying()) out.push_back(c);
    // The sort is stable, so cameras of equal depth keep their order in the list.
    std::stable_sort(out.begin(), out.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

Vec2 Camera::pixelSize() const {
    return runtime().backend().ScreenSize();
}

float Camera::aspect() const {
    const Vec2 s = pixelSize();
    return s.y > 0 ? s.x / s.y : 1;
}

float Camera::pixelsPerUnit() const {
    const Vec2 s = pixelSize();
    // Size 5 on a 960 pixel high screen gives 960 / 10 = 96 pixels per unit.
    return orthographicSize > 0 ? s.y / (2 * orthographicSize) : 1;
}

Rect Camera::worldRect() const {
    const Vec3 p = gameObject().position();
    const float h = orthographicSize * 2, w = h * aspect();
    return {p.x - w / 2, p.y - h / 2, w, h};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen, Vec2 size) const {
    // A size or height of zero falls back to one pixel per unit, which avoids dividing by zero.
    const float ppu = orthographicSize > 0 && size.y > 0 ? size.y / (2 * orthographicSize) : 1;
    const Vec3 p = gameObject().position();
    return {p.x + (screen.x - size.x / 2) / ppu, p.y + (screen.y - size.y / 2) / ppu, screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, Vec2 size) const {
    const float ppu = orthographicSize > 0 && size.y > 0 ? size.y / (2 * orthographicSize) : 1;
    const Vec3 p = gameObject().position();
    return {(world.x - p.x) * ppu + size.x / 2, (world.y - p.y) * ppu + size.y / 2, world.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ScreenToWorldPoint(screen, pixelSize());
}
Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return WorldToScreenPoint(world, pixelSize());
}

}  // namespace engine
