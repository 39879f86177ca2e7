#pragma once
// The pictures of the items and boosters, painted by code: one icon per item key, each
// on a roundel of its own colour with a glyph of its own shape (a hammer, a pointing
// finger, a bomb, a rocket, three rockets, crossing arrows, a shaker, a pair of
// bombs, a rainbow heart, a ladybird, a footprint, a clock, a wheel, a heart, a
// coin), so no two can be mistaken without reading; and the pieces the boosters show
// on the board while they act.
#include <string>

namespace content {

// Registers every item and booster sprite (once).
void RegisterBoosterArt();

// "item/spoon", "item/seed", ...: the icon of an item key.
std::string ItemIcon(const std::string& itemKey);

// The pieces on the board.
inline const char* kHammerSprite = "booster/hammer";
inline const char* kFingerSprite = "booster/finger";
inline const char* kHandSprite = "booster/hand";
inline const char* kRocketSprite = "booster/rocket";
inline const char* kBigRocketSprite = "booster/xrocket";
inline const char* kTargetSprite = "booster/target";
inline const char* kSparkSprite = "booster/spark";
inline const char* kBoosterGlowSprite = "booster/glow";
// A start-up booster button below the level that unlocks it.
inline const char* kLockedSprite = "item/locked";

}  // namespace content
