#pragma once
// A sound player on an object: one clip of its own (the music of a page, a looping
// hum) that it plays, loops and stops, plus any number of one-shots played over it
// (effects). Volume and mute apply to everything it plays, at once.
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/Component.h"

namespace engine {

class AudioSource : public Component {
  public:
    ~AudioSource() override;

    std::shared_ptr<const AudioClip> clip;
    bool loop = false;         // read when Play starts the clip
    bool playOnAwake = false;  // plays `clip` whenever it becomes active

    // Takes the library clip `name` (none when unknown: returns false).
    bool SetClip(const std::string& name);

    float volume() const { return volume_; }
    void SetVolume(float v);  // clamped to 0..1
    bool mute() const { return mute_; }
    void SetMute(bool m);

    // Starts `clip` from the beginning (restarting it when it plays).
    void Play();
    // Stops `clip` and every one-shot.
    void Stop();
    bool isPlaying() const;  // whether `clip` plays
    // Plays `c` once at volume() x volumeScale, over whatever plays.
    void PlayOneShot(const std::shared_ptr<const AudioClip>& c, float volumeScale = 1);
    void PlayOneShot(const std::string& clipName, float volumeScale = 1);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    float Effective(float scale) const { return mute_ ? 0 : volume_ * scale; }
    void Apply();

    struct Shot {
        int voice;
        float scale;
    };
    float volume_ = 1;
    bool mute_ = false;
    int voice_ = 0;
    std::vector<Shot> shots_;
};

}  // namespace engine
