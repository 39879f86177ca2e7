#pragma once
// Light 2D hit tests: which collider lies under a point, which ones a ray meets.
// Colliders follow their object's world transform (position, rotation, scale) and
// count only while active and enabled. There is no simulation: no bodies, no forces.
//
//   auto* box = chip->AddComponent<BoxCollider2D>();
//   box->size = {1, 1};
//   if (Collider2D* hit = Physics2D::OverlapPoint(worldPoint)) ...
//   RaycastHit2D r = Physics2D::Raycast(origin, {0, -1}, 10);
//   if (r) r.collider->gameObject() ...
//
// `layerMask` selects objects by GameObject::layer (bit n = layer n). Among several
// colliders under a point, OverlapPoint returns the one created last (usually the
// one drawn on top); OverlapPointAll lists them newest first.
#include <limits>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Collider2D : public Component {
  public:
    Vec2 offset;  // local units, from the object's position
    bool isTrigger = false;

    Collider2D();
    ~Collider2D() override;

    // Whether the world point lies inside (edges included).
    virtual bool OverlapPoint(Vec2 world) const = 0;
    // Distance along the unit direction `dir` from `origin` to the first point of
    // the shape, 0 when the origin is inside; negative when missed. Fills the normal.
    virtual float IntersectRay(Vec2 origin, Vec2 dir, Vec2& normal) const = 0;
    // World-space bounds.
    virtual Rect bounds() const = 0;
    bool isActive() const;  // active in the scene, enabled, not being removed

    // Every collider alive, in creation order.
    static const std::vector<Collider2D*>& All();
};

class BoxCollider2D : public Collider2D {
  public:
    Vec2 size{1, 1};  // local units
    bool OverlapPoint(Vec2 world) const override;
    float IntersectRay(Vec2 origin, Vec2 dir, Vec2& normal) const override;
    Rect bounds() const override;
};

class CircleCollider2D : public Collider2D {
  public:
    float radius = 0.5f;  // local units, scaled by the larger of the object's x and y scale
    bool OverlapPoint(Vec2 world) const override;
    float IntersectRay(Vec2 origin, Vec2 dir, Vec2& normal) const override;
    Rect bounds() const override;
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
};

struct Physics2D {
    static Collider2D* OverlapPoint(Vec2 point, int layerMask = ~0);
    static std::vector<Collider2D*> OverlapPointAll(Vec2 point, int layerMask = ~0);
    // Every collider whose world bounds meet the area (edges included), oldest first:
    // what a moving trigger swept over in a frame.
    static std::vector<Collider2D*> OverlapAreaAll(Rect area, int layerMask = ~0);
    // The nearest collider the ray meets within `distance`; a collider containing
    // the origin is met at distance 0.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction,
                                float distance = std::numeric_limits<float>::infinity(),
                                int layerMask = ~0);
    // Every collider the ray meets, nearest first.
    static std::vector<RaycastHit2D> RaycastAll(
        Vec2 origin, Vec2 direction, float distance = std::numeric_limits<float>::infinity(),
        int layerMask = ~0);
};

}  // namespace engine
