#pragma once
// The sound of the windowed game, on SDL2_mixer: one mixer channel per voice.
#include <memory>

#include "engine/AudioDevice.h"

namespace engine::platform {

// Opens the audio device. When no device can be opened (a machine without sound,
// a broken driver), says so once in the log and returns a null device: the game
// runs silent. SDL_AUDIODRIVER=dummy opens a device that discards its output.
// The device is paused while nothing audible plays and resumes with the next sound;
// a device that takes sound much faster than it could play it (a null ALSA sink,
// whose thread would spin) is closed, and the game goes on silent.
std::unique_ptr<AudioDevice> OpenSdlAudio();

}  // namespace engine::platform
