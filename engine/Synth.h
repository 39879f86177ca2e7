#pragma once
// A small synthesiser that makes the game's sounds and music at start-up, so no
// recorded audio ships with the game. A Tone is one note of one oscillator with an
// envelope, an optional pitch sweep and filters; a SynthBuffer mixes tones at given
// times; a Sequencer lays notes on a step grid and renders a seamless loop.
//
//   SynthBuffer b(0.4f);
//   b.Add({.wave = Wave::Triangle, .frequency = NoteHz(76), .duration = 0.08f});
//   b.Normalize(0.6f);
//   AudioLibrary::Register(b.ToClip("coinpick"));
//
// Everything is deterministic: noise comes from a fixed seed per tone.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/AudioClip.h"

namespace engine {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Attack, decay to the sustain level while the note is held, release after it.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.08f;
    float sustain = 0.6f;  // 0..1
    float release = 0.1f;
    // The level at `t` seconds into a note held for `hold` seconds.
    float Level(float t, float hold) const;
};

struct Tone {
    Wave wave = Wave::Sine;
    float frequency = 440;   // Hz at the start
    float frequencyEnd = 0;  // Hz at the end of the hold: an exponential sweep (0: none)
    float duration = 0.2f;   // seconds held; the release follows
    float volume = 0.5f;
    Envelope envelope;
    float duty = 0.5f;       // of a square wave
    float vibratoHz = 0;     // pitch wobble
    float vibratoDepth = 0;  // in semitones
    float detune = 0;        // cents: adds a second, detuned oscillator (chorus)
    float lowpass = 0;       // cutoff in Hz at the start (0: open)
    float lowpassEnd = 0;    // cutoff at the end of the note (0: as at the start)
    float highpass = 0;      // cutoff in Hz (0: none)
    float pan = 0;           // -1 left .. 1 right (stereo buffers)
    uint32_t seed = 1;       // of the noise

    float length() const { return duration + envelope.release; }
};

// MIDI note number to Hz (69 = A4 = 440 Hz).
float NoteHz(float midiNote);

// For a program that plays no sound (the simulator): buffers made while it is on hold
// no samples and mix nothing, so the game's clips keep their names but cost nothing.
void SetSilentSynthesis(bool silent);

class SynthBuffer {
  public:
    explicit SynthBuffer(float seconds, int channels = 1, int sampleRate = AudioClip::kSampleRate);

    int frames() const { return frames_; }
    int channels() const { return channels_; }
    int sampleRate() const { return rate_; }
    float seconds() const { return static_cast<float>(frames_) / rate_; }
    // When set, what sounds past the end comes round to the start (seamless loops).
    bool wrap = false;

    // Mixes a tone in, starting `at` seconds from the start.
    void Add(const Tone& tone, float at = 0);
    // A chord: the tone at each frequency, `strum` seconds apart.
    void Chord(const std::vector<float>& frequencies, Tone tone, float at = 0, float strum = 0);
    // A feedback echo: gives a dry sound some room.
    void Echo(float delaySeconds, float feedback, float mix);
    // Scales so the loudest sample is `peak` (0 < peak <= 1).
    void Normalize(float peak);
    // Softly bends samples above `threshold` so nothing exceeds 1.
    void Limit(float threshold = 0.8f);
    void FadeIn(float seconds);
    void FadeOut(float seconds);
    float Peak() const;

    const std::vector<float>& samples() const { return data_; }
    AudioClip ToClip(std::string name) const;

  private:
    void Mix(int frame, float left, float right);

    bool silent_;
    int frames_;
    int channels_;
    int rate_;
    std::vector<float> data_;
};

// Notes on a grid of steps (sixteenth notes by default) rendered into a loop.
class Sequencer {
  public:
    Sequencer(float bpm, int steps, int stepsPerBeat = 4);
    float stepSeconds() const { return 60.0f / bpm_ / stepsPerBeat_; }
    float seconds() const { return stepSeconds() * steps_; }

    // `instrument` gives everything but pitch and duration.
    void Note(int step, float lengthSteps, float midiNote, const Tone& instrument);
    void Chord(int step, float lengthSteps, const std::vector<float>& midiNotes,
               const Tone& instrument, float strumSteps = 0);
    // A sound that keeps its own pitch and duration (drums).
    void Hit(int step, const Tone& sound);

    // Renders the loop: tails wrap round, an echo adds room, the peak is `peak`.
    AudioClip Render(std::string name, float peak = 0.7f, float echoSeconds = 0,
                     float echoFeedback = 0.3f, float echoMix = 0.25f) const;

  private:
    struct Event {
        float at;
        Tone tone;
    };
    float bpm_;
    int steps_;
    int stepsPerBeat_;
    std::vector<Event> events_;
};

}  // namespace engine
