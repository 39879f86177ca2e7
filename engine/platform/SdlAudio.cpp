#include "engine/platform/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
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
    ~SdlAudioDevice() override {
        if (!open_) return;
        Mix_HaltChannel(-1);
        for (auto& [clip, c] : chunks_) Mix_FreeChunk(c.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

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
        open_ = true;
        return true;
    }
    const std::string& error() const { return error_; }

    bool available() const override { return true; }

    int Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override {
        if (!clip || clip->frames() == 0) return 0;
        Mix_Chunk* chunk = ChunkOf(clip);
        if (!chunk) return 0;
        const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0 || channel >= kChannels) return 0;  // every channel busy: dropped
        Mix_Volume(channel, ToMixer(volume));
        generation_[channel] = (generation_[channel] + 1) & 0x7fffff;
        return (generation_[channel] << 8) | (channel + 1);
    }

    void SetVolume(int voice, float volume) override {
        const int ch = ChannelOf(voice);
        if (ch >= 0) Mix_Volume(ch, ToMixer(volume));
    }

    void Stop(int voice) override {
        const int ch = ChannelOf(voice);
        if (ch >= 0) Mix_HaltChannel(ch);
    }

    bool IsPlaying(int voice) const override {
        const int ch = ChannelOf(voice);
        return ch >= 0 && Mix_Playing(ch);
    }

    void StopAll() override { Mix_HaltChannel(-1); }

  private:
    static int ToMixer(float volume) {
        return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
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
        // Resample to the mixer rate (nearest frame: our clips are made at this rate).
        const int frames = static_cast<int>(static_cast<long long>(clip->frames()) * kRate /
                                            std::max(1, clip->sampleRate));
        c.pcm.resize(static_cast<size_t>(frames) * 2);
        for (int f = 0; f < frames; ++f) {
            const int src = static_cast<int>(static_cast<long long>(f) * clip->sampleRate / kRate);
            const float l = clip->samples[static_cast<size_t>(src) * clip->channels];
            const float r =
                clip->channels == 2 ? clip->samples[static_cast<size_t>(src) * 2 + 1] : l;
            c.pcm[2 * f] = static_cast<int16_t>(std::lround(std::clamp(l, -1.0f, 1.0f) * 32767));
            c.pcm[2 * f + 1] =
                static_cast<int16_t>(std::lround(std::clamp(r, -1.0f, 1.0f) * 32767));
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
    std::string error_;
    bool open_ = false;
};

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
