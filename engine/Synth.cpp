/*
 * Computes sound samples in plain arithmetic and packs them into audio clips. SynthBuffer::Add
 * runs a tone through oscillator, filters, envelope and pan, and Mix sums the result into one
 * interleaved float array that the echo, level and fade steps then change in place. Sequencer only
 * gathers tones with start times until Render plays them into a fresh stereo buffer. The silent
 * switch is read when a buffer is made, so it has to be set before that.
 */
#include "engine/Synth.h"

#include <algorithm>
#include <cmath>

#include "engine/Math.h"

namespace engine {
namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// Smooths the step of a square or saw over one sample, so high notes do not alias
// into a harsh buzz.
float PolyBlep(float t, float dt) {
    // t is the phase and dt its step per sample. A saw at phase 0 would be -1; the -1 returned
    // here is subtracted and gives 0, the middle of the jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

float Oscillate(Wave wave, float phase, float dt, float duty, uint32_t& noise) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Triangle:
            return 4 * std::fabs(phase - 0.5f) - 1;
        case Wave::Saw:
            return 2 * phase - 1 - PolyBlep(phase, dt);
        case Wave::Square: {
            float v = phase < duty ? 1.0f : -1.0f;
            v += PolyBlep(phase, dt);
            // The falling edge sits at duty, so the phase is shifted to put that edge at 0.
            v -= PolyBlep(std::fmod(phase + 1 - duty, 1.0f), dt);
            // With duty 0.25 the mean is -0.5, so the levels become 1.5 and -0.5.
            return v - (2 * duty - 1);  // a narrow pulse is off-centre: keep it on 0
        }
        case Wave::Noise:
            // A xorshift step: a state of 0 would stay 0, so Add starts it non-zero.
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            return static_cast<float>(noise) / 2147483648.0f - 1;
    }
    return 0;
}

}  // namespace

float Envelope::Level(float t, float hold) const {
    if (t < 0) return 0;
    const auto held = [this](float x) {
        if (x < attack) return attack > 0 ? x / attack : 1.0f;
        if (x < attack + decay) return 1 - (1 - sustain) * (decay > 0 ? (x - attack) / decay : 1);
        return sustain;
    };
    if (t < hold) return held(t);
    if (release <= 0) return 0;
    const float r = (t - hold) / release;
    if (r >= 1) return 0;
    const float fall = 1 - r;
    // Falls from the level reached at release, so a note let go during its attack does not jump.
    // From 0.6, halfway through the release gives 0.6 * 0.25 = 0.15.
    return held(hold) * fall * fall;  // a curved release sounds natural
}

float NoteHz(float midiNote) {
    return 440.0f * std::pow(2.0f, (midiNote - 69) / 12.0f);
}

namespace {
bool gSilent = false;
}  // namespace

void SetSilentSynthesis(bool silent) {
    gSilent = silent;
}

// At least one frame is kept, and channel counts other than 2 become 1. A silent buffer has its
// length but no data, so code that indexes data_ by frame must return early.
SynthBuffer::SynthBuffer(float seconds, int channels, int sampleRate)
    : silent_(gSilent),
      frames_(std::max(1, static_cast<int>(std::lround(seconds * sampleRate)))),
      channels_(channels == 2 ? 2 : 1),
      rate_(sampleRate),
      data_(silent_ ? 0 : static_cast<size_t>(frames_) * channels_, 0.0f) {}

void SynthBuffer::Mix(int frame, float left, float right) {
    if (frame >= frames_) {
        if (!wrap) return;
        frame %= frames_;
    }
    if (frame < 0) return;
    if (channels_ == 1) {
        // Centre pan gives both gains 1, so halving the sum keeps a mono tone at its own level.
        data_[frame] += 0.5f * (left + right);
    } else {
        data_[2 * static_cast<size_t>(frame)] += left;
        data_[2 * static_cast<size_t>(frame) + 1] += right;
    }
}

void SynthBuffer::Add(const Tone& tone, float at) {
    if (silent_) return;
    const int start = static_cast<int>(std::lround(at * rate_));
    const int count = static_cast<int>(std::ceil(tone.length() * rate_));
    if (count <= 0 || tone.frequency <= 0) return;
    // Equal-power pan.
    const float angle = (std::clamp(tone.pan, -1.0f, 1.0f) + 1) * 0.25f * kPi;
    // The factor is the square root of 2: the centre gets 1 on both sides, a hard left 1.414 and
    // 0.
    const float gainL = std::cos(angle) * 1.41421356f, gainR = std::sin(angle) * 1.41421356f;
    const float hold = std::max(tone.duration, 0.0f);
    // Kept as a logarithm so pitch moves evenly: 440 to 880 Hz passes 622 Hz halfway through the
    // hold.
    const float sweepRatio =
        tone.frequencyEnd > 0 ? std::log(tone.frequencyEnd / tone.frequency) : 0.0f;
    const float detuneRatio = std::pow(2.0f, tone.detune / 1200.0f);
    const float lpEnd = tone.lowpassEnd > 0 ? tone.lowpassEnd : tone.lowpass;
    float phase = 0, phase2 = 0.37f;  // the second voice starts off-phase
    float lp = 0, hpState = 0;
    uint32_t noise = tone.seed ? tone.seed * 2654435761u : 1u;
    if (!noise) noise = 1;
    const float dtSec = 1.0f / rate_;
    float lpA = 1 - std::exp(-kTwoPi * std::min(tone.lowpass, 0.45f * rate_) * dtSec);
    const float hpA = 1 - std::exp(-kTwoPi * tone.highpass * dtSec);
    for (int i = 0; i < count; ++i) {
        const float t = i * dtSec;
        const float progress = hold > 0 ? std::min(1.0f, t / hold) : 1.0f;
        float freq =
            sweepRatio != 0 ? tone.frequency * std::exp(sweepRatio * progress) : tone.frequency;
        if (tone.vibratoDepth > 0 && tone.vibratoHz > 0)
            freq *=
                std::pow(2.0f, tone.vibratoDepth / 12.0f * std::sin(kTwoPi * tone.vibratoHz * t));
        // At most half a cycle per sample, so one subtraction is enough to wrap the phase.
        const float dt = std::min(0.5f, freq * dtSec);
        float v = Oscillate(tone.wave, phase, dt, tone.duty, noise);
        phase += dt;
        if (phase >= 1) phase -= 1;
        // Noise has no pitch to detune, and a second call would take an extra value from its
        // shared state.
        if (tone.detune != 0 && tone.wave != Wave::Noise) {
            const float dt2 = std::min(0.5f, dt * detuneRatio);
            v = 0.5f * (v + Oscillate(tone.wave, phase2, dt2, tone.duty, noise));
            phase2 += dt2;
            if (phase2 >= 1) phase2 -= 1;
        }
        if (tone.lowpass > 0) {
            if (lpEnd != tone.lowpass) {
                const float cutoff =
                    tone.lowpass + (lpEnd - tone.lowpass) * std::min(1.0f, t / tone.length());
                lpA = 1 - std::exp(-kTwoPi * std::min(cutoff, 0.45f * rate_) * dtSec);
            }
            lp += lpA * (v - lp);
            v = lp;
        }
        if (tone.highpass > 0) {
            // The state follows the low part of the sound; taking it away leaves the high part.
            hpState += hpA * (v - hpState);
            v -= hpState;
        }
        v *= tone.volume * tone.envelope.Level(t, hold);
        Mix(start + i, v * gainL, v * gainR);
    }
}

void SynthBuffer::Chord(const std::vector<float>& frequencies, Tone tone, float at, float strum) {
    float when = at;
    const float base = tone.pan;
    int k = 0;
    for (float f : frequencies) {
        tone.frequency = f;
        tone.seed += 7;
        // Spread the notes a little across the stereo field.
        tone.pan = std::clamp(base + ((k % 3) - 1) * 0.25f, -1.0f, 1.0f);
        Add(tone, when);
        when += strum;
        ++k;
    }
}

void SynthBuffer::Echo(float delaySeconds, float feedback, float mix) {
    if (silent_) return;
    const int delay = static_cast<int>(std::lround(delaySeconds * rate_));
    if (delay <= 0 || delay >= frames_ || mix <= 0) return;
    const float fb = std::clamp(feedback, 0.0f, 0.9f);
    std::vector<float> wet(data_.size(), 0.0f);
    // Two passes round a wrapping buffer let the echo of the end reach the start.
    const int passes = wrap ? 2 : 1;
    // wet feeds on itself, so frames go upward and an echo is ready before its repeat reads it.
    // One sample of 1 with feedback 0.5 and mix 0.4 comes back as 0.4, 0.2, 0.1.
    for (int p = 0; p < passes; ++p)
        for (int f = 0; f < frames_; ++f) {
            int src = f - delay;
            if (src < 0) {
                if (!wrap) continue;
                src += frames_;
            }
            for (int c = 0; c < channels_; ++c) {
                // Stereo echoes bounce between the sides.
                const int from = channels_ == 2 ? 1 - c : c;
                const size_t i = static_cast<size_t>(f) * channels_ + c;
                const size_t j = static_cast<size_t>(src) * channels_ + from;
                wet[i] = data_[j] + fb * wet[j];
            }
        }
    for (size_t i = 0; i < data_.size(); ++i) data_[i] += mix * wet[i];
}

float SynthBuffer::Peak() const {
    float peak = 0;
    for (float s : data_) peak = std::max(peak, std::fabs(s));
    return peak;
}

void SynthBuffer::Normalize(float peak) {
    const float p = Peak();
    // A silent or empty buffer stays as it is instead of being divided by zero.
    if (p <= 1e-9f) return;
    const float gain = std::clamp(peak, 0.0f, 1.0f) / p;
    for (float& s : data_) s *= gain;
}

void SynthBuffer::Limit(float threshold) {
    const float th = std::clamp(threshold, 0.1f, 0.99f);
    const float room = 1 - th;
    for (float& s : data_) {
        const float a = std::fabs(s);
        if (a <= th) continue;
        // Starts with slope 1 at the threshold, so there is no kink. With 0.8, a sample of 1.0
        // becomes 0.8 + 0.2 * tanh(1), about 0.95.
        const float bent = th + room * std::tanh((a - th) / room);
        s = s < 0 ? -bent : bent;
    }
}

void SynthBuffer::FadeIn(float seconds) {
    if (silent_) return;
    const int n = std::min(frames_, static_cast<int>(seconds * rate_));
    // With n = 4 the gains are 0, 0.25, 0.5, 0.75; FadeOut mirrors them from the last frame. A
    // zero or negative n skips the loop.
    for (int f = 0; f < n; ++f)
        for (int c = 0; c < channels_; ++c)
            data_[static_cast<size_t>(f) * channels_ + c] *= static_cast<float>(f) / n;
}

void SynthBuffer::FadeOut(float seconds) {
    if (silent_) return;
    const int n = std::min(frames_, static_cast<int>(seconds * rate_));
    for (int k = 0; k < n; ++k) {
        const int f = frames_ - 1 - k;
        for (int c = 0; c < channels_; ++c)
            data_[static_cast<size_t>(f) * channels_ + c] *= static_cast<float>(k) / n;
    }
}

AudioClip SynthBuffer::ToClip(std::string name) const {
    return AudioClip(std::move(name), data_, channels_, rate_);
}

Sequencer::Sequencer(float bpm, int steps, int stepsPerBeat)
    : bpm_(bpm > 0 ? bpm : 120),
      steps_(std::max(1, steps)),
      stepsPerBeat_(std::max(1, stepsPerBeat)) {}

void Sequencer::Note(int step, float lengthSteps, float midiNote, const Tone& instrument) {
    Tone t = instrument;
    // Taken before the pitch is replaced, so a sweep keeps its interval: 440 to 220 Hz played at
    // 880 ends at 440.
    const float ratio = t.frequencyEnd > 0 ? t.frequencyEnd / t.frequency : 0;
    t.frequency = NoteHz(midiNote);
    if (ratio > 0) t.frequencyEnd = t.frequency * ratio;
    t.duration = std::max(0.01f, lengthSteps * stepSeconds());
    // The event count varies the seed, so repeated noise notes differ.
    t.seed = instrument.seed + static_cast<uint32_t>(events_.size()) * 31u;
    events_.push_back({step * stepSeconds(), t});
}

void Sequencer::Chord(int step, float lengthSteps, const std::vector<float>& midiNotes,
                      const Tone& instrument, float strumSteps) {
    const float base = instrument.pan;
    for (size_t k = 0; k < midiNotes.size(); ++k) {
        Tone t = instrument;
        t.pan = std::clamp(base + (static_cast<int>(k % 3) - 1) * 0.3f, -1.0f, 1.0f);
        Note(step, lengthSteps, midiNotes[k], t);
        // Note has just appended this event, so the strum delay goes on the last one.
        events_.back().at += k * strumSteps * stepSeconds();
    }
}

void Sequencer::Hit(int step, const Tone& sound) {
    Tone t = sound;
    t.seed = sound.seed + static_cast<uint32_t>(events_.size()) * 31u;
    events_.push_back({step * stepSeconds(), t});
}

AudioClip Sequencer::Render(std::string name, float peak, float echoSeconds, float echoFeedback,
                            float echoMix) const {
    SynthBuffer b(seconds(), 2);
    // The wrap flag has to be set before tones and echo, and the echo comes before Normalize so
    // the peak counts it.
    b.wrap = true;
    for (const Event& e : events_) b.Add(e.tone, e.at);
    if (echoSeconds > 0) b.Echo(echoSeconds, echoFeedback, echoMix);
    b.Normalize(peak);
    return b.ToClip(std::move(name));
}

}  // namespace engine
