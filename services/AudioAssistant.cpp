/*
 * Plays effects and music and keeps the volume and mute settings. Effects go through Shot, which
 * logs the request and drops a repeat of a name still in the mix buffer; a routine started on
 * waking empties that buffer at intervals. Music goes through PlayMusic, which finds a clip and
 * hands it to CrossFade, the one place that swaps and starts the music. Volumes are read back from
 * the settings store, so a change during a fade takes effect in its next frame.
 */
#include "services/AudioAssistant.h"

#include <algorithm>

#include "engine/AudioDevice.h"
#include "engine/Object.h"
#include "engine/SettingsStore.h"
#include "services/ProjectParameters.h"

namespace {
constexpr const char* kMusicVolume = "Music Volume";
constexpr const char* kSfxVolume = "SFX Volume";
constexpr const char* kMute = "Mute";
// The level a cross-fade runs between.
constexpr float kFadeLevel = 0.3f;

// Unscaled, so fades run on while the game is paused; capped, so one long frame cannot skip most
// of a fade.
float FrameTime() {
    return std::min(engine::Time::unscaledDeltaTime(), engine::Time::maximumDeltaTime());
}
}  // namespace

engine::PerGamePtr<engine::Handle<AudioAssistant>> AudioAssistant::main;
engine::PerGame<std::vector<std::string>> AudioAssistant::mixBuffer;
float AudioAssistant::mixBufferClearDelay = 0.05f;
engine::PerGame<std::vector<std::string>> AudioAssistant::shots_;

float AudioAssistant::musicVolume() {
    auto& store = engine::SettingsStore::Current();
    // Until a volume has been stored, music plays at half.
    return store.HasKey(kMusicVolume) ? store.GetFloat(kMusicVolume) : 0.5f;
}

void AudioAssistant::SetMusicVolume(float v) {
    engine::SettingsStore::Current().SetFloat(kMusicVolume, v);
}

float AudioAssistant::sfxVolume() {
    auto& store = engine::SettingsStore::Current();
    return store.HasKey(kSfxVolume) ? store.GetFloat(kSfxVolume) : 1.0f;
}

void AudioAssistant::SetSfxVolume(float v) {
    engine::SettingsStore::Current().SetFloat(kSfxVolume, v);
}

float AudioAssistant::MusicCeiling() const {
    return ProjectParameters::Values().music_volume_max;
}

void AudioAssistant::Awake() {
    main = this;
    const auto sources = gameObject().GetComponents<engine::AudioSource>();
    // The order of the sources on the object matters: the first plays music, the second effects.
    // With fewer sources the missing part stays silent.
    music = sources.size() > 0 ? sources[0] : nullptr;
    sfx = sources.size() > 1 ? sources[1] : nullptr;
    if (music) music->loop = true;
    SetMusicVolume(musicVolume());
    SetSfxVolume(sfxVolume());
    ChangeMusicVolume(musicVolume());
    ChangeSFXVolume(sfxVolume());
    StartRoutine(MixBufferRoutine());
    // The music needs no mute call here, since CrossFade checks the flag before it plays.
    mute = engine::SettingsStore::Current().GetInt(kMute, 0) == 1;
    // A muted game is silent: the effects too, not only the music.
    if (sfx) sfx->SetMute(mute);
}

void AudioAssistant::OnDestroy() {
    if (main == this) main = nullptr;
}

void AudioAssistant::ChangeMusicVolume(float v) {
    SetMusicVolume(v);
    // The setting is a share of the ceiling: 0.5 under a ceiling of 0.6 gives 0.3. The stored
    // value is the setting, without the ceiling.
    if (music) music->SetVolume(v * MusicCeiling());
}

void AudioAssistant::ChangeSFXVolume(float v) {
    SetSfxVolume(v);
    if (sfx) sfx->SetVolume(v);
}

Sound* AudioAssistant::GetSoundByName(const std::string& name) {
    for (Sound& s : sounds)
        if (s.name == name) return &s;
    return nullptr;
}

// Hands over the log and leaves it empty, so each request is taken once.
std::vector<std::string> AudioAssistant::TakeShots() {
    std::vector<std::string> taken;
    taken.swap(shots_);
    return taken;
}

void AudioAssistant::Shot(const std::string& name) {
    // A long headless run asks for sounds by the million and nobody takes them.
    if (shots_->size() >= 2 * kShotsKept)
        shots_->erase(shots_->begin(), shots_->end() - kShotsKept);
    // Logged before any check, so the log also holds requests that make no sound, even with no
    // assistant present.
    shots_->push_back(name);
    AudioAssistant* self = main.get();
    if (!self) return;
    Sound* sound = self->GetSoundByName(name);
    if (!sound || sound->clips.empty()) return;
    // Many chips asking for one sound at the same moment would stack into a single loud one; the
    // first request plays and the others are dropped.
    if (std::find(mixBuffer->begin(), mixBuffer->end(), name) != mixBuffer->end()) return;
    mixBuffer->push_back(name);
    // The upper bound is excluded: three clips give 0, 1 or 2. The list was found not empty above,
    // so the index is valid.
    const int pick = self->random_.Range(0, static_cast<int>(sound->clips.size()));
    if (self->sfx) self->sfx->PlayOneShot(sound->clips[pick], 1.0f);
}

// A track without clips has one made on first use, which is then kept for later calls. An unknown
// track, or one still without clips, gives null, and CrossFade takes that as silence.
std::shared_ptr<const engine::AudioClip> AudioAssistant::ClipOf(const std::string& trackName) {
    for (Sound& t : tracks) {
        if (t.name != trackName) continue;
        // Nothing is made that nothing would play: a null device hears no music.
        if (t.clips.empty() && makeTrack && engine::Audio::device().available())
            if (auto made = makeTrack(t.name)) t.clips.push_back(std::move(made));
        if (t.clips.empty()) return nullptr;
        return t.clips[random_.Range(0, static_cast<int>(t.clips.size()))];
    }
    return nullptr;
}

void AudioAssistant::PlayMusic(const std::string& trackName) {
    // Remembered even when nothing can play now, so that MuteButton can ask for it again. An empty
    // name keeps the remembered track but still fades the music out.
    if (!trackName.empty()) currentTrack = trackName;
    // A device just opened may yet turn out to play nothing: its track waits for its word.
    const bool waits = engine::Audio::device().settling();
    std::shared_ptr<const engine::AudioClip> clip = waits ? nullptr : ClipOf(trackName);
    if (!gameObject().activeInHierarchy()) return;
    // A new fade replaces one under way, or the two would fight over the volume.
    fade_.Stop();
    fade_ = StartRoutine(CrossFade(waits ? trackName : std::string(), std::move(clip)));
}

void AudioAssistant::MuteButton() {
    mute = !mute;
    auto& store = engine::SettingsStore::Current();
    store.SetInt(kMute, mute ? 1 : 0);
    store.Save();
    if (sfx) sfx->SetMute(mute);
    // Runs the fade again with the new flag: muting fades the track out and stops it, unmuting
    // starts it and fades it in.
    PlayMusic(currentTrack);
}

engine::Routine AudioAssistant::MixBufferRoutine() {
    float timer = 0;
    // An empty buffer has nothing to clear: the frames until then only count.
    const auto empty = [] { return mixBuffer->empty(); };
    for (;;) {
        co_await engine::RealCount(timer, mixBufferClearDelay, empty);
        mixBuffer->clear();
        // The count restarts after a clear, not when a name is added, so a repeat may be let
        // through sooner than the full delay after the first sound.
        timer = 0;
    }
}

// The parameters are taken by value because the routine outlives the call that started it.
engine::Routine AudioAssistant::CrossFade(std::string waitingTrack,
                                          std::shared_ptr<const engine::AudioClip> clip) {
    if (!music) co_return;
    if (!waitingTrack.empty()) {
        co_await engine::Until([] { return !engine::Audio::device().settling(); });
        // Looked up only now, since ClipOf makes a missing track only if the device proves
        // available.
        clip = ClipOf(waitingTrack);
    }
    if (music->clip) {
        // Drops to 0.3 of the set volume and falls by the frame time, which takes about 0.3
        // seconds. The same clip asked for again also dips and rises, but is not restarted.
        float level = kFadeLevel;
        while (level > 0) {
            music->SetVolume(level * musicVolume() * MusicCeiling());
            co_await engine::NextFrame();
            level -= FrameTime();
        }
        music->SetVolume(0);
    }
    // Compared before the next line overwrites the old clip.
    const bool changed = music->clip != clip;
    music->clip = clip;
    // The clip is assigned even when muted. After unmuting it counts as unchanged, and the
    // isPlaying test below is what starts it again.
    if (!clip || mute) {
        music->Stop();
        co_return;
    }
    if (changed || !music->isPlaying()) music->Play();
    float level = 0;
    while (level < kFadeLevel) {
        music->SetVolume(level * musicVolume() * MusicCeiling());
        co_await engine::NextFrame();
        level += FrameTime();
    }
    // The rise ends at 0.3 of the set volume; this brings it to the full value.
    music->SetVolume(musicVolume() * MusicCeiling());
}
