/*
 * Converts PCM input into 16-bit clips of whole frames and shares them by name through one map.
 * Registered clips are const, so the library and its callers can hold the same samples without
 * copying them.
 */
#include "engine/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace engine {
namespace {
std::map<std::string, std::shared_ptr<const AudioClip>>& Clips() {
    static std::map<std::string, std::shared_ptr<const AudioClip>> clips;
    return clips;
}
}  // namespace

AudioClip::AudioClip(std::string clipName, const std::vector<float>& pcm, int channelCount,
                     int rate)
    : name(std::move(clipName)), sampleRate(rate), channels(channelCount == 2 ? 2 : 1) {
    // Any channel count other than 2 has become 1 by now, so the modulo never divides by zero.
    // Five stereo samples leave four.
    samples.resize(pcm.size() - pcm.size() % channels);  // a half frame is not a frame
    // Clamping first keeps the product within int16_t: 1 gives 32767, -1 gives -32767, and 2.5
    // also ends at 32767.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(std::lround(std::clamp(pcm[i], -1.0f, 1.0f) * 32767));
}

AudioClip AudioClip::FromInt16(std::string clipName, const std::vector<int16_t>& pcm,
                               int channelCount, int rate) {
    AudioClip clip;
    clip.name = std::move(clipName);
    clip.sampleRate = rate;
    clip.channels = channelCount == 2 ? 2 : 1;
    clip.samples.assign(pcm.begin(), pcm.end() - static_cast<long>(pcm.size() % clip.channels));
    return clip;
}

float AudioClip::Peak() const {
    int peak = 0;
    // Widened to int, -32768 has a positive counterpart, so the peak can reach exactly 1.
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return static_cast<float>(peak) / 32768.0f;
}

std::shared_ptr<const AudioClip> AudioLibrary::Register(AudioClip clip) {
    auto shared = std::make_shared<const AudioClip>(std::move(clip));
    // The key comes from the shared clip because the parameter has been moved from.
    Clips()[shared->name] = shared;
    return shared;
}

std::shared_ptr<const AudioClip> AudioLibrary::Find(const std::string& name) {
    const auto it = Clips().find(name);
    return it == Clips().end() ? nullptr : it->second;
}

bool AudioLibrary::Has(const std::string& name) {
    return Clips().count(name) > 0;
}

// Names come in the map's sorted order, not in order of registration.
std::vector<std::string> AudioLibrary::Names() {
    std::vector<std::string> out;
    for (const auto& [n, c] : Clips()) out.push_back(n);
    return out;
}

void AudioLibrary::Clear() {
    Clips().clear();
}

}  // namespace engine
