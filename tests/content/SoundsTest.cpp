/*
 * Checks the synthesised audio in three ways: the clips keep within limits of length and level,
 * tracks are made only on first play, and names written in the source code have audio behind them.
 * The first two go through an audio assistant created inside a runtime, the last compares text
 * found by regular expressions with the registered name lists. The sound library, settings store
 * and audio device are shared by the whole process, so the tests set what they depend on and take
 * their device away at the end. The last test reads the source tree from disk, so it needs the
 * sources present at run time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "content/Sounds.h"
#include "engine/AudioClip.h"
#include "engine/AudioDevice.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "tests/support/AudibleDevice.h"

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
            // Two seconds is the ceiling for a single shot. The peak must lie above 0.1, which
            // catches silent or nearly silent clips, and at most at 0.8 of full scale.
            EXPECT_LE(clip->length(), 2.0f) << name;
            EXPECT_GT(clip->Peak(), 0.1f) << name;
            EXPECT_LE(clip->Peak(), 0.8f) << name;
            // A clip that stops far from zero makes an audible step when playback ends, so its
            // last sample must be close to silence.
            EXPECT_LT(std::fabs(clip->Sample(clip->samples.size() - 1)), 0.01f)
                << name << " ends with a click";
        }
    }
    for (const char* track : {"Menu", "Field"}) {
        bool found = false;
        for (const Sound& t : assistant->tracks)
            if (t.name == track && !t.clips.empty()) {
                // Stays false when the track is missing or has no clips, so the check after the
                // loop fails instead of the measurements being silently skipped.
                found = true;
                const AudioClip& c = *t.clips[0];
                EXPECT_EQ(c.channels, 2);
                EXPECT_GE(c.length(), 8.0f) << track;
                EXPECT_LE(c.Peak(), 0.8f) << track;
                // Stereo samples are interleaved, so n - 2 is the left sample of the last frame
                // and 0 the left sample of the first. With 8 samples, index 6 is compared with
                // index 0; n - 1 would compare right with left. A small difference means the loop
                // joins without a jump.
                const size_t n = c.samples.size();
                EXPECT_LT(std::fabs(c.Sample(0) - c.Sample(n - 2)), 0.05f) << track;
            }
        EXPECT_TRUE(found) << track;
    }
    Audio::SetDevice(nullptr);
}

// The tracks are long: the game's assistant makes each the first time it plays.
TEST(Sounds, ATrackIsSynthesisedOnlyWhenItFirstPlays) {
    // Another test in the same process may already have registered the tracks, and then the checks
    // that they are absent would fail.
    AudioLibrary::Clear();
    Runtime runtime;
    SettingsStore::SetCurrent(SettingsStore::CreateInMemory());
    game_test::AudibleDevice::Install();
    auto* assistant = CreateAudioAssistant()->GetComponent<AudioAssistant>();
    // Creating the assistant makes the short sounds at once but leaves every track unmade.
    EXPECT_TRUE(AudioLibrary::Has("StoneCrush"));
    for (const std::string& track : content::TrackNames())
        EXPECT_FALSE(AudioLibrary::Has(track)) << track;
    assistant->PlayMusic("Field");
    EXPECT_TRUE(AudioLibrary::Has("Field"));
    // Playing one track must not bring in the others.
    EXPECT_FALSE(AudioLibrary::Has("Menu"));
    // With game time stopped, the 40 steps of a sixtieth of a second, about 0.67 seconds, must
    // still bring the music in, so its start may not depend on scaled time.
    runtime.SetTimeScale(0);
    for (int i = 0; i < 40; ++i) runtime.Step(1.0f / 60);
    ASSERT_TRUE(assistant->music->clip);
    EXPECT_EQ(assistant->music->clip->name, "Field");
    EXPECT_GE(assistant->music->clip->length(), 8.0f);
    Audio::SetDevice(nullptr);
    // Registers the rest, so tracks that were never played are present too and later tests find a
    // full library.
    RegisterSounds();
    EXPECT_TRUE(AudioLibrary::Has("Menu") && AudioLibrary::Has("Map"));
}

// Every sound or track name written anywhere in the game's code, gathered from the
// sources themselves, so a new Shot("Name") without its synthesised sound fails here
// rather than playing silence.
struct NameUse {
    // Goes into the failure messages to say which kind of use was being looked for.
    const char* what;
    std::regex pattern;  // group 1 is the name
    // Chooses the list the names are looked up in: tracks when true, sounds when false.
    bool track;
};

std::vector<std::pair<std::string, std::string>> NamesUsedInSources(const NameUse& use) {
    std::vector<std::pair<std::string, std::string>> found;  // name, file
    const std::filesystem::path root = MATCH3_SOURCE_DIR;
    // Only these folders are searched, so names written in the tests do not count as uses. Code in
    // a new top-level folder goes unchecked until the folder is added here.
    for (const char* room : {"apps", "board", "content", "engine", "profile", "screens", "services",
                             "session", "specials", "ads", "sim"}) {
        // The directory iterator throws on a path that does not exist, so an absent folder is
        // skipped first.
        if (!std::filesystem::exists(root / room)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / room)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            // The file is searched as one string and not line by line, so a call whose name stands
            // on the next line still matches. The string needs a name of its own because the regex
            // iterator keeps positions inside it.
            const std::string source = text.str();
            for (std::sregex_iterator it(source.begin(), source.end(), use.pattern), end; it != end;
                 ++it)
                found.emplace_back((*it)[1].str(), entry.path().filename().string());
        }
    }
    // Repeats are kept, so a name used in two files is reported for each of them.
    return found;
}

TEST(Sounds, EveryNameTheCodePlaysIsSynthesised) {
    RegisterSounds();
    const std::vector<std::string>& sounds = content::SoundNames();
    const std::vector<std::string>& tracks = content::TrackNames();
    // The patterns see only names written as literals; one passed through a variable is not
    // checked. The re delimiter is needed because a bracket followed by a quote, as in the combo
    // pattern, would end a plain raw string. The soundtrack pattern refuses a leading dash and an
    // empty string, so a page set to "-" is not taken to name a track.
    const NameUse uses[] = {
        {"a shot", std::regex(R"re((?:AudioAssistant::|Sound)Shot\(\s*"([^"]+)\")re"), false},
        {"a special's creation",
         std::regex(R"re(CreationSound\(\) const override \{ return "([^"]+)\")re"), false},
        {"combo praise", std::regex(R"re(\{"combo_[a-z]+",\s*"([^"]+)"\})re"), false},
        {"a page's music", std::regex(R"re(soundtrack = "([^"-][^"]*)\")re"), true},
    };
    for (const NameUse& use : uses) {
        const auto used = NamesUsedInSources(use);
        EXPECT_FALSE(used.empty()) << "no " << use.what << " found: the pattern went stale";
        const auto& known = use.track ? tracks : sounds;
        for (const auto& [name, file] : used)
            EXPECT_NE(std::find(known.begin(), known.end(), name), known.end())
                << use.what << " \"" << name << "\" in " << file << " has no "
                << (use.track ? "track" : "sound");
    }
}

}  // namespace
