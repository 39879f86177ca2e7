/*
 * Simulates short-lived particles on the CPU and draws each as a tinted sprite. Play starts the
 * clock, Update advances it through Simulate, and Spawn creates particles for the steady rate, the
 * timed bursts and Emit. Positions are stored in world or local space depending on useWorldSpace,
 * and BuildDraw has to read them with the same setting. Random numbers come from one generator per
 * system, seeded once before its first use.
 */
#include "engine/ParticleSystem.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "engine/Object.h"
#include "engine/Sprite.h"

namespace engine {
namespace {

const std::string& DotSprite() {
    static const std::string name = "$particle-dot";
    // Registered on first need. The dot is white, so the particle's colour shows unaltered when it
    // tints the sprite.
    if (!SpriteLibrary::Has(name)) {
        SpriteLibrary::Register(
            name,
            [](cairo_t* cr, int w, int h) {
                const double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0;
                cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
                cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
                cairo_pattern_add_color_stop_rgba(g, 0.55, 1, 1, 1, 0.85);
                cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
                cairo_set_source(cr, g);
                cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
                cairo_fill(cr);
                cairo_pattern_destroy(g);
            },
            {32, 32}, 32);
    }
    return name;
}

}  // namespace

void ParticleSystem::Awake() {
    // Seeding comes before Play, which may spawn at once. A nonzero seed makes the sequence
    // repeatable; 0 draws one from the shared source.
    if (!seeded_) {
        random_.Seed(seed != 0 ? seed : Random::Source().NextU32());
        seeded_ = true;
    }
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    // everAlive_ keeps a system that has not been started yet from destroying its object.
    if (destroyWhenDone && everAlive_ && !IsAlive()) gameObject().Destroy();
}

void ParticleSystem::Play() {
    playing_ = true;
    everAlive_ = true;
    playTime_ = 0;
    rateCarry_ = 0;
    nextBurst_ = 0;
    // nextBurst_ moves through the list in one direction, so the bursts must be in time order. The
    // stable sort keeps the given order for equal times.
    std::stable_sort(bursts.begin(), bursts.end(),
                     [](const Burst& a, const Burst& b) { return a.time < b.time; });
    // Bursts at time 0 appear immediately instead of waiting for the next Simulate.
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= 0)
        Spawn(bursts[nextBurst_++].count);
}

void ParticleSystem::Stop(bool clear) {
    // Without clear the living particles finish their time, since Simulate still ages them while
    // not playing.
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    everAlive_ = true;
    Spawn(count);
}

void ParticleSystem::Spawn(int count) {
    if (!seeded_) {
        // Reached when Play or Emit runs before Awake. Awake then finds seeded_ set and keeps this
        // sequence.
        random_.Seed(seed != 0 ? seed : 1);
        seeded_ = true;
    }
    const GameObject& o = gameObject();
    // In local space particles start around the zero point, and the object's transform is applied
    // when drawing.
    const Vec2 origin = useWorldSpace ? o.position().xy() : Vec2{};
    const float baseAngle = direction + (useWorldSpace ? o.rotation() : 0);
    // At maxParticles the remainder of the count is dropped, not postponed.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        // The spread is centred on the direction: direction 90 with spread 30 gives angles from 75
        // to 105.
        const float a = (baseAngle + random_.Range(-spread / 2, spread / 2)) * kDeg2Rad;
        const float speed = random_.Range(speedMin, speedMax);
        p.velocity = {std::cos(a) * speed, std::sin(a) * speed};
        p.position = origin;
        if (emitRadius > 0) {
            // The square root spreads particles evenly over the disc instead of crowding the
            // centre: a value of 0.25 gives half the radius, which encloses a quarter of the area.
            const float r = emitRadius * std::sqrt(random_.Value());
            const float b = random_.Range(0.0f, 2 * kPi);
            p.position += Vec2{std::cos(b) * r, std::sin(b) * r};
        }
        // The lower bound keeps age / lifetime in BuildDraw from dividing by zero.
        p.lifetime = std::max(1e-3f, random_.Range(lifetimeMin, lifetimeMax));
        p.rotation = random_.Range(0.0f, 360.0f);
        p.spin = random_.Range(spinMin, spinMax);
        p.sizeFactor = 1 - sizeVariation * random_.Value();
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    // With drag 2 a step of 0.1 keeps 0.8 of the velocity. The lower bound makes a long step stop
    // the particle rather than reverse it.
    const float keep = std::max(0.0f, 1 - drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.velocity = p.velocity * keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    // Removing the dead before spawning frees their places under maxParticles. New particles start
    // at age 0 and first move in the next step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    playTime_ += dt;
    rateCarry_ += rate * dt;
    if (rateCarry_ >= 1) {
        // Whole particles are spawned and the fraction carried over: rate 10 with steps of 0.25
        // gives 2.5, so 2 now, and 3 in the next step.
        const int n = static_cast<int>(rateCarry_);
        rateCarry_ -= n;
        Spawn(n);
    }
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= playTime_)
        Spawn(bursts[nextBurst_++].count);
    if (playTime_ >= duration) {
        if (loop && duration > 0) {
            // Subtracting keeps the overshoot, so the rhythm does not drift: 2.05 with duration 2
            // continues at 0.05. Bursts at time 0 fire again in the next step.
            playTime_ -= duration;
            nextBurst_ = 0;
        } else {
            playing_ = false;
        }
    }
}

void ParticleSystem::BuildDraw(const WorldView& view, DrawList& out) const {
    if (particles_.empty()) return;
    const GameObject& o = gameObject();
    const std::string& spriteName = sprite.empty() ? DotSprite() : sprite;
    for (const Particle& p : particles_) {
        const float t = Mathf::Clamp01(p.age / p.lifetime);
        // The colour over the lifetime is multiplied by the component's own color, so that tints
        // or fades the whole system.
        Color c = Color::Lerp(startColor, endColor, t) * color;
        if (c.a <= 0.002f) continue;
        // World size becomes pixels here; the checks around it skip particles too faint or too
        // small to see.
        const float size =
            Mathf::LerpUnclamped(startSize, endSize, t) * p.sizeFactor * view.pixelsPerUnit;
        if (size < 0.5f) continue;
        // Local positions pass through the object's present transform, so those particles follow
        // it, while world positions stay behind.
        const Vec3 world = useWorldSpace ? Vec3(p.position) : o.TransformPoint(Vec3(p.position));
        DrawItem item;
        item.kind = DrawItem::Kind::Sprite;
        item.sprite = spriteName;
        item.color = c;
        item.center = view.ToScreen(world);
        item.size = {size, size};
        item.angle = p.rotation;
        const Vec2 tex = SpriteLibrary::TextureSizeFor(item.size);
        item.texW = static_cast<int>(tex.x);
        item.texH = static_cast<int>(tex.y);
        out.items.push_back(std::move(item));
    }
}

}  // namespace engine
