/*
 * Turns one component's play, volume and mute calls into voices on the current audio device. The
 * source remembers its own clip's voice, where 0 means none, and a list of one-shot voices with
 * their scales. Volume and mute changes are pushed to both, while disabling or destroying the
 * source stops them all.
 */
#include "engine/AudioSource.h"

#include <algorithm>

#include "engine/AudioDevice.h"

namespace engine {

AudioSource::~AudioSource() {
    // The device may outlive this source's object: leave nothing of it playing.
    Stop();
}

bool AudioSource::SetClip(const std::string& name) {
    // An unknown name leaves `clip` null. A voice already playing goes on until Play or Stop.
    clip = AudioLibrary::Find(name);
    return clip != nullptr;
}

void AudioSource::SetVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    Apply();
}

void AudioSource::SetMute(bool m) {
    mute_ = m;
    Apply();
}

void AudioSource::Apply() {
    AudioDevice& d = Audio::device();
    if (voice_) d.SetVolume(voice_, Effective(1));
    std::erase_if(shots_, [&d](const Shot& s) { return !d.IsPlaying(s.voice); });
    for (const Shot& s : shots_) d.SetVolume(s.voice, Effective(s.scale));
}

void AudioSource::Play() {
    AudioDevice& d = Audio::device();
    // The old voice stops even when the checks below then refuse to start a new one.
    if (voice_) d.Stop(voice_);
    voice_ = 0;
    if (!clip || !isActiveAndEnabled()) return;
    voice_ = d.Play(clip, Effective(1), loop);
}

void AudioSource::Stop() {
    AudioDevice& d = Audio::device();
    if (voice_) d.Stop(voice_);
    voice_ = 0;
    for (const Shot& s : shots_) d.Stop(s.voice);
    shots_.clear();
}

bool AudioSource::isPlaying() const {
    return voice_ && Audio::device().IsPlaying(voice_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& c, float volumeScale) {
    if (!c || !isActiveAndEnabled()) return;
    AudioDevice& d = Audio::device();
    std::erase_if(shots_, [&d](const Shot& s) { return !d.IsPlaying(s.voice); });
    // Only negatives are cut: scale 2 at volume 0.5 asks the device for 1.
    const float scale = std::max(0.0f, volumeScale);
    if (const int v = d.Play(c, Effective(scale), false)) shots_.push_back({v, scale});
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
    PlayOneShot(AudioLibrary::Find(clipName), volumeScale);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace engine
