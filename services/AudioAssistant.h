#pragma once
// The game's sound service: plays music tracks and sound effects by name with the
// player's stored volumes and mute switch. Every part of the game plays a sound
// with AudioAssistant::Shot("ChipHit"); pages change the music with PlayMusic.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PerGame.h"
#include "engine/Time.h"

// A named sound: one of its clips is picked at random each time it plays.
struct Sound {
    std::string name;
    std::vector<std::shared_ptr<const engine::AudioClip>> clips;
};

class AudioAssistant : public engine::Component {
  public:
    static engine::PerGamePtr<engine::Handle<AudioAssistant>> main;

    // The first two audio sources of the object, taken when it wakes.
    engine::AudioSource* music = nullptr;
    engine::AudioSource* sfx = nullptr;
    std::vector<Sound> tracks;
    // Makes the clip of a track that has none yet when it first plays on a device that
    // plays sound (music is long: a game makes only what it plays); empty or giving
    // null: the track stays silent.
    std::function<std::shared_ptr<const engine::AudioClip>(const std::string& track)> makeTrack;
    std::vector<Sound> sounds;
    bool mute = false;
    bool quiet_mode = false;
    std::string currentTrack;

    // Names played within the present mix-buffer window.
    static engine::PerGame<std::vector<std::string>> mixBuffer;
    static float mixBufferClearDelay;

    // The stored volumes ("Music Volume", default 0.5; "SFX Volume", default 1).
    static float musicVolume();
    static void SetMusicVolume(float v);
    static float sfxVolume();
    static void SetSfxVolume(float v);

    void ChangeMusicVolume(float v);
    void ChangeSFXVolume(float v);
    // Plays one clip of the sound `name`, at most once per mix-buffer window.
    static void Shot(const std::string& name);
    // Every name asked of Shot since the last TakeShots, in order, whether it played or
    // the mix buffer held it back: what the game meant the player to hear (the script
    // driver's dump and the tests read it). A long run keeps the newest kShotsKept or more.
    static constexpr size_t kShotsKept = 512;
    static const std::vector<std::string>& shots() { return shots_; }
    static std::vector<std::string> TakeShots();
    void PlayMusic(const std::string& trackName);
    void MuteButton();
    Sound* GetSoundByName(const std::string& name);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    static engine::PerGame<std::vector<std::string>> shots_;

    engine::Routine MixBufferRoutine();
    // One clip of the track, made first if it has none and the device plays sound.
    std::shared_ptr<const engine::AudioClip> ClipOf(const std::string& trackName);
    // To `clip`, or to a clip of `waitingTrack` once the device has settled.
    engine::Routine CrossFade(std::string waitingTrack,
                              std::shared_ptr<const engine::AudioClip> clip);
    float MusicCeiling() const;

    engine::RoutineRef fade_;
    // Sound choices draw on their own numbers, so playing sounds never changes the
    // game's random sequence (a replay plays the same with and without sound).
    engine::RandomSource random_{0x5eed};
};
