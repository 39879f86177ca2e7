/*
 * Synthesises the game's sound effects and music at run time and registers them as named clips.
 * Small builders set up tones; each effect mixes them in a SynthBuffer and ends in Put, while the
 * music functions place notes and drum hits on a Sequencer and render a loop. CreateAudioAssistant
 * makes the effects first, because grouping looks clips up by name, and gives the assistant
 * MakeTrack so that a track can be made when it is needed. RegisterSounds makes everything at
 * once. The names of the registered clips, the name lists and the track table have to agree.
 */
#include "content/Sounds.h"

#include <functional>
#include <map>

#include "engine/AudioSource.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/Synth.h"

namespace content {

using engine::AudioLibrary;
using engine::Envelope;
using engine::NoteHz;
using engine::Sequencer;
using engine::SynthBuffer;
using engine::Tone;
using engine::Wave;

namespace {

// Everything is in C major, mostly its pentatonic notes, so sounds that overlap
// (a cascade of crushes over the music) stay in tune with each other.
constexpr float C4 = 60, D4 = 62, E4 = 64, F4 = 65, G4 = 67, A4 = 69, B4 = 71;
// The values are MIDI note numbers, one per semitone, so + 12 is an octave up, + 7 a fifth, and F5
// + 1 is F sharp.
constexpr float C5 = 72, D5 = 74, E5 = 76, F5 = 77, G5 = 79, A5 = 81, B5 = 83;
constexpr float C6 = 84, D6 = 86, E6 = 88, G6 = 91, A6 = 93, C7 = 96, E7 = 100;
constexpr float C3 = 48, D3 = 50, E3 = 52, F3 = 53, G3 = 55, A3 = 57, B3 = 59;
constexpr float A2 = 45, F2 = 41, G2 = 43, E2 = 40, C2 = 36;

// Attack, decay and release are times in seconds; sustain is the level held between decay and
// release.
Envelope Env(float attack, float decay, float sustain, float release) {
    Envelope e;
    e.attack = attack;
    e.decay = decay;
    e.sustain = sustain;
    e.release = release;
    return e;
}

// Fields not set here keep the defaults of Tone, so callers add filters, vibrato, duty, detune or
// an end pitch afterwards.
Tone Make(Wave wave, float hz, float duration, float volume, Envelope env) {
    Tone t;
    t.wave = wave;
    t.frequency = hz;
    t.duration = duration;
    t.volume = volume;
    t.envelope = env;
    return t;
}

// A short plucked note: bright at the start, fading fast.
Tone Pluck(float midi, float duration, float volume = 0.5f) {
    Tone t = Make(Wave::Triangle, NoteHz(midi), duration, volume, Env(0.002f, 0.06f, 0.35f, 0.12f));
    return t;
}

// A bell: a sine with a slightly detuned twin and a long ring.
Tone Bell(float midi, float duration, float volume = 0.4f) {
    Tone t = Make(Wave::Sine, NoteHz(midi), duration, volume, Env(0.002f, 0.15f, 0.3f, 0.35f));
    t.detune = 6;
    return t;
}

// Filtered noise: crunches, swishes and drums.
Tone Noise(float duration, float volume, float lowpass, float lowpassEnd = 0, float highpass = 0) {
    // The decay follows the length: 0.3 s of noise decays for 0.15 s towards its sustain level.
    // Callers that want only the high-pass filter pass 0 for both low-pass values.
    Tone t = Make(Wave::Noise, 1000, duration, volume, Env(0.002f, duration * 0.5f, 0.3f, 0.05f));
    t.lowpass = lowpass;
    t.lowpassEnd = lowpassEnd;
    t.highpass = highpass;
    return t;
}

// A pitch that slides from `fromHz` to `toHz`.
Tone Sweep(Wave wave, float fromHz, float toHz, float duration, float volume) {
    // Here the decay takes 60 percent of the length, so a 0.05 s slide decays for 0.03 s.
    Tone t = Make(wave, fromHz, duration, volume, Env(0.003f, duration * 0.6f, 0.4f, 0.06f));
    t.frequencyEnd = toHz;
    return t;
}

// Starts the notes `gap` seconds apart from `at`: three notes from 0 with a gap of 0.045 start at
// 0, 0.045 and 0.09. The voice receives a note number, not a frequency, and an empty list adds
// nothing.
void Arpeggio(SynthBuffer& b, const std::vector<float>& notes, float at, float gap,
              const std::function<Tone(float)>& voice) {
    float when = at;
    for (float n : notes) {
        b.Add(voice(n), when);
        when += gap;
    }
}

// Every effect ends here. Normalising sets the loudness of the finished mix, so the volumes inside
// an effect only balance its layers, and `peak` ranks the effects against each other, from 0.3 for
// ChipHit and Click to 0.72 for BombCrush.
void Put(const std::string& name, SynthBuffer& b, float peak) {
    b.Normalize(peak);
    b.FadeOut(0.01f);  // no click at the end
    AudioLibrary::Register(b.ToClip(name));
}

// --- the effects

void ChipSounds() {
    // "ChipHit": the softest tick; also counts stars one by one.
    const float hits[] = {E6, G6};
    // The number after # marks a variant: Group cuts it off, so ChipHit#1 and ChipHit#2 become two
    // clips of one sound.
    for (int i = 0; i < 2; ++i) {
        SynthBuffer b(0.09f);
        b.Add(Sweep(Wave::Sine, NoteHz(hits[i]), NoteHz(hits[i]) * 0.7f, 0.03f, 0.6f));
        b.Add(Noise(0.012f, 0.15f, 5000));
        Put("ChipHit#" + std::to_string(i + 1), b, 0.3f);
    }
    // "ChipCrush": a bubbly pop, in three pitches so a cascade sparkles.
    const float pops[] = {G5, A5, C6};
    for (int i = 0; i < 3; ++i) {
        SynthBuffer b(0.22f);
        const float f = NoteHz(pops[i]);
        // For G5, about 784 Hz, the pop slides from 470 up to 1019 Hz; the quiet ring an octave
        // above the note begins before the slide ends.
        b.Add(Sweep(Wave::Sine, f * 0.6f, f * 1.3f, 0.05f, 0.6f));
        Tone ring = Pluck(pops[i] + 12, 0.04f, 0.25f);
        b.Add(ring, 0.03f);
        b.Add(Noise(0.02f, 0.08f, 3000, 800));
        Put("ChipCrush#" + std::to_string(i + 1), b, 0.42f);
    }
    // "StoneCrush": a dry crunch with a low thump.
    {
        SynthBuffer b(0.3f);
        b.Add(Noise(0.16f, 0.7f, 2800, 500));
        b.Add(Sweep(Wave::Sine, 170, 60, 0.12f, 0.6f));
        b.Add(Noise(0.04f, 0.3f, 4000, 1500), 0.06f);
        Put("StoneCrush", b, 0.55f);
    }
    // "SugarCreate": a sparkle going up.
    {
        SynthBuffer b(0.45f);
        Arpeggio(b, {E6, G6, C7}, 0, 0.045f, [](float n) { return Bell(n, 0.05f, 0.4f); });
        Put("SugarCreate", b, 0.38f);
    }
    // "SugarCrush": crystals breaking.
    {
        SynthBuffer b(0.45f);
        b.Add(Noise(0.1f, 0.4f, 0, 0, 3500));
        b.Add(Bell(C7, 0.04f, 0.35f), 0.01f);
        b.Add(Bell(E7, 0.04f, 0.3f), 0.05f);
        Put("SugarCrush", b, 0.45f);
    }
}

void BlockSounds() {
    // "BlockHit": a knock on wood.
    {
        SynthBuffer b(0.16f);
        b.Add(Sweep(Wave::Sine, 330, 220, 0.05f, 0.7f));
        b.Add(Noise(0.02f, 0.3f, 1800));
        Put("BlockHit", b, 0.5f);
    }
    // "BlockCrush": the block gives way.
    {
        SynthBuffer b(0.45f);
        b.Add(Noise(0.25f, 0.7f, 3200, 400));
        b.Add(Sweep(Wave::Sine, 200, 70, 0.18f, 0.7f));
        // Two knocks follow the main crash at 0.08 and 0.15 s, the second lower and quieter than
        // the first.
        b.Add(Sweep(Wave::Sine, 330, 220, 0.04f, 0.4f), 0.08f);
        b.Add(Sweep(Wave::Sine, 290, 190, 0.04f, 0.3f), 0.15f);
        Put("BlockCrush", b, 0.6f);
    }
    // "WeedCrush": leaves swished away.
    {
        SynthBuffer b(0.3f);
        b.Add(Noise(0.2f, 0.7f, 5000, 1500, 700));
        b.Add(Pluck(G5, 0.05f, 0.2f), 0.02f);
        Put("WeedCrush", b, 0.45f);
    }
    // "WeedCreate": something sprouts.
    {
        SynthBuffer b(0.3f);
        Tone t = Sweep(Wave::Sine, NoteHz(C5), NoteHz(G5), 0.16f, 0.6f);
        t.vibratoHz = 9;
        t.vibratoDepth = 0.4f;
        b.Add(t);
        Put("WeedCreate", b, 0.33f);
    }
    // "JellyCrush": the last of the jelly wobbles away.
    {
        SynthBuffer b(0.35f);
        Tone t = Sweep(Wave::Sine, 420, 150, 0.22f, 0.7f);
        // At 16 Hz the 0.22 s slide wobbles about three and a half times; JellyrHit, at 18 Hz for
        // 0.1 s, not quite twice.
        t.vibratoHz = 16;
        t.vibratoDepth = 1.2f;
        b.Add(t);
        b.Add(Noise(0.05f, 0.15f, 1200));
        Put("JellyCrush", b, 0.5f);
    }
    // "JellyrHit": a shorter wobble.
    {
        SynthBuffer b(0.2f);
        Tone t = Sweep(Wave::Sine, 520, 320, 0.1f, 0.7f);
        t.vibratoHz = 18;
        t.vibratoDepth = 1;
        b.Add(t);
        Put("JellyrHit", b, 0.4f);
    }
}

void MoveSounds() {
    // "SwapSuccess": a light whoosh with a blip up.
    {
        SynthBuffer b(0.2f);
        b.Add(Noise(0.1f, 0.25f, 700, 3500, 300));
        b.Add(Sweep(Wave::Sine, NoteHz(E5), NoteHz(B5), 0.07f, 0.5f), 0.02f);
        Put("SwapSuccess", b, 0.33f);
    }
    // "SwapFailed": two soft low notes, going down.
    {
        SynthBuffer b(0.3f);
        Tone t = Make(Wave::Triangle, NoteHz(A3), 0.06f, 0.6f, Env(0.003f, 0.04f, 0.5f, 0.06f));
        t.lowpass = 1500;
        b.Add(t);
        // The tone is reused with only its pitch changed, so the second note keeps the filter and
        // envelope; A3 to F3 is four semitones down.
        t.frequency = NoteHz(F3);
        b.Add(t, 0.1f);
        Put("SwapFailed", b, 0.42f);
    }
    // "Shuffle": the board is stirred.
    {
        SynthBuffer b(0.6f);
        b.Add(Noise(0.22f, 0.4f, 500, 4000, 200));
        // This second swish starts just before the first ends and runs its filter the other way,
        // down from 4000 to 500.
        b.Add(Noise(0.22f, 0.4f, 4000, 500, 200), 0.2f);
        Arpeggio(b, {C5, E5, G5, C6, G5, E5}, 0.02f, 0.06f,
                 [](float n) { return Pluck(n, 0.04f, 0.3f); });
        Put("Shuffle", b, 0.45f);
    }
    // "Click": a button.
    {
        SynthBuffer b(0.06f);
        b.Add(Sweep(Wave::Sine, 1800, 1200, 0.015f, 0.5f));
        b.Add(Noise(0.008f, 0.2f, 6000));
        Put("Click", b, 0.3f);
    }
}

void BombSounds() {
    // "CreateBomb": energy gathers.
    {
        SynthBuffer b(0.4f);
        Tone t = Sweep(Wave::Square, NoteHz(C4), NoteHz(C5), 0.18f, 0.4f);
        t.duty = 0.25f;
        t.lowpass = 1800;
        b.Add(t);
        // The bell enters at 0.17 s, as the 0.18 s slide reaches C5, and rings an octave above it.
        b.Add(Bell(C6, 0.08f, 0.4f), 0.17f);
        Put("CreateBomb", b, 0.5f);
    }
    // "CreateCrossBomb": two zaps, across and down.
    {
        SynthBuffer b(0.4f);
        Tone t = Sweep(Wave::Saw, NoteHz(G4), NoteHz(G5), 0.09f, 0.4f);
        t.lowpass = 2500;
        b.Add(t);
        t.frequency = NoteHz(C5);
        // Both ends of the slide have to be set: with the start alone changed, the second zap
        // would still end on G5.
        t.frequencyEnd = NoteHz(C6);
        b.Add(t, 0.11f);
        b.Add(Bell(E6, 0.06f, 0.3f), 0.2f);
        Put("CreateCrossBomb", b, 0.5f);
    }
    // "CreateColorBomb": a magic shimmer.
    {
        SynthBuffer b(0.8f);
        Arpeggio(b, {C6, E6, G6, C7}, 0, 0.05f, [](float n) { return Bell(n, 0.1f, 0.35f); });
        b.Add(Noise(0.3f, 0.06f, 0, 0, 6000));
        // The echo goes in before Put, so the normalised peak includes the repeats.
        b.Echo(0.12f, 0.3f, 0.3f);
        Put("CreateColorBomb", b, 0.5f);
    }
    // "BombCrush": a round boom.
    {
        SynthBuffer b(0.6f);
        b.Add(Sweep(Wave::Sine, 130, 38, 0.32f, 0.9f));
        b.Add(Noise(0.35f, 0.6f, 1400, 150));
        b.Add(Noise(0.03f, 0.25f, 5000));
        Put("BombCrush", b, 0.72f);
    }
    // "CrossBombCrush": a laser sweep with a thud.
    {
        SynthBuffer b(0.45f);
        Tone t = Sweep(Wave::Saw, 1500, 180, 0.24f, 0.5f);
        t.lowpass = 4000;
        t.lowpassEnd = 800;
        b.Add(t);
        b.Add(Sweep(Wave::Sine, 110, 45, 0.15f, 0.6f));
        b.Add(Noise(0.15f, 0.2f, 3000, 400));
        Put("CrossBombCrush", b, 0.6f);
    }
    // "ColorBombCrush": sparkles rushing out.
    {
        SynthBuffer b(0.9f);
        b.Add(Noise(0.35f, 0.35f, 0, 0, 2500));
        Arpeggio(b, {C7, G6, E6, C6, G5}, 0.02f, 0.05f,
                 [](float n) { return Bell(n, 0.06f, 0.35f); });
        b.Add(Sweep(Wave::Sine, 90, 40, 0.25f, 0.5f));
        b.Echo(0.1f, 0.3f, 0.25f);
        Put("ColorBombCrush", b, 0.6f);
    }
    // "RainbowHeartCreate": a warm chord swells.
    {
        SynthBuffer b(0.8f);
        // The 0 Hz here is no pitch: the chord call brings its own frequencies and takes the rest
        // of the sound from this tone.
        Tone t = Make(Wave::Sine, 0, 0.35f, 0.3f, Env(0.06f, 0.15f, 0.7f, 0.3f));
        t.detune = 8;
        b.Chord({NoteHz(C5), NoteHz(E5), NoteHz(G5), NoteHz(C6)}, t, 0, 0.02f);
        b.Add(Bell(E6, 0.1f, 0.2f), 0.15f);
        Put("RainbowHeartCreate", b, 0.5f);
    }
    // "RainbowHeartCrush": a glittering run over two octaves.
    {
        SynthBuffer b(1.0f);
        // Eleven notes 0.035 s apart put the start of the last one at 0.35 s, which leaves more
        // than half a second for ringing and echoes.
        Arpeggio(b, {C5, D5, E5, G5, A5, C6, D6, E6, G6, A6, C7}, 0, 0.035f,
                 [](float n) { return Bell(n, 0.05f, 0.3f); });
        b.Add(Noise(0.4f, 0.05f, 0, 0, 5000));
        b.Echo(0.11f, 0.35f, 0.3f);
        Put("RainbowHeartCrush", b, 0.6f);
    }
    // "LadybirdCreate": wings flutter, then a chirp.
    {
        SynthBuffer b(0.5f);
        Tone wings = Make(Wave::Square, 300, 0.28f, 0.3f, Env(0.02f, 0.1f, 0.6f, 0.08f));
        // 32 Hz over 0.28 s gives about nine flutters; the chirp waits until 0.3 s, after the
        // wings' held part.
        wings.vibratoHz = 32;
        wings.vibratoDepth = 0.8f;
        wings.lowpass = 1200;
        wings.duty = 0.3f;
        b.Add(wings);
        b.Add(Sweep(Wave::Sine, NoteHz(G5), NoteHz(D6), 0.06f, 0.4f), 0.3f);
        Put("LadybirdCreate", b, 0.42f);
    }
    // "LadybirdCrush": a landing thump and a falling chirp.
    {
        SynthBuffer b(0.4f);
        b.Add(Sweep(Wave::Sine, 220, 70, 0.15f, 0.7f));
        b.Add(Noise(0.06f, 0.3f, 3000));
        b.Add(Sweep(Wave::Sine, NoteHz(D6), NoteHz(G5), 0.08f, 0.35f), 0.06f);
        Put("LadybirdCrush", b, 0.5f);
    }
}

void BoosterSounds() {
    // "MagicFinger": the booster takes its target, with a touch of magic.
    {
        SynthBuffer b(0.6f);
        b.Add(Sweep(Wave::Sine, NoteHz(C6), NoteHz(G6), 0.08f, 0.35f));
        Arpeggio(b, {E6, G6, C7}, 0.06f, 0.04f, [](float n) { return Bell(n, 0.05f, 0.3f); });
        b.Add(Noise(0.2f, 0.05f, 0, 0, 6000), 0.04f);
        b.Echo(0.09f, 0.3f, 0.25f);
        Put("MagicFinger", b, 0.5f);
    }
    // "RocketShot": the rocket lights up.
    {
        SynthBuffer b(0.45f);
        b.Add(Noise(0.3f, 0.5f, 600, 2500, 150));
        b.Add(Sweep(Wave::Sine, 90, 160, 0.25f, 0.4f));
        b.Add(Noise(0.02f, 0.2f, 5000));
        Put("RocketShot", b, 0.5f);
    }
    // "Star": the rocket flies off.
    {
        SynthBuffer b(0.55f);
        b.Add(Noise(0.35f, 0.5f, 1000, 6000, 400));
        // The pitch climbs two octaves while the noise filter opens from 1000 to 6000, which gives
        // the sense of speeding away.
        Tone t = Sweep(Wave::Triangle, NoteHz(G4), NoteHz(G6), 0.3f, 0.3f);
        t.lowpass = 3000;
        b.Add(t);
        Put("Star", b, 0.5f);
    }
}

// A soft square lead for jingles.
Tone Lead(float midi, float duration, float volume = 0.35f) {
    Tone t = Make(Wave::Square, NoteHz(midi), duration, volume, Env(0.005f, 0.08f, 0.6f, 0.12f));
    t.lowpass = 2400;
    t.duty = 0.4f;
    return t;
}

void JingleSounds() {
    // "YouWin": a fanfare up to a bright chord.
    {
        SynthBuffer b(1.9f);
        const float notes[] = {C5, E5, G5, C6};
        for (int i = 0; i < 4; ++i) {
            // The four notes start at 0, 0.12, 0.24 and 0.36 s, each doubled an octave lower by a
            // pluck; the full chord follows at 0.5 s.
            b.Add(Lead(notes[i], 0.1f), i * 0.12f);
            b.Add(Pluck(notes[i] - 12, 0.1f, 0.25f), i * 0.12f);
        }
        Tone pad = Make(Wave::Triangle, 0, 0.7f, 0.25f, Env(0.01f, 0.2f, 0.6f, 0.45f));
        pad.detune = 7;
        b.Chord({NoteHz(C5), NoteHz(E5), NoteHz(G5), NoteHz(C6)}, pad, 0.5f, 0.015f);
        b.Add(Bell(E6, 0.3f, 0.25f), 0.5f);
        b.Add(Bell(G6, 0.3f, 0.2f), 0.62f);
        b.Echo(0.15f, 0.3f, 0.25f);
        Put("YouWin", b, 0.7f);
    }
    // "YouLose": a slow, gentle fall.
    {
        SynthBuffer b(1.7f);
        const float notes[] = {G4, F4 + 1, F4, E4};
        for (int i = 0; i < 4; ++i) {
            // G, F sharp, F and E fall by semitones, 0.3 s apart. Only the last is held longer and
            // gets vibrato; a rate and depth of 0 keep the others steady.
            Tone t = Make(Wave::Triangle, NoteHz(notes[i]), i == 3 ? 0.5f : 0.22f, 0.45f,
                          Env(0.01f, 0.1f, 0.6f, 0.2f));
            t.lowpass = 1600;
            t.vibratoHz = i == 3 ? 5.0f : 0.0f;
            t.vibratoDepth = i == 3 ? 0.15f : 0.0f;
            b.Add(t, i * 0.3f);
            b.Add(Bell(notes[i] - 12, 0.15f, 0.15f), i * 0.3f);
        }
        Put("YouLose", b, 0.6f);
    }
    // "NoMoreMoves": a questioning pair of notes.
    {
        SynthBuffer b(0.8f);
        b.Add(Lead(E5, 0.12f, 0.3f));
        b.Add(Lead(C5, 0.25f, 0.3f), 0.18f);
        b.Add(Pluck(G4, 0.3f, 0.2f), 0.18f);
        Put("NoMoreMoves", b, 0.5f);
    }
    // "TimeWarrning": one tick of the last seconds.
    {
        SynthBuffer b(0.18f);
        Tone t = Make(Wave::Square, NoteHz(A5), 0.05f, 0.3f, Env(0.002f, 0.03f, 0.5f, 0.05f));
        t.lowpass = 3000;
        b.Add(t);
        b.Add(Make(Wave::Sine, NoteHz(A6), 0.03f, 0.2f, Env(0.001f, 0.02f, 0.3f, 0.04f)));
        Put("TimeWarrning", b, 0.45f);
    }
    // "TargetIsReached": a bright rise.
    {
        SynthBuffer b(1.1f);
        Arpeggio(b, {G5, C6, E6}, 0, 0.09f, [](float n) { return Lead(n, 0.08f, 0.3f); });
        Tone pad = Make(Wave::Sine, 0, 0.4f, 0.3f, Env(0.01f, 0.15f, 0.6f, 0.3f));
        pad.detune = 6;
        b.Chord({NoteHz(C5), NoteHz(G5), NoteHz(E6)}, pad, 0.27f);
        b.Echo(0.13f, 0.3f, 0.25f);
        Put("TargetIsReached", b, 0.6f);
    }
    // "Tada": a short chord, then the answer.
    {
        SynthBuffer b(1.2f);
        Tone brass = Make(Wave::Saw, 0, 0.09f, 0.25f, Env(0.01f, 0.05f, 0.7f, 0.08f));
        brass.lowpass = 2200;
        brass.detune = 8;
        b.Chord({NoteHz(G4), NoteHz(B4), NoteHz(D5)}, brass, 0);
        // The same brass tone is lengthened for the answer: G major for 0.09 s resolves to a C
        // major held for 0.5 s.
        brass.duration = 0.5f;
        brass.envelope.release = 0.35f;
        b.Chord({NoteHz(C5), NoteHz(E5), NoteHz(G5), NoteHz(C6)}, brass, 0.16f);
        b.Add(Bell(C7, 0.2f, 0.15f), 0.16f);
        Put("Tada", b, 0.62f);
    }
    // "Buy": a bright till.
    {
        SynthBuffer b(0.6f);
        b.Add(Noise(0.02f, 0.3f, 6000));
        b.Add(Bell(E6, 0.06f, 0.4f), 0.02f);
        b.Add(Bell(B5 + 12, 0.2f, 0.4f), 0.1f);
        Put("Buy", b, 0.55f);
    }
    // "coinpick": the coin.
    {
        SynthBuffer b(0.45f);
        Tone t = Make(Wave::Square, NoteHz(B5), 0.05f, 0.3f, Env(0.002f, 0.02f, 0.8f, 0.02f));
        t.lowpass = 5000;
        b.Add(t);
        // The coin's second note is a fourth higher and rings longer; the filter set for the first
        // note still applies.
        t.frequency = NoteHz(E6);
        t.duration = 0.18f;
        t.envelope = Env(0.002f, 0.15f, 0.3f, 0.15f);
        b.Add(t, 0.06f);
        Put("coinpick", b, 0.45f);
    }
    // Combo praise: the longer the praise, the higher it climbs.
    const std::vector<std::pair<std::string, std::vector<float>>> praise = {
        {"Good", {C5, E5, G5}},
        {"Great", {D5, G5, B5, D6}},
        {"Excellent", {E5, G5, C6, E6, G6}},
        {"Amazing", {C5, E5, G5, C6, E6, G6, C7}},
        {"Sweet", {G4, C5, E5, G5, C6}},
        {"Delicious", {F5, A5, C6, F5 + 12, A6, C7}},
    };
    // These names must also stand in SoundNames, or the clips are registered without being grouped
    // for the assistant.
    for (const auto& [name, notes] : praise) {
        SynthBuffer b(0.9f);
        Arpeggio(b, notes, 0, 0.06f, [](float n) { return Bell(n, 0.08f, 0.35f); });
        b.Echo(0.12f, 0.3f, 0.2f);
        Put(name, b, 0.55f);
    }
}

// --- the music

Tone Drum(float hz, float toHz, float duration, float volume) {
    Tone t = Sweep(Wave::Sine, hz, toHz, duration, volume);
    // With sustain at 0 the drum dies away on its own over the decay, instead of holding a level
    // as Sweep's own envelope would.
    t.envelope = Env(0.001f, duration, 0.0f, 0.05f);
    return t;
}

Tone Hat(float volume) {
    Tone t = Noise(0.02f, volume, 0, 0, 7000);
    t.envelope = Env(0.001f, 0.02f, 0.0f, 0.03f);
    return t;
}

Tone Snare(float volume) {
    Tone t = Noise(0.08f, volume, 5000, 1500, 900);
    t.envelope = Env(0.001f, 0.08f, 0.0f, 0.06f);
    return t;
}

// The main menu: a calm, dreamy loop (Cmaj7 - Am7 - Fmaj7 - G6, twice).
void MenuMusic() {
    Sequencer s(84, 128);  // eight bars of sixteenths
    // The tones below are voices: pitch and length come from the Sequencer calls, which take steps
    // and note numbers, whereas SynthBuffer::Chord above is given frequencies.
    Tone pad = Make(Wave::Saw, 0, 1, 0.09f, Env(0.35f, 0.4f, 0.7f, 0.6f));
    pad.lowpass = 900;
    pad.detune = 10;
    Tone bass = Make(Wave::Triangle, 0, 1, 0.32f, Env(0.01f, 0.2f, 0.6f, 0.15f));
    bass.lowpass = 700;
    Tone arp = Pluck(0, 0.1f, 0.13f);
    Tone bell = Bell(0, 0.2f, 0.16f);
    const std::vector<std::vector<float>> chords = {
        {C4, E4, G4, B4}, {A3, C4, E4, G4}, {F3, A3, C4, E4}, {G3, B3, D4, E4}};
    const float roots[] = {C3, A2, F2, G2};
    for (int bar = 0; bar < 8; ++bar) {
        const int c = bar % 4;
        const int at = bar * 16;
        s.Chord(at, 15.5f, chords[c], pad);
        s.Note(at, 6, roots[c], bass);
        s.Note(at + 8, 4, roots[c] + 7, bass);
        s.Note(at + 12, 3, roots[c] + 12, bass);
        // A rolling arpeggio of the chord an octave up.
        for (int k = 0; k < 8; ++k) {
            Tone a = arp;
            a.pan = (k % 2) ? 0.35f : -0.35f;
            // (k * 3) % 4 visits the chord tones in the order 0, 3, 2, 1, so the Cmaj7 bar plays
            // C5, B5, G5, E5 and then the same again.
            s.Note(at + 2 * k, 1.5f, chords[c][(k * 3) % 4] + 12, a);
        }
        s.Hit(at + 4, Hat(0.04f));
        s.Hit(at + 12, Hat(0.04f));
    }
    // A slow, singing melody over the second half.
    const std::vector<std::pair<int, float>> melody = {{64, E5},  {70, G5},  {76, A5},  {80, G5},
                                                       {88, E5},  {94, D5},  {100, C5}, {108, D5},
                                                       {112, E5}, {118, G5}, {122, E5}};
    for (size_t i = 0; i < melody.size(); ++i) {
        // A note lasts until the next begins, less half a step: from step 64 to 70 it is 5.5
        // steps. The last one, at 122, is measured to the loop's end at 128.
        const int next = i + 1 < melody.size() ? melody[i + 1].first : 128;
        s.Note(melody[i].first, static_cast<float>(next - melody[i].first) - 0.5f, melody[i].second,
               bell);
    }
    // 0.357 s is half a beat at 84 beats a minute, so the product is three quarters of a beat,
    // about 0.536 s. It is written out by hand and has to change with the tempo.
    AudioLibrary::Register(s.Render("Menu", 0.6f, 0.357f * 1.5f, 0.35f, 0.25f));
}

// The board: a brighter, bouncing loop (F - G - Em - Am, then F - G - C - C).
void FieldMusic() {
    Sequencer s(108, 128);
    Tone pad = Make(Wave::Triangle, 0, 1, 0.1f, Env(0.05f, 0.3f, 0.6f, 0.3f));
    pad.detune = 8;
    Tone bass = Make(Wave::Square, 0, 1, 0.22f, Env(0.005f, 0.12f, 0.5f, 0.08f));
    bass.lowpass = 600;
    bass.duty = 0.35f;
    Tone arp = Make(Wave::Square, 0, 0.1f, 0.08f, Env(0.002f, 0.05f, 0.3f, 0.08f));
    arp.lowpass = 2600;
    arp.duty = 0.25f;
    Tone lead = Pluck(0, 0.2f, 0.2f);
    // Unlike the menu's tables, the chords and roots here are indexed by the bar itself, so each
    // needs eight entries.
    const std::vector<std::vector<float>> chords = {
        {F3, A3, C4, F4}, {G3, B3, D4, G4}, {E3, G3, B3, E4}, {A3, C4, E4, A4},
        {F3, A3, C4, F4}, {G3, B3, D4, G4}, {C4, E4, G4, C5}, {C4, E4, G4, C5}};
    const float roots[] = {F2, G2, E2, A2, F2, G2, C2 + 12, C2 + 12};
    for (int bar = 0; bar < 8; ++bar) {
        const int at = bar * 16;
        s.Chord(at, 7.5f, chords[bar], pad);
        s.Chord(at + 8, 7.5f, chords[bar], pad);
        // Bass: root, octave bounce.
        for (int k = 0; k < 8; ++k)
            s.Note(at + 2 * k, 1.2f, roots[bar] + ((k % 2) ? 12.0f : 0.0f), bass);
        // Sparkling arpeggio.
        for (int k = 0; k < 16; ++k) {
            Tone a = arp;
            // Pairs of steps alternate sides: 0 and 1 left, 2 and 3 right, while k % 4 climbs the
            // chord once every beat.
            a.pan = (k % 4 < 2) ? -0.4f : 0.4f;
            s.Note(at + k, 0.6f, chords[bar][k % 4] + 12, a);
        }
        // Drums: kick on 1 and 3, snare on 2 and 4, hats on the eighths.
        s.Hit(at, Drum(140, 45, 0.12f, 0.55f));
        s.Hit(at + 8, Drum(140, 45, 0.12f, 0.5f));
        s.Hit(at + 4, Snare(0.18f));
        s.Hit(at + 12, Snare(0.18f));
        // The hats land on the odd steps, 1 to 15, between the bass notes on the even ones.
        for (int k = 0; k < 8; ++k) s.Hit(at + 2 * k + 1, Hat(0.05f));
    }
    // A playful hook in bars 1-2 and 5-6, answered in bars 3-4 and 7-8.
    const std::vector<std::pair<int, float>> hook = {{0, A5},  {3, G5},  {6, F5},  {8, E5},
                                                     {10, F5}, {12, G5}, {16, D5}, {19, E5},
                                                     {22, F5}, {24, G5}, {28, B5}};
    const std::vector<std::pair<int, float>> answer = {
        {0, G5}, {3, E5}, {6, D5}, {8, E5}, {12, B4}, {16, C5}, {19, E5}, {22, A5}, {24, G5}};
    for (const int base : {0, 64}) {
        for (const auto& [step, note] : hook) s.Note(base + step, 2, note, lead);
        // Answers begin two bars after their hook. In the second round the note at step 24 becomes
        // C6 instead of G5, so the loop closes higher: that is absolute step 64 + 32 + 24 = 120.
        for (const auto& [step, note] : answer)
            s.Note(base + 32 + step, 2, base == 64 && step == 24 ? C6 : note, lead);
    }
    // Three quarters of a beat again, 60 / 108 * 0.75 = 0.417 s; the 108 repeats the Sequencer's
    // tempo and has to follow it.
    AudioLibrary::Register(s.Render("Field", 0.6f, 60.0f / 108 * 0.75f, 0.3f, 0.2f));
}

// The story map: a strolling tune in G (G - Em - C - D), between the calm menu and the
// busy board.
void MapMusic() {
    Sequencer s(96, 128);
    Tone pad = Make(Wave::Triangle, 0, 1, 0.08f, Env(0.2f, 0.3f, 0.7f, 0.4f));
    pad.detune = 6;
    Tone bass = Make(Wave::Triangle, 0, 1, 0.3f, Env(0.005f, 0.15f, 0.5f, 0.1f));
    bass.lowpass = 650;
    Tone step = Pluck(0, 0.12f, 0.12f);
    Tone flute = Make(Wave::Sine, 0, 1, 0.2f, Env(0.04f, 0.2f, 0.75f, 0.2f));
    const std::vector<std::vector<float>> chords = {
        {G3, B3, D4, G4}, {E3, G3, B3, E4}, {C4, E4, G4, C5}, {D4, F4 + 1, A4, D5}};
    const float roots[] = {G2, E2, C3, D3};
    for (int bar = 0; bar < 8; ++bar) {
        const int c = bar % 4;
        const int at = bar * 16;
        s.Chord(at, 15.5f, chords[c], pad);
        // A walking bass: root, fifth, octave, fifth.
        const float walk[] = {0, 7, 12, 7};
        // In the first bar this gives G2, D3, G3 and D3, one note on each beat.
        for (int k = 0; k < 4; ++k) s.Note(at + 4 * k, 3.5f, roots[c] + walk[k], bass);
        for (int k = 0; k < 4; ++k) {
            // The pan goes on a copy, and the plucks fall midway between the bass notes, at steps
            // 2, 6, 10 and 14.
            Tone p = step;
            p.pan = (k % 2) ? 0.3f : -0.3f;
            s.Note(at + 4 * k + 2, 1.5f, chords[c][(k + 1) % 4] + 12, p);
        }
        s.Hit(at + 2, Hat(0.03f));
        s.Hit(at + 10, Hat(0.03f));
    }
    const std::vector<std::pair<int, float>> tune = {
        {0, D5},  {4, G5},   {8, B5},   {12, A5},  {16, G5},     {20, E5},      {28, B4},
        {32, C5}, {36, E5},  {40, G5},  {44, E5},  {48, F5 + 1}, {52, A5},      {56, F5 + 1},
        {64, D5}, {68, G5},  {72, B5},  {76, D6},  {80, B5},     {84, G5},      {92, E5},
        {96, E5}, {100, G5}, {104, C6}, {108, B5}, {112, A5},    {116, F5 + 1}, {120, G5}};
    for (size_t i = 0; i < tune.size(); ++i) {
        const int next = i + 1 < tune.size() ? tune[i + 1].first : 128;
        s.Note(tune[i].first, static_cast<float>(next - tune[i].first) - 0.5f, tune[i].second,
               flute);
    }
    AudioLibrary::Register(s.Render("Map", 0.6f, 60.0f / 96 * 0.75f, 0.3f, 0.2f));
}

// Each name here needs an entry in kTrackMakers and a maker that renders under that same name;
// otherwise MakeTrack finds no clip for it.
const std::vector<std::string> kTracks = {"Menu", "Map", "Field"};

// Each track is made the first time it plays: the three together hold about ten
// megabytes of samples, and a game shows one page at a time.
using TrackMaker = void (*)();
const std::pair<const char*, TrackMaker> kTrackMakers[] = {
    {"Menu", MenuMusic}, {"Map", MapMusic}, {"Field", FieldMusic}};

// Returns the registered clip when there is one, so a track is rendered once while the library
// keeps it. Otherwise the matching maker runs and its clip is looked up; an unknown name gives
// null.
std::shared_ptr<const engine::AudioClip> MakeTrack(const std::string& name) {
    if (auto clip = AudioLibrary::Find(name)) return clip;
    for (const auto& [trackName, make] : kTrackMakers)
        if (name == trackName) {
            make();
            return AudioLibrary::Find(name);
        }
    return nullptr;
}

// Groups the clips "Name#1", "Name#2" under "Name".
std::vector<Sound> Group(const std::vector<std::string>& names) {
    // The result holds one Sound per name in the given order, and a name with no registered clip
    // still gets an entry with an empty list.
    std::vector<Sound> out;
    std::map<std::string, size_t> index;
    for (const std::string& n : names) {
        out.push_back({n, {}});
        index[n] = out.size() - 1;
    }
    for (const std::string& clip : AudioLibrary::Names()) {
        // A name without # is kept whole, because find then returns npos and substr takes
        // everything. Clips whose base name was not asked for are skipped.
        const std::string base = clip.substr(0, clip.find('#'));
        const auto it = index.find(base);
        if (it != index.end()) out[it->second].clips.push_back(AudioLibrary::Find(clip));
    }
    return out;
}

bool gEffectsMade = false;

void RegisterEffects() {
    // The flag alone is not enough: if the library no longer holds the effects, they have to be
    // made again. StoneCrush stands in for the whole set, and the flag is set only after all six
    // groups are done.
    if (gEffectsMade && AudioLibrary::Has("StoneCrush")) return;
    ChipSounds();
    BlockSounds();
    MoveSounds();
    BombSounds();
    BoosterSounds();
    JingleSounds();
    gEffectsMade = true;
}

}  // namespace

// Base names without variant numbers, spelled just as the effects register them, JellyrHit and
// TimeWarrning included: a name changed on one side only leaves a Sound with no clips. The list is
// built once, and the reference stays valid.
const std::vector<std::string>& SoundNames() {
    static const std::vector<std::string> names = {
        "ChipHit",
        "ChipCrush",
        "StoneCrush",
        "SugarCreate",
        "SugarCrush",
        "BlockHit",
        "BlockCrush",
        "WeedCrush",
        "WeedCreate",
        "JellyCrush",
        "JellyrHit",
        "SwapSuccess",
        "SwapFailed",
        "Shuffle",
        "Click",
        "CreateBomb",
        "CreateCrossBomb",
        "CreateColorBomb",
        "BombCrush",
        "CrossBombCrush",
        "ColorBombCrush",
        "RainbowHeartCreate",
        "RainbowHeartCrush",
        "LadybirdCreate",
        "LadybirdCrush",
        "YouWin",
        "YouLose",
        "NoMoreMoves",
        "TimeWarrning",
        "TargetIsReached",
        "Tada",
        "Buy",
        "coinpick",
        "MagicFinger",
        "RocketShot",
        "Star",
        "Good",
        "Great",
        "Excellent",
        "Amazing",
        "Sweet",
        "Delicious",
    };
    return names;
}

const std::vector<std::string>& TrackNames() {
    return kTracks;
}

// Renders the music up front as well, whereas CreateAudioAssistant leaves each track for its first
// use.
void RegisterSounds() {
    RegisterEffects();
    for (const std::string& track : kTracks) MakeTrack(track);
}

engine::GameObject* CreateAudioAssistant(engine::GameObject* parent) {
    // Has to come before Group, which can only collect clips already in the library.
    RegisterEffects();
    engine::Runtime& runtime = engine::Runtime::Current();
    // Built inactive, so the assistant wakes with its lists and both sources in place.
    engine::GameObject* o = runtime.CreateObject("AudioAssistant", parent);
    o->SetActive(false);
    // The first of the two sources is the looping one for music; the second keeps its default
    // settings.
    engine::AudioSource* music = o->AddComponent<engine::AudioSource>();
    music->loop = true;
    o->AddComponent<engine::AudioSource>();
    AudioAssistant* assistant = o->AddComponent<AudioAssistant>();
    assistant->sounds = Group(SoundNames());
    // Tracks not made yet get empty clip lists here; the makeTrack callback is what supplies them
    // later.
    assistant->tracks = Group(TrackNames());
    assistant->makeTrack = MakeTrack;
    o->SetActive(true);
    return o;
}

}  // namespace content
