/*
 * Drives AudioAssistant without real sound and checks what it plays, at what volume and what it
 * stores. The fixture installs an in-memory settings store and a device that records plays, then
 * Make wakes an assistant with known clips. Frames moves time on, since fades, track switches and
 * the repeat window need steps to progress. The tests then compare the device's list of plays, the
 * music source's state and the stored keys. Some tests swap in a device that counts as audible,
 * which decides whether tracks are made on demand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/AudioDevice.h"
#include "engine/AudioSource.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "services/AudioAssistant.h"
#include "services/ProjectParameters.h"
#include "tests/support/AudibleDevice.h"

using namespace engine;

namespace {

// Sixty steps make a second, so Frames(30) is half a second and Frames(40) about 0.67 s.
constexpr float kFrame = 1.0f / 60.0f;

// The samples are a constant level; what matters to the tests is the name, which the device
// records with each play, and the length.
std::shared_ptr<const AudioClip> Clip(const std::string& name, float seconds = 1) {
    return std::make_shared<const AudioClip>(
        name, std::vector<float>(static_cast<size_t>(seconds * AudioClip::kSampleRate), 0.1f));
}

class AudioAssistantTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The store and the device are in place before the runtime, so an assistant woken in it
        // finds both.
        store = SettingsStore::CreateInMemory();
        SettingsStore::SetCurrent(store);
        device = &Audio::UseNullDevice();
        runtime = std::make_unique<Runtime>();
    }
    void TearDown() override {
        // The runtime goes first, so its objects are destroyed while the device and the store they
        // use are still installed.
        runtime.reset();
        Audio::SetDevice(nullptr);
        SettingsStore::SetCurrent(SettingsStore::CreateInMemory());
    }
    // The object stays inactive while it is put together, so the assistant wakes only at the last
    // SetActive, with both sources present and its sounds and tracks filled in.
    AudioAssistant* Make() {
        GameObject* o = runtime->CreateObject("Audio");
        o->SetActive(false);
        o->AddComponent<AudioSource>();
        o->AddComponent<AudioSource>();
        auto* a = o->AddComponent<AudioAssistant>();
        // ChipHit has two variants, so a test can't tell which one a Shot picks and has to count
        // by prefix.
        a->sounds = {{"ChipHit", {Clip("ChipHit#1"), Clip("ChipHit#2")}}, {"Empty", {}}};
        a->tracks = {{"Menu", {Clip("MenuLoop", 30)}}, {"Field", {Clip("FieldLoop", 30)}}};
        o->SetActive(true);
        return a;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime->Step(kFrame);
    }
    int Plays(const std::string& prefix) const {
        int n = 0;
        // A match at position 0 means the name starts with the prefix; the comparison adds 1 or 0,
        // so "ChipHit#1" and "ChipHit#2" both count for "ChipHit".
        for (const auto& p : device->played()) n += p.clip.rfind(prefix, 0) == 0;
        return n;
    }
    // Music volume is stored as a share of this ceiling: a stored 0.5 puts the source at 0.5 x
    // Ceiling(). Effects are not scaled this way.
    float Ceiling() const { return ProjectParameters::Values().music_volume_max; }

    std::shared_ptr<SettingsStore> store;
    NullAudioDevice* device = nullptr;
    std::unique_ptr<Runtime> runtime;
};

TEST_F(AudioAssistantTest, WakingStoresAndAppliesTheVolumesAndReadsMute) {
    auto* a = Make();
    EXPECT_EQ(AudioAssistant::main.get(), a);
    EXPECT_TRUE(store->HasKey("Music Volume"));
    EXPECT_FLOAT_EQ(store->GetFloat("Music Volume"), 0.5f);
    EXPECT_FLOAT_EQ(store->GetFloat("SFX Volume"), 1.0f);
    EXPECT_FLOAT_EQ(a->music->volume(), 0.5f * Ceiling());
    EXPECT_FLOAT_EQ(a->sfx->volume(), 1.0f);
    EXPECT_FALSE(a->mute);
    a->gameObject().Destroy();
    // The reference is checked after a step, once the destroyed object is gone; the second Make
    // then starts with no assistant left.
    Frames(1);
    EXPECT_FALSE(AudioAssistant::main);

    // These differ from the defaults of 0.5 and 1.0, so the second assistant passes only if it
    // reads the store and doesn't overwrite it.
    store->SetFloat("Music Volume", 0.25f);
    store->SetFloat("SFX Volume", 0.4f);
    store->SetInt("Mute", 1);
    auto* b = Make();
    EXPECT_TRUE(b->mute);
    EXPECT_FLOAT_EQ(b->music->volume(), 0.25f * Ceiling());
    EXPECT_FLOAT_EQ(b->sfx->volume(), 0.4f);
    AudioAssistant::Shot("ChipHit");
    // A muted shot still reaches the device, at volume 0, rather than being skipped.
    ASSERT_EQ(device->played().size(), 1u);
    EXPECT_FLOAT_EQ(device->played()[0].volume, 0);  // muted: effects are silent too
}

TEST_F(AudioAssistantTest, ASoundPlaysOncePerMixBufferWindow) {
    Make();
    AudioAssistant::Shot("ChipHit");
    AudioAssistant::Shot("ChipHit");
    Frames(2);  // 0.033 s
    AudioAssistant::Shot("ChipHit");
    EXPECT_EQ(Plays("ChipHit"), 1);
    // Four frames after the first shot is 0.067 s. The shot refused at 0.033 s must not have
    // restarted the window, or this one would be refused too.
    Frames(2);  // the window of 0.05 s is over
    AudioAssistant::Shot("ChipHit");
    EXPECT_EQ(Plays("ChipHit"), 2);
    EXPECT_FLOAT_EQ(device->played()[0].volume, 1.0f);  // full scale of the effects source

    AudioAssistant::Shot("Nothing");
    AudioAssistant::Shot("Empty");
    // A name that isn't listed and a sound without clips are both ignored, so the count stays at
    // the two hits.
    EXPECT_EQ(device->played().size(), 2u);
    // The window runs on real time: a paused game still clears it.
    runtime->SetTimeScale(0);
    Frames(4);
    AudioAssistant::Shot("ChipHit");
    EXPECT_EQ(Plays("ChipHit"), 3);
}

TEST_F(AudioAssistantTest, VolumeChangesAreStoredAndApplied) {
    auto* a = Make();
    a->ChangeMusicVolume(0.8f);
    a->ChangeSFXVolume(0.3f);
    // The static getter gives the stored share, 0.8, while the source itself holds that share
    // times the ceiling.
    EXPECT_FLOAT_EQ(AudioAssistant::musicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(store->GetFloat("SFX Volume"), 0.3f);
    EXPECT_FLOAT_EQ(a->music->volume(), 0.8f * Ceiling());
    AudioAssistant::Shot("ChipHit");
    EXPECT_FLOAT_EQ(device->played().back().volume, 0.3f);
}

TEST_F(AudioAssistantTest, MusicFadesInSwitchesTracksAndStopsForAnUnknownTrack) {
    auto* a = Make();
    runtime->SetTimeScale(0);  // the fades run on real time
    a->PlayMusic("Menu");
    // The name changes at once, before a frame has run; the sound follows over the next frames.
    EXPECT_EQ(a->currentTrack, "Menu");
    Frames(1);
    EXPECT_TRUE(a->music->isPlaying());
    // After a single frame the volume is still under 30% of its target, so the track fades in
    // rather than starting at full level.
    EXPECT_LT(a->music->volume(), 0.3f * 0.5f * Ceiling());
    Frames(30);
    EXPECT_FLOAT_EQ(a->music->volume(), 0.5f * Ceiling());

    a->PlayMusic("Field");
    Frames(5);
    EXPECT_EQ(a->music->clip->name, "MenuLoop");  // fading out first
    // One second covers both halves of the switch: the old track fading out and the new one fading
    // in.
    Frames(60);
    EXPECT_EQ(a->music->clip->name, "FieldLoop");
    EXPECT_FLOAT_EQ(a->music->volume(), 0.5f * Ceiling());
    EXPECT_EQ(Plays("FieldLoop"), 1);
    EXPECT_TRUE(device->played().back().loop);

    a->PlayMusic("");  // keeps the current track's name, plays nothing
    Frames(60);
    EXPECT_EQ(a->currentTrack, "Field");
    EXPECT_FALSE(a->music->isPlaying());
}

TEST_F(AudioAssistantTest, ATrackMadeOnDemandIsMadeOnceWhenItFirstPlays) {
    // The pointer has to follow the newly installed device, or Plays would go on reading the one
    // from SetUp.
    device = &game_test::AudibleDevice::Install();
    auto* a = Make();
    runtime->SetTimeScale(0);
    int made = 0;
    // A track listed without clips is the one that needs makeTrack; Menu has its own clip, so
    // playing it leaves the counter at 0.
    a->tracks.push_back({"Map", {}});
    a->makeTrack = [&made](const std::string& track) {
        ++made;
        return track == "Map" ? Clip("MapLoop", 30) : nullptr;
    };
    a->PlayMusic("Menu");
    Frames(40);
    EXPECT_EQ(made, 0);
    a->PlayMusic("Map");
    Frames(70);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(a->music->clip->name, "MapLoop");
    a->PlayMusic("Menu");
    Frames(70);
    a->PlayMusic("Map");
    Frames(70);
    // The second visit to Map plays the clip kept from the first: one clip made, two plays
    // recorded.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(Plays("MapLoop"), 2);
}

// Music is long to make and large to keep: a device that plays nothing gets none, and a
// device just opened gets its track once it has shown that it plays.
TEST_F(AudioAssistantTest, ATrackIsMadeOnlyForADeviceThatPlaysIt) {
    struct Case {
        const char* device;
        bool audible;
        bool settles;
    };
    const Case cases[] = {
        {"null", false, false},
        {"audible", true, false},
        {"still settling", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        game_test::AudibleDevice* audible = nullptr;
        if (c.audible) {
            audible = &game_test::AudibleDevice::Install();
            // While this is set the device hasn't yet shown whether it plays, so the track has to
            // wait.
            audible->settles = c.settles;
            device = audible;
        } else {
            device = &Audio::UseNullDevice();
        }
        runtime = std::make_unique<Runtime>();
        auto* a = Make();
        runtime->SetTimeScale(0);
        int made = 0;
        a->tracks.push_back({"Map", {}});
        a->makeTrack = [&made](const std::string&) {
            ++made;
            return Clip("MapLoop", 30);
        };
        a->PlayMusic("Map");
        Frames(40);
        if (c.settles) {
            EXPECT_EQ(made, 0) << "nothing made before the device has told";
            EXPECT_FALSE(a->music->isPlaying());
            audible->settles = false;
            Frames(40);
        }
        EXPECT_EQ(made, c.audible ? 1 : 0);
        EXPECT_EQ(a->music->isPlaying(), c.audible);
        // The requested name is kept in all three cases, even on the null device where nothing is
        // made or played.
        EXPECT_EQ(a->currentTrack, "Map");
        EXPECT_EQ(Plays("MapLoop"), c.audible ? 1 : 0);
        // The assistant's makeTrack refers to this pass's counter, so the runtime ends with the
        // pass. TearDown's own reset then finds nothing to do.
        runtime.reset();
    }
}

TEST_F(AudioAssistantTest, MutingStopsTheMusicAfterItsFadeAndUnmutingBringsItBack) {
    auto* a = Make();
    a->PlayMusic("Menu");
    Frames(40);
    a->MuteButton();
    EXPECT_TRUE(a->mute);
    EXPECT_EQ(store->GetInt("Mute"), 1);
    EXPECT_TRUE(a->music->isPlaying());  // still fading out
    Frames(40);
    EXPECT_FALSE(a->music->isPlaying());
    AudioAssistant::Shot("ChipHit");
    EXPECT_FLOAT_EQ(device->played().back().volume, 0);

    a->MuteButton();
    EXPECT_EQ(store->GetInt("Mute"), 0);
    Frames(40);
    // Unmuting needs no new PlayMusic call: the assistant starts the track it was on and fades it
    // back to the stored volume.
    EXPECT_TRUE(a->music->isPlaying());
    EXPECT_EQ(a->music->clip->name, "MenuLoop");
    EXPECT_FLOAT_EQ(a->music->volume(), 0.5f * Ceiling());
}

}  // namespace
