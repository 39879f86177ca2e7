/*
 * Tests sound from the component down to the device: what an AudioSource asks of a recording null
 * device, how clips count and convert samples, how the synthesiser builds buffers and loops, and
 * how the SDL device opens, settles or falls silent. The source tests step a Runtime and then read
 * the null device's records. Three pieces of shared state outlive a single object here, the
 * current audio device, the silent-synthesis switch and the SDL environment variables, so tests
 * that change them put them back before they end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/AudioDevice.h"
#include "engine/AudioSource.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/Synth.h"
#include "engine/platform/SdlAudio.h"
#include "tests/support/Frame.h"

using namespace engine;

namespace {

using game_test::kFrame;

// Fills the clip with a constant 0.1, as these tests depend on its name and length but not on its
// sound. At 44100 samples a second, 0.5 s gives 22050 samples.
std::shared_ptr<const AudioClip> Clip(const std::string& name, float seconds) {
    return std::make_shared<const AudioClip>(
        name, std::vector<float>(static_cast<size_t>(seconds * AudioClip::kSampleRate), 0.1f));
}

class AudioSourceTest : public ::testing::Test {
  protected:
    // The null device goes in before the runtime and its source exist, so whatever they play is
    // recorded there. The fixture keeps plain pointers to the device and the source and owns only
    // the runtime.
    void SetUp() override {
        device = &Audio::UseNullDevice();
        runtime = std::make_unique<Runtime>();
        source = runtime->CreateObject("Speaker")->AddComponent<AudioSource>();
    }
    // The runtime goes first, so that its sources are torn down while the device they play on is
    // still installed.
    void TearDown() override {
        runtime.reset();
        Audio::SetDevice(nullptr);
    }
    // The clip-length test runs 20 and then 40 frames against a 0.5 s clip, so it holds only while
    // kFrame is under 0.025 s and at least 0.0125 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime->Step(kFrame);
    }
    NullAudioDevice* device = nullptr;
    std::unique_ptr<Runtime> runtime;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, OneShotsAreRecordedWithTheSourceVolumeTimesTheirScale) {
    source->SetVolume(0.5f);
    source->PlayOneShot(Clip("Pop", 0.2f), 0.6f);
    source->PlayOneShot(Clip("Boom", 0.2f));
    // A null clip and a name the library does not know are both dropped without a record, which is
    // why the count below is two. The recorded volumes are 0.5 * 0.6 = 0.3 and, with the default
    // scale of 1, 0.5.
    source->PlayOneShot(std::shared_ptr<const AudioClip>());
    source->PlayOneShot("NotInTheLibrary");
    ASSERT_EQ(device->played().size(), 2u);
    EXPECT_EQ(device->played()[0].clip, "Pop");
    EXPECT_FLOAT_EQ(device->played()[0].volume, 0.3f);
    EXPECT_FLOAT_EQ(device->played()[1].volume, 0.5f);
    EXPECT_FALSE(device->played()[0].loop);
}

TEST_F(AudioSourceTest, MuteAndVolumeReachWhatIsAlreadyPlaying) {
    source->clip = Clip("Theme", 10);
    source->loop = true;
    source->Play();
    source->PlayOneShot(Clip("Pop", 1), 0.5f);
    // Records are in the order of the calls, so the theme is first and the one-shot second. The
    // voice numbers let the test ask for the current volume instead of the one recorded at the
    // start.
    const int theme = device->played()[0].voice, pop = device->played()[1].voice;
    source->SetMute(true);
    EXPECT_FLOAT_EQ(device->VolumeOf(theme), 0);
    EXPECT_FLOAT_EQ(device->VolumeOf(pop), 0);
    source->SetMute(false);
    // A one-shot keeps its own scale after it has started: the new source volume gives 0.8 for the
    // theme but 0.8 * 0.5 = 0.4 for the pop.
    source->SetVolume(0.8f);
    EXPECT_FLOAT_EQ(device->VolumeOf(theme), 0.8f);
    EXPECT_FLOAT_EQ(device->VolumeOf(pop), 0.4f);
    // Volumes above 1 are clamped to 1.
    source->SetVolume(7);
    EXPECT_FLOAT_EQ(source->volume(), 1);
}

TEST_F(AudioSourceTest, AClipPlaysForItsLengthALoopUntilStoppedAndNothingOutlivesTheSource) {
    source->clip = Clip("Sting", 0.5f);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Frames(20);
    EXPECT_TRUE(source->isPlaying());
    Frames(20);
    EXPECT_FALSE(source->isPlaying());

    source->loop = true;
    source->Play();
    Frames(120);
    EXPECT_TRUE(source->isPlaying());
    source->gameObject().SetActive(false);  // a disabled source falls silent
    EXPECT_FALSE(source->isPlaying());
    source->gameObject().SetActive(true);
    source->Play();
    source->PlayOneShot(Clip("Pop", 5));
    // The looping clip and the 5 s one-shot would both still sound after one frame, so an empty
    // list can only come from the destruction. The frame is stepped first to let the runtime carry
    // it out.
    source->gameObject().Destroy();
    Frames(1);
    EXPECT_TRUE(device->Playing().empty());
}

TEST(AudioClipTest, SamplesAndFramesOfMonoStereoAndInt16) {
    // One sample more than a full second of stereo: 88201 samples over 2 channels make 44100 whole
    // frames, and the odd sample is not counted.
    const AudioClip stereo("S", std::vector<float>(44100 * 2 + 1, 0.25f), 2);
    EXPECT_EQ(stereo.frames(), 44100);
    EXPECT_FLOAT_EQ(stereo.length(), 1.0f);
    // Samples are divided by 32768, so 16384 becomes 0.5 and -32768 exactly -1. The peak goes by
    // absolute value and is therefore 1, which 32767 alone would just miss.
    const AudioClip pcm = AudioClip::FromInt16("I", {0, 16384, -32768, 32767});
    EXPECT_FLOAT_EQ(pcm.Sample(1), 0.5f);
    EXPECT_FLOAT_EQ(pcm.Sample(2), -1.0f);
    EXPECT_FLOAT_EQ(pcm.Peak(), 1.0f);
}

TEST(SynthTest, EnvelopeRisesHoldsAndReleasesToSilence) {
    // The level climbs to 1 in 0.1 s, falls to 0.5 in the next 0.1 s, stays there until the hold
    // time, then fades over 0.2 s. At 0.15 it is halfway down, 0.75. At 1.1 half the release is
    // left, and the expected 0.125 is 0.5 * 0.5 * 0.5, so the fade is squared, not linear. The
    // last case ends the hold during the rise, where the level is still 0.5.
    const Envelope e{0.1f, 0.1f, 0.5f, 0.2f};
    struct Case {
        float t, hold, level;
    };
    const Case cases[] = {{-1, 1, 0},        {0, 1, 0},           {0.05f, 1, 0.5f},  {0.1f, 1, 1},
                          {0.15f, 1, 0.75f}, {0.5f, 1, 0.5f},     {1.1f, 1, 0.125f}, {1.2f, 1, 0},
                          {5, 1, 0},         {0.05f, 0.05f, 0.5f}};
    for (const Case& c : cases) EXPECT_NEAR(e.Level(c.t, c.hold), c.level, 1e-5f) << c.t;
}

TEST(SynthTest, EveryWaveStaysBoundedAndBuffersHaveTheirLength) {
    // Each wave gets the same demanding tone: a falling sweep, detune, vibrato, moving filters, a
    // four-note chord and an echo. The lower bound on the peak shows that the wave was really
    // heard, so the upper bounds are not met by silence.
    for (Wave w : {Wave::Sine, Wave::Square, Wave::Triangle, Wave::Saw, Wave::Noise}) {
        SynthBuffer b(0.5f, 2);
        Tone t;
        t.wave = w;
        t.frequency = 3000;
        t.frequencyEnd = 80;
        t.volume = 1;
        t.detune = 12;
        t.vibratoHz = 6;
        t.vibratoDepth = 1;
        t.lowpass = 8000;
        t.lowpassEnd = 500;
        t.highpass = 100;
        t.duration = 2;  // longer than the buffer: cut at the end
        b.Chord({220, 277, 330, 440}, t);
        b.Echo(0.1f, 0.8f, 1);
        EXPECT_EQ(b.frames(), 22050);
        EXPECT_GT(b.Peak(), 0.05f) << static_cast<int>(w);
        b.Limit(0.8f);
        // The peak after Limit is checked against full scale, not against the 0.8 passed in.
        // Normalize, in contrast, has to land on its target.
        EXPECT_LE(b.Peak(), 1.0f) << static_cast<int>(w);
        b.Normalize(0.7f);
        EXPECT_NEAR(b.Peak(), 0.7f, 1e-5f);
        const AudioClip c = b.ToClip("x");
        EXPECT_EQ(c.channels, 2);
        EXPECT_EQ(c.frames(), 22050);
        EXPECT_LE(c.Peak(), 1.0f);
    }
}

TEST(SynthTest, ALoopIsSeamlessAndRendersTheSameEveryTime) {
    // A beat at 120 per minute lasts 0.5 s, so a sixteenth step is 0.125 s and 16 steps make 2 s,
    // or 88200 frames.
    Sequencer s(120, 16);  // one bar of sixteenths: 2 s
    EXPECT_FLOAT_EQ(s.seconds(), 2.0f);
    Tone t;
    t.wave = Wave::Triangle;
    t.envelope.release = 0.5f;
    // Step 15 starts at 1.875 s and the note is held to the end at 2 s. Its 0.5 s release
    // therefore has to wrap round into the opening of the loop.
    s.Note(15, 1, 69, t);  // rings on past the end of the loop
    Tone hit;
    hit.wave = Wave::Noise;
    hit.duration = 0.05f;
    s.Hit(4, hit);
    const AudioClip a = s.Render("Loop");
    const AudioClip b = s.Render("Loop");
    // The noise hit makes this a real check: the noise must come out the same in both renders for
    // the samples to be equal.
    EXPECT_EQ(a.samples, b.samples);
    EXPECT_EQ(a.frames(), 88200);
    EXPECT_NEAR(a.Peak(), 0.7f, 1e-4f);  // within a 16-bit step
    // The tail of the last note sounds at the start of the loop.
    float head = 0;
    // Looks at the first 0.1 s, taking every second sample to follow one channel of the
    // interleaved stereo. The hit on step 4 comes at 0.5 s, so only the wrapped tail can be heard
    // here.
    for (int f = 0; f < 4410; ++f) head = std::max(head, std::fabs(a.Sample(2 * f)));
    EXPECT_GT(head, 0.01f);
}

// With the dummy driver SDL opens a device that discards its output; with a driver
// that does not exist the game runs silent and says so once.
// The simulator names every clip without making it; a buffer made after silence is
// lifted sounds again, so silence cannot leak into a program that plays.
TEST(SynthTest, SilentSynthesisKeepsNamesAndMakesNoSamplesUntilLifted) {
    Tone t;
    t.frequency = 440;
    t.duration = 0.2f;
    Sequencer s(120, 16);
    s.Note(0, 4, 69, t);
    // The note was added before silence and the same sequencer sounds again further down, so for a
    // track the switch counts when Render runs, not when notes are added.
    SetSilentSynthesis(true);
    SynthBuffer quiet(0.5f);
    quiet.Add(t);
    quiet.Echo(0.1f, 0.5f, 0.5f);
    quiet.Normalize(0.7f);
    quiet.FadeIn(0.1f);
    quiet.FadeOut(0.1f);
    const AudioClip effect = quiet.ToClip("Pop#1");
    const AudioClip track = s.Render("Track");
    // Silence lasts until it is lifted, so it must end here or the checks below, and later
    // synthesis tests, would get empty clips.
    SetSilentSynthesis(false);
    EXPECT_EQ(effect.name, "Pop#1");
    EXPECT_TRUE(effect.samples.empty());
    EXPECT_EQ(track.name, "Track");
    EXPECT_TRUE(track.samples.empty());

    SynthBuffer loud(0.5f);
    loud.Add(t);
    EXPECT_GT(loud.Peak(), 0.05f);
    EXPECT_GT(s.Render("Track").Peak(), 0.05f);
}

TEST(SdlAudioTest, OpensTheDummyDriverAndFallsBackToSilence) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv. A
    // missing variable is told apart from an empty one by the pointer itself when it is restored.
    const std::string saved = old ? old : "";
    std::vector<LogLine> lines;
    // The sink refers to the local list of lines, so it has to be removed before this function
    // returns.
    const int sink = Log::AddSink([&](const LogLine& l) {
        if (l.category == "Audio") lines.push_back(l);
    });
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        // The inner block closes this device before the next one is opened under another driver
        // name. The checks are skipped if the dummy driver cannot be opened.
        auto device = platform::OpenSdlAudio();
        if (device->available()) {
            const int voice = device->Play(Clip("Pop", 0.5f), 0.5f, false);
            EXPECT_NE(voice, 0);
            EXPECT_TRUE(device->IsPlaying(voice));
            device->Stop(voice);
            EXPECT_FALSE(device->IsPlaying(voice));
        }
    }
    // Drops whatever the first opening logged, so that the count of one below belongs to the
    // failed opening alone. It is read after Play, which must not add a second warning.
    lines.clear();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        auto device = platform::OpenSdlAudio();
        EXPECT_FALSE(device->available());
        EXPECT_EQ(device->Play(Clip("Pop", 0.5f), 1, false) != 0, true);  // a silent record
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, LogLevel::Warning);
    }
    Log::RemoveSink(sink);
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

// A device just opened runs until it has shown its pace: a real one (SDL's dummy driver
// keeps time) then rests while nothing plays; one that swallows sound unheard (the disk
// driver writing to /dev/null without a pause, as a null sink does) is given up before
// anything is made for it.
TEST(SdlAudioTest, ADeviceJustOpenedIsHeardOutBeforeItRestsOrIsGivenUp) {
    struct Case {
        const char* driver;
        bool plays;
    };
    const Case cases[] = {{"dummy", true}, {"disk", false}};
    const char* names[] = {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY"};
    std::vector<std::optional<std::string>> saved;
    for (const char* name : names)
        saved.push_back(std::getenv(name) ? std::optional<std::string>(std::getenv(name))
                                          : std::nullopt);
    // Set before any device is opened, so the disk driver finds its file and its zero delay when
    // it starts.
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        auto device = platform::OpenSdlAudio();
        if (!device->available()) continue;  // this SDL has no such driver
        EXPECT_TRUE(device->settling());
        // Upkeep is called repeatedly because the device is judged while it runs. The loop gives
        // up after 150 rounds of 10 ms, about 1.5 s, so a device that never settles fails the
        // check instead of hanging the test.
        for (int i = 0; i < 150 && device->settling(); ++i) {
            device->Upkeep();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(device->settling());
        EXPECT_EQ(device->available(), c.plays);
        if (c.plays) {
            const int voice = device->Play(Clip("Pop", 0.5f), 0.5f, false);
            EXPECT_TRUE(device->IsPlaying(voice));
        }
    }
    // Puts each variable back, and unsets those that were absent instead of leaving them as empty
    // strings.
    for (size_t i = 0; i < std::size(names); ++i) {
        if (saved[i])
            setenv(names[i], saved[i]->c_str(), 1);
        else
            unsetenv(names[i]);
    }
}

}  // namespace
