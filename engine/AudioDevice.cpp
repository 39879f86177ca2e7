/*
 * Owns the one installed audio device and implements the silent one used by default. The silent
 * device records what was played and works out from the runtime's clock whether a voice still
 * sounds. Stopping only marks a voice; Play is where ended voices are dropped.
 */
#include "engine/AudioDevice.h"

#include <algorithm>

#include "engine/Runtime.h"

namespace engine {
namespace {
std::unique_ptr<AudioDevice>& Installed() {
    static std::unique_ptr<AudioDevice> device = std::make_unique<NullAudioDevice>();
    return device;
}
}  // namespace

AudioDevice& Audio::device() {
    return *Installed();
}

void Audio::SetDevice(std::unique_ptr<AudioDevice> device) {
    // Null installs a silent device, so device() always has something to dereference. The old
    // device is destroyed here, ending references to it.
    Installed() = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

NullAudioDevice& Audio::UseNullDevice() {
    auto device = std::make_unique<NullAudioDevice>();
    // Taken before the move; the object stays put on the heap, so the reference holds until
    // another device is installed.
    NullAudioDevice& ref = *device;
    Installed() = std::move(device);
    return ref;
}

double NullAudioDevice::Now() const {
    // With no runtime the clock stands at 0, so a clip of positive length plays until stopped.
    return Runtime::HasCurrent() ? Runtime::Current().unscaledTime() : 0.0;
}

int NullAudioDevice::Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    if (!clip) return 0;
    // Forget voices that ended long ago, so a long run keeps a short list.
    std::erase_if(voices_, [this](const Voice& v) { return !IsPlaying(v.id); });
    const int id = next_++;
    voices_.push_back({id, clip, volume, loop, Now(), false});
    // A long headless run plays sounds by the million: the record keeps the newest.
    if (played_.size() >= 2 * kPlayedKept)
        played_.erase(played_.begin(), played_.end() - kPlayedKept);
    played_.push_back({clip->name, volume, loop, Now(), id});
    return id;
}

const NullAudioDevice::Voice* NullAudioDevice::Find(int voice) const {
    for (const Voice& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

void NullAudioDevice::SetVolume(int voice, float volume) {
    for (Voice& v : voices_)
        if (v.id == voice) v.volume = volume;
}

void NullAudioDevice::Stop(int voice) {
    for (Voice& v : voices_)
        if (v.id == voice) v.stopped = true;
}

bool NullAudioDevice::IsPlaying(int voice) const {
    const Voice* v = Find(voice);
    if (!v || v->stopped) return false;
    // A 2 second clip started at 10 plays while the clock is below 12; a loop ends only when
    // stopped.
    return v->loop || Now() < v->start + v->clip->length();
}

void NullAudioDevice::StopAll() {
    for (Voice& v : voices_) v.stopped = true;
}

float NullAudioDevice::VolumeOf(int voice) const {
    const Voice* v = Find(voice);
    // An ended voice still reports its volume until the next Play drops it, then gives -1.
    return v ? v->volume : -1.0f;
}

std::vector<std::string> NullAudioDevice::Playing() const {
    std::vector<std::string> out;
    for (const Voice& v : voices_)
        if (IsPlaying(v.id)) out.push_back(v.clip->name);
    return out;
}

}  // namespace engine
