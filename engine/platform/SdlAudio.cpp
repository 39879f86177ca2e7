#include "engine/platform/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace engine::platform {
namespace {

constexpr int kRate = AudioClip::kSampleRate;
constexpr int kChannels = 32;

// A clip converted once to the mixer's format (16-bit stereo), kept while any voice
// may still read it.
struct Chunk {
    std::shared_ptr<const AudioClip> clip;
    std::vector<int16_t> pcm;
    Mix_Chunk* chunk = nullptr;
};

class SdlAudioDevice : public AudioDevice {
  public:
    ~SdlAudioDevice() override { Close(); }

    bool Open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error_ = SDL_GetError();
            return false;
        }
        if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
            error_ = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_AllocateChannels(kChannels);
        generation_.assign(kChannels, 0);
        volume_.assign(kChannels, 0);
        loops_.assign(kChannels, false);
        // The mixer's device: the one open output (the mixer opened it just now).
        for (SDL_AudioDeviceID id = 1; id < 64 && !device_; ++id)
            if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) device_ = id;
        Mix_SetPostMix(&SdlAudioDevice::CountMixed, this);
        open_ = true;
        paused_ = false;
        heard_ = false;
        pacedSince_ = SDL_GetTicks64();
        mixedAtPace_ = 0;
        lastCheck_ = pacedSince_;
        return true;
    }
    const std::string& error() const { return error_; }

    bool available() const override { return open_; }
    bool settling() const override { return open_ && !heard_; }

    int Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override {
        if (!open_) return Silent(clip, volume, loop);
        if (!clip || clip->frames() == 0) return 0;
        Mix_Chunk* chunk = ChunkOf(clip);
        if (!chunk) return 0;
        const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0 || channel >= kChannels) return 0;  // every channel busy: dropped
        Mix_Volume(channel, ToMixer(volume));
        volume_[channel] = ToMixer(volume);
        loops_[channel] = loop;
        generation_[channel] = (generation_[channel] + 1) & 0x7fffff;
        if (Moving(channel)) Resume();
        return (generation_[channel] << 8) | (channel + 1);
    }

    void SetVolume(int voice, float volume) override {
        if (!open_) return silent_.SetVolume(voice, volume);
        const int ch = ChannelOf(voice);
        if (ch < 0) return;
        Mix_Volume(ch, ToMixer(volume));
        volume_[ch] = ToMixer(volume);
        if (Moving(ch) && Mix_Playing(ch)) Resume();
    }

    void Stop(int voice) override {
        if (!open_) return silent_.Stop(voice);
        const int ch = ChannelOf(voice);
        if (ch >= 0) Mix_HaltChannel(ch);
    }

    bool IsPlaying(int voice) const override {
        if (!open_) return silent_.IsPlaying(voice);
        const int ch = ChannelOf(voice);
        return ch >= 0 && Mix_Playing(ch);
    }

    void StopAll() override {
        if (!open_) return silent_.StopAll();
        Mix_HaltChannel(-1);
    }

    void Upkeep() override;

  private:
    static int ToMixer(float volume) {
        return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    }

    // A voice that must go on playing: one that can be heard, or one that ends (a
    // silent loop may wait, paused, for its volume to come back).
    bool Moving(int ch) const { return volume_[ch] > 0 || !loops_[ch]; }

    // The audio thread's count of frames mixed.
    static void CountMixed(void* self, Uint8*, int bytes) {
        static_cast<SdlAudioDevice*>(self)->mixed_ += static_cast<uint64_t>(bytes) / 4;
    }

    void Resume() {
        if (!paused_ || !device_) return;
        SDL_PauseAudioDevice(device_, 0);
        paused_ = false;
        pacedSince_ = SDL_GetTicks64();
        mixedAtPace_ = mixed_;
    }

    void Close() {
        if (!open_) return;
        open_ = false;
        Mix_HaltChannel(-1);
        Mix_SetPostMix(nullptr, nullptr);
        for (auto& [clip, c] : chunks_) Mix_FreeChunk(c.chunk);
        chunks_.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // With the device given up, voices last their clip's length, as on the null device.
    int Silent(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
        const int voice = silent_.Play(clip, volume, loop);
        silent_.ClearRecord();
        return voice;
    }

    // The channel of a voice that still owns it, else -1.
    int ChannelOf(int voice) const {
        const int ch = (voice & 0xff) - 1;
        if (ch < 0 || ch >= kChannels) return -1;
        return generation_[ch] == (voice >> 8) ? ch : -1;
    }

    Mix_Chunk* ChunkOf(const std::shared_ptr<const AudioClip>& clip) {
        const auto it = chunks_.find(clip.get());
        if (it != chunks_.end()) return it->second.chunk;
        Chunk c;
        c.clip = clip;
        // A stereo clip at the mixer's rate is already what the mixer plays: it plays
        // the clip's own samples.
        if (clip->channels == 2 && clip->sampleRate == kRate) {
            c.chunk = Mix_QuickLoad_RAW(
                reinterpret_cast<Uint8*>(const_cast<int16_t*>(clip->samples.data())),
                static_cast<Uint32>(clip->samples.size() * sizeof(int16_t)));
            if (!c.chunk) return nullptr;
            Mix_Chunk* chunk = c.chunk;
            chunks_.emplace(clip.get(), std::move(c));
            return chunk;
        }
        // Resample to the mixer rate (nearest frame: our clips are made at this rate).
        const int frames = static_cast<int>(static_cast<long long>(clip->frames()) * kRate /
                                            std::max(1, clip->sampleRate));
        c.pcm.resize(static_cast<size_t>(frames) * 2);
        for (int f = 0; f < frames; ++f) {
            const int src = static_cast<int>(static_cast<long long>(f) * clip->sampleRate / kRate);
            const int16_t l = clip->samples[static_cast<size_t>(src) * clip->channels];
            c.pcm[2 * static_cast<size_t>(f)] = l;
            c.pcm[2 * static_cast<size_t>(f) + 1] =
                clip->channels == 2 ? clip->samples[static_cast<size_t>(src) * 2 + 1] : l;
        }
        c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.pcm.data()),
                                    static_cast<Uint32>(c.pcm.size() * sizeof(int16_t)));
        if (!c.chunk) return nullptr;
        Mix_Chunk* chunk = c.chunk;
        chunks_.emplace(clip.get(), std::move(c));
        return chunk;
    }

    std::map<const AudioClip*, Chunk> chunks_;
    std::vector<int> generation_;
    std::vector<int> volume_;  // mixer volume per channel, as last set
    std::vector<bool> loops_;
    std::string error_;
    bool open_ = false;
    SDL_AudioDeviceID device_ = 0;
    bool paused_ = false;
    // Whether the device has been seen to play at a real pace; until then it runs,
    // silent if need be, so that a null sink shows itself before anything is made for it.
    bool heard_ = false;
    std::atomic<uint64_t> mixed_{0};
    uint64_t mixedAtPace_ = 0;
    Uint64 pacedSince_ = 0, lastCheck_ = 0;
    NullAudioDevice silent_;
};

// A few times a second: rests the device while nothing plays but silent loops, and
// gives up a device that swallows sound faster than it could play it (a null sink,
// whose thread would otherwise spin at a full core).
void SdlAudioDevice::Upkeep() {
    if (!open_) return;
    const Uint64 now = SDL_GetTicks64();
    if (now - lastCheck_ < 250) return;
    lastCheck_ = now;
    if (!paused_) {
        const double played = double(mixed_ - mixedAtPace_) / kRate;
        const double elapsed = double(now - pacedSince_) / 1000;
        if (elapsed > 0.5 && played > 4 * elapsed + 1) {
            Log::Warning("Audio", "SdlAudio",
                         "the sound device takes sound faster than it plays (a null "
                         "device): sound is off");
            Close();
            return;
        }
        if (elapsed > 0.5) heard_ = true;
    }
    bool moving = false;
    for (int ch = 0; ch < kChannels && !moving; ++ch) moving = Moving(ch) && Mix_Playing(ch);
    if (!moving && !paused_ && device_ && heard_) {
        SDL_PauseAudioDevice(device_, 1);
        paused_ = true;
    }
}

}  // namespace

std::unique_ptr<AudioDevice> OpenSdlAudio() {
    auto device = std::make_unique<SdlAudioDevice>();
    if (device->Open()) {
        Log::Info("Audio", "SdlAudio",
                  "sound on (SDL driver " +
                      std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") +
                      ")");
        return device;
    }
    Log::Warning("Audio", "SdlAudio", "no audio device (" + device->error() + "): sound is off");
    return std::make_unique<NullAudioDevice>();
}

}  // namespace engine::platform
