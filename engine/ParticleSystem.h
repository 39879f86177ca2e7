#pragma once
// Simple particles (sparks of a burst chip, confetti): emitted from the object's
// position in a cone, pulled by gravity, fading from start to end colour and size
// over their life. Runs the same headless (the simulation is in Update, drawing is
// separate). Each system draws from its own random stream, seeded with one draw
// from the scene's random source when it wakes (unless `seed` is set), so runs
// with one seed repeat bit for bit.
//
//   auto* p = fx->AddComponent<ParticleSystem>();
//   p->startColor = Color::Hex(0xffd040);
//   p->endColor = Color::Hex(0xff6020, 0);
//   p->speedMin = 1; p->speedMax = 3;
//   p->Emit(24);                      // a burst now
//   p->destroyWhenDone = true;        // the object goes once the last one has faded
#include <string>
#include <vector>

#include "engine/Renderer.h"
#include "engine/Time.h"

namespace engine {

class ParticleSystem : public Renderer {
  public:
    struct Particle {
        Vec2 position;  // world units (local units when !useWorldSpace)
        Vec2 velocity;
        float age = 0;
        float lifetime = 1;
        float rotation = 0;  // degrees
        float spin = 0;      // degrees per second
        float sizeFactor = 1;
    };
    struct Burst {
        float time = 0;  // seconds after Play
        int count = 10;
    };

    // --- emission
    float lifetimeMin = 0.5f, lifetimeMax = 1.0f;  // seconds
    float speedMin = 1, speedMax = 3;              // world units per second
    float direction = 90;                          // degrees, 0 = +x, counter-clockwise
    float spread = 360;                            // full cone angle in degrees
    float emitRadius = 0;                          // particles start within this circle
    float rate = 0;                                // per second while playing
    std::vector<Burst> bursts;                     // played by Play()
    float duration = 1;                            // seconds of one play
    bool loop = false;
    bool playOnAwake = false;
    int maxParticles = 500;
    // --- motion
    Vec2 gravity{0, 0};  // world units per second squared
    float drag = 0;      // fraction of speed lost per second
    float spinMin = 0, spinMax = 0;
    bool useWorldSpace = true;  // false: particles follow the object
    bool useUnscaledTime = false;
    // --- look
    std::string sprite;  // empty: a soft round dot
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0);
    float startSize = 0.2f, endSize = 0.05f;  // world units
    float sizeVariation = 0;                  // 0..1, random shrink per particle
    // --- lifetime of the object
    bool destroyWhenDone = false;
    uint64_t seed = 0;  // 0: taken from the scene's random source on Awake

    void Emit(int count);
    void Play();
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    bool isPlaying() const { return playing_; }
    // Playing or with particles left.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    // Advances the simulation; Update calls it with the frame time.
    void Simulate(float dt);
    void BuildDraw(const WorldView& view, DrawList& out) const override;

  protected:
    void Awake() override;
    void Update() override;

  private:
    void Spawn(int count);
    std::vector<Particle> particles_;
    RandomSource random_;
    bool seeded_ = false;
    bool everAlive_ = false;
    bool playing_ = false;
    float playTime_ = 0;
    float rateCarry_ = 0;
    size_t nextBurst_ = 0;
};

}  // namespace engine
