#pragma once
// Where sound goes: the platform's mixer (engine/platform/SdlAudio) or the null
// device, which plays nothing but remembers what it was asked to play (tests, the
// simulator, a machine without sound). AudioSource components talk to the device
// installed with Audio::SetDevice.
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioClip.h"

namespace engine {

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // False when sound is off (no device could be opened): every call still works.
    virtual bool available() const = 0;
    // True while a device just opened is still being heard out (whether it plays at a
    // real pace or swallows sound unheard); what it plays is best made once it has told.
    virtual bool settling() const { return false; }
    // Starts a voice; returns its id, or 0 when it could not start.
    virtual int Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) = 0;
    virtual void SetVolume(int voice, float volume) = 0;  // 0..1
    virtual void Stop(int voice) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    virtual void StopAll() = 0;
    // Once a frame from the program's loop: a device may rest while nothing plays.
    virtual void Upkeep() {}
};

// Plays nothing, keeps a record. A voice "plays" for its clip's length of real time
// (the runtime's unscaled clock), or until stopped when it loops.
class NullAudioDevice : public AudioDevice {
  public:
    struct Played {
        std::string clip;
        float volume = 0;  // as started
        bool loop = false;
        double time = 0;  // unscaled time when it started
        int voice = 0;
    };

    bool available() const override { return false; }
    int Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
    void SetVolume(int voice, float volume) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void StopAll() override;

    // What was started, oldest first; a long run keeps the newest kPlayedKept or more.
    static constexpr size_t kPlayedKept = 1024;
    const std::vector<Played>& played() const { return played_; }
    void ClearRecord() { played_.clear(); }
    // The present volume of a voice (-1 when unknown).
    float VolumeOf(int voice) const;
    // Voices playing now, by clip name.
    std::vector<std::string> Playing() const;

  private:
    struct Voice {
        int id = 0;
        std::shared_ptr<const AudioClip> clip;
        float volume = 0;
        bool loop = false;
        double start = 0;
        bool stopped = false;
    };
    const Voice* Find(int voice) const;
    double Now() const;

    std::vector<Played> played_;
    std::vector<Voice> voices_;
    int next_ = 1;
};

struct Audio {
    // The device in use (a null device until the app installs one).
    static AudioDevice& device();
    static void SetDevice(std::unique_ptr<AudioDevice> device);
    // Installs a fresh null device and returns it (tests).
    static NullAudioDevice& UseNullDevice();
};

}  // namespace engine
