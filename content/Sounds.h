#pragma once
// The game's sounds and music, synthesised by code: every effect name the game plays
// (at start-up) and the music tracks the pages name ("Menu", "Field"; each the first
// time it plays).
#include <string>
#include <vector>

#include "services/AudioAssistant.h"

namespace engine {
class GameObject;
}

namespace content {

// Makes every clip, effects and tracks, into the AudioLibrary; later calls do nothing
// (the library is shared by every runtime of the process).
void RegisterSounds();

// The names of every effect and every track made by RegisterSounds.
const std::vector<std::string>& SoundNames();
const std::vector<std::string>& TrackNames();

// The audio service object of the game scene: an AudioAssistant with its music and
// effects sources and the sound and track lists filled (effects made if needed, each
// track when it first plays).
engine::GameObject* CreateAudioAssistant(engine::GameObject* parent = nullptr);

}  // namespace content
