#pragma once
// The pictures of the special chips, painted by code: every colour keeps its own shape
// (circle, rounded square, triangle, diamond, hexagon, star) so bombs can be told
// apart without telling colours apart; and the component that makes a special chip's
// picture move with its clips.
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"

typedef struct _cairo cairo_t;
class Chip;

namespace content {

// Registers every special sprite (once).
void RegisterSpecialArt();

// The outline of colour `id` (0..5) centred at (cx, cy) with radius r, as a path.
void ColorShapePath(cairo_t* cr, int id, double cx, double cy, double r);

// Sprite names.
std::string SpecialSprite(const std::string& kind, int colorId);  // "Special_SimpleBomb_Red"
inline const char* kArrowSprite = "Special_Arrow";
inline const char* kRingSprite = "Special_Ring";
inline const char* kRaySprite = "Special_Ray";
inline const char* kWaveSprite = "Special_Wave";

// Poses a special chip's picture (the child "Picture", or "LadybirdBody") by the clip
// the chip plays: pops in on "Awake", bounces on "Hit", pulses on "Flashing" and
// "Match", swells and fades on "Destroying" while its arrows shoot off along their
// lines; an area bomb bursts into sparks.
class SpecialChipView : public engine::Component {
  public:
    std::string picture = "Picture";
    bool burst = false;  // sparks when it goes off
    float idlePhase = 0;

  protected:
    void Start() override;
    void LateUpdate() override;
    bool IsIdle() const override;

  private:
    engine::Handle<Chip> chip_;
    std::string lastClip_;
    float time_ = 0;
};

}  // namespace content
