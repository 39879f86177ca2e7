#pragma once
// Sound as the game holds it: a named clip of PCM samples (44.1 kHz, mono or
// interleaved stereo, 16-bit, the form the mixer plays, so a clip is held once), made
// at start-up by the synthesiser and kept in the AudioLibrary under its name.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    static constexpr int kSampleRate = 44100;

    std::string name;
    int sampleRate = kSampleRate;
    int channels = 1;              // 1 or 2
    std::vector<int16_t> samples;  // frames x channels, interleaved

    AudioClip() = default;
    // From floats in [-1, 1] (clamped).
    AudioClip(std::string clipName, const std::vector<float>& pcm, int channelCount = 1,
              int rate = kSampleRate);
    static AudioClip FromInt16(std::string clipName, const std::vector<int16_t>& pcm,
                               int channelCount = 1, int rate = kSampleRate);

    // Sample i as a value in [-1, 1).
    float Sample(size_t i) const { return static_cast<float>(samples[i]) / 32768.0f; }
    int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    float length() const { return sampleRate > 0 ? static_cast<float>(frames()) / sampleRate : 0; }
    // Largest absolute sample value.
    float Peak() const;
};

class AudioLibrary {
  public:
    // Replaces a clip of the same name; players of the old one keep it.
    static std::shared_ptr<const AudioClip> Register(AudioClip clip);
    static std::shared_ptr<const AudioClip> Find(const std::string& name);
    static bool Has(const std::string& name);
    static std::vector<std::string> Names();
    static void Clear();
};

}  // namespace engine
