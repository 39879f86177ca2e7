#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/Sounds.h"
#include "engine/AudioClip.h"
#include "engine/AudioDevice.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"

using namespace engine;
using content::CreateAudioAssistant;
using content::RegisterSounds;

namespace {

// Every sound the game plays exists, is short, and leaves headroom; the music loops
// are long enough not to nag and join without a click.
TEST(Sounds, EveryNameHasShortCleanClipsAndTheTracksLoop) {
    RegisterSounds();
    const char* required[] = {"ChipHit",
                              "ChipCrush",
                              "StoneCrush",
                              "SugarCreate",
                              "SugarCrush",
                              "BlockCrush",
                              "BlockHit",
                              "WeedCrush",
                              "WeedCreate",
                              "JellyCrush",
                              "JellyrHit",
                              "YouLose",
                              "NoMoreMoves",
                              "TimeWarrning",
                              "TargetIsReached",
                              "YouWin",
                              "SwapSuccess",
                              "SwapFailed",
                              "Shuffle",
                              "CreateBomb",
                              "CreateCrossBomb",
                              "BombCrush",
                              "CrossBombCrush",
                              "CreateColorBomb",
                              "ColorBombCrush",
                              "RainbowHeartCreate",
                              "RainbowHeartCrush",
                              "LadybirdCreate",
                              "Tada",
                              "Buy",
                              "coinpick"};
    Runtime runtime;
    SettingsStore::SetCurrent(SettingsStore::CreateInMemory());
    Audio::UseNullDevice();
    GameObject* o = CreateAudioAssistant();
    auto* assistant = o->GetComponent<AudioAssistant>();
    for (const char* name : required) {
        const Sound* s = assistant->GetSoundByName(name);
        ASSERT_NE(s, nullptr) << name;
        ASSERT_FALSE(s->clips.empty()) << name;
        for (const auto& clip : s->clips) {
            EXPECT_LE(clip->length(), 2.0f) << name;
            EXPECT_GT(clip->Peak(), 0.1f) << name;
            EXPECT_LE(clip->Peak(), 0.8f) << name;
            EXPECT_LT(std::fabs(clip->Sample(clip->samples.size() - 1)), 0.01f)
                << name << " ends with a click";
        }
    }
    for (const char* track : {"Menu", "Field"}) {
        bool found = false;
        for (const Sound& t : assistant->tracks)
            if (t.name == track && !t.clips.empty()) {
                found = true;
                const AudioClip& c = *t.clips[0];
                EXPECT_EQ(c.channels, 2);
                EXPECT_GE(c.length(), 8.0f) << track;
                EXPECT_LE(c.Peak(), 0.8f) << track;
                const size_t n = c.samples.size();
                EXPECT_LT(std::fabs(c.Sample(0) - c.Sample(n - 2)), 0.05f) << track;
            }
        EXPECT_TRUE(found) << track;
    }
    Audio::SetDevice(nullptr);
}

}  // namespace
