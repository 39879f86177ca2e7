#pragma once
// The in-game boosters as content: the booster objects the shelf buttons copy (each
// with its animation piece: the finger, the hammer, the hand), the rocket, the triple
// rocket and the target marker.
#include <string>

namespace content {

// Registers every booster template with the engine (once; later calls do nothing).
void RegisterBoosterTemplates();

// Template names.
inline const char* kBoosterBomb = "BoosterBomb";
inline const char* kBoosterFinger = "BoosterFinger";
inline const char* kBoosterCut = "BoosterCut";
inline const char* kBoosterRocket = "BoosterRocket";
inline const char* kBoosterXRocket = "BoosterXRocket";
inline const char* kBoosterSwitch = "BoosterSwitch";

}  // namespace content
