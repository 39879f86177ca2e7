#pragma once
// A null device that says it plays sound, as a real one does: what the game makes only
// for a device that is heard (its music) gets made, and the record shows what played.
// While `settles`, it is a device just opened and still being heard out.
#include <memory>
#include <utility>

#include "engine/AudioDevice.h"

namespace game_test {

class AudibleDevice : public engine::NullAudioDevice {
  public:
    bool available() const override { return true; }
    bool settling() const override { return settles; }

    // Installs a fresh one as the game's device and returns it.
    static AudibleDevice& Install() {
        auto device = std::make_unique<AudibleDevice>();
        AudibleDevice& installed = *device;
        engine::Audio::SetDevice(std::move(device));
        return installed;
    }

    bool settles = false;
};

}  // namespace game_test
