#include "engine/AudioClip.h"

#include <cmath>
#include <map>

namespace engine {
namespace {
std::map<std::string, std::shared_ptr<const AudioClip>>& Clips() {
    static std::map<std::string, std::shared_ptr<const AudioClip>> clips;
    return clips;
}
}  // namespace

AudioClip::AudioClip(std::string clipName, std::vector<float> pcm, int channelCount, int rate)
    : name(std::move(clipName)),
      sampleRate(rate),
      channels(channelCount == 2 ? 2 : 1),
      samples(std::move(pcm)) {
    if (samples.size() % channels) samples.pop_back();  // a half frame is not a frame
}

AudioClip AudioClip::FromInt16(std::string clipName, const std::vector<int16_t>& pcm,
                               int channelCount, int rate) {
    std::vector<float> f(pcm.size());
    for (size_t i = 0; i < pcm.size(); ++i) f[i] = static_cast<float>(pcm[i]) / 32768.0f;
    return AudioClip(std::move(clipName), std::move(f), channelCount, rate);
}

float AudioClip::Peak() const {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

std::shared_ptr<const AudioClip> AudioLibrary::Register(AudioClip clip) {
    auto shared = std::make_shared<const AudioClip>(std::move(clip));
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

std::vector<std::string> AudioLibrary::Names() {
    std::vector<std::string> out;
    for (const auto& [n, c] : Clips()) out.push_back(n);
    return out;
}

void AudioLibrary::Clear() {
    Clips().clear();
}

}  // namespace engine
