/*
 * Registers the engine templates of the boosters, their rockets and the rocket's target mark. A
 * booster template adds the logic component, and those with a moving picture also build a piece: a
 * child with an animation clip whose own children carry the sprites. Clips find these children by
 * name, so "Picture", "Glow" and "Spark" must be spelled alike in the clip and in the template.
 * The booster gets a pointer to its piece to place it, while rocket boosters hold the names of
 * templates registered here. RegisterBoosterTemplates is the entry point and registers the art
 * first.
 */
#include "content/BoosterTemplates.h"

#include <memory>

#include "content/BoosterArt.h"
#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/Object.h"
#include "engine/ParticleSystem.h"
#include "engine/Physics2D.h"
#include "engine/Runtime.h"
#include "engine/Sprite.h"
#include "screens/ParticleEffect.h"
#include "services/ProjectParameters.h"
#include "specials/BoosterBomb.h"
#include "specials/BoosterCut.h"
#include "specials/BoosterRocket.h"
#include "specials/BoosterSwitch.h"
#include "specials/SUBoosterButton.h"

using engine::AnimationClip;
using engine::GameObject;
using engine::Interpolation;
using engine::Vec2;
using engine::Vec3;

namespace content {
namespace {

// Over the chips and their effects.
constexpr const char* kLayer = "Foreground";

// Adds a child that shows one sprite in the boosters' layer. `name` is what a clip refers to, and
// a higher `order` draws in front of the piece's other sprites.
engine::SpriteRenderer* Sprite(GameObject& parent, const char* name, const char* sprite, Vec2 size,
                               int order = 0) {
    GameObject* o = parent.runtime().CreateObject(name, &parent);
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    r->sprite = sprite;
    r->size = size;
    r->sortingLayer = kLayer;
    r->sortingOrder = order;
    return r;
}

// The booster's animation piece: a child placed on the target by the booster, whose
// own children the clip moves, so the clip never fights the placing.
GameObject* Piece(GameObject& booster, const char* name, AnimationClip clip) {
    GameObject* piece = booster.runtime().CreateObject(name, &booster);
    auto* anim = piece->AddComponent<engine::Animation>();
    // The clip is finished before it becomes shared and const, and its name is copied out before
    // the move empties it.
    clip.Finish();
    anim->clip = clip.name;
    anim->AddClip(std::make_shared<const AnimationClip>(std::move(clip)));
    return piece;
}

// The finger comes down onto the chip, taps it twice, and the chip glows as it
// turns special at `change` seconds.
AnimationClip PointClip(float change) {
    AnimationClip clip("Point");
    // With `change` 1 the finger touches down at 0.35 s, lifts until 0.65 s, taps again at 0.8 s
    // and is gone at 1.3 s. The keys stay in order only while `change` is above 0.5; at or below
    // that the second tap would no longer come before `change`.
    const float t = change;
    clip.Position("Picture",
                  {{0, Vec3(0, 1.3f, 0)},
                   {0.35f, Vec3(0, 0.42f, 0)},
                   {t * 0.45f + 0.2f, Vec3(0, 0.58f, 0)},
                   {t * 0.6f + 0.2f, Vec3(0, 0.42f, 0)},
                   {t, Vec3(0, 0.5f, 0)},
                   {t + 0.3f, Vec3(0, 0.9f, 0)}},
                  Interpolation::Smooth);
    clip.Alpha("Picture", {{0, 0}, {0.2f, 1}, {t, 1}, {t + 0.3f, 0}}, Interpolation::Smooth);
    clip.Scale("Glow", {{0, 0.0f}, {t - 0.15f, 0.2f}, {t + 0.1f, 1.7f}}, Interpolation::Smooth);
    clip.Alpha("Glow", {{0, 0}, {t - 0.15f, 0.9f}, {t + 0.3f, 0}}, Interpolation::Smooth);
    return clip;
}

// The hammer is raised, swings down onto the cell at the moment of the hit, and a
// spark flies from the blow.
AnimationClip SwingClip() {
    // The blow lands 0.03 s before the booster's own swing time ends. The raise peaks at 0.55 s,
    // so kSwingSeconds has to stay above 0.58 for the keys to remain in order.
    const float hit = BoosterCut::kSwingSeconds - 0.03f;
    AnimationClip clip("Swing");
    clip.Rotation("Picture", {{0, -10}, {0.55f, 55}, {hit, -28}, {hit + 0.12f, -20}},
                  Interpolation::Smooth);
    clip.Position("Picture",
                  {{0, Vec3(0.3f, 0.5f, 0)},
                   {0.55f, Vec3(0.45f, 0.8f, 0)},
                   {hit, Vec3(0.22f, 0.3f, 0)},
                   {hit + 0.12f, Vec3(0.24f, 0.34f, 0)}},
                  Interpolation::Smooth);
    clip.Alpha("Picture", {{0, 0}, {0.15f, 1}, {hit + 0.1f, 1}, {hit + 0.3f, 0}},
               Interpolation::Smooth);
    // The spark's alpha already rises during the swing; the scale of 0 up to the hit is what keeps
    // it hidden until then.
    clip.Scale("Spark", {{0, 0.0f}, {hit, 0.0f}, {hit + 0.08f, 1.5f}, {hit + 0.3f, 0.3f}},
               Interpolation::Smooth);
    clip.Alpha("Spark", {{0, 0}, {hit, 1}, {hit + 0.3f, 0}}, Interpolation::Smooth);
    return clip;
}

// The hand lands on the chip and pushes it towards its neighbour (the piece is turned
// to the side of the drag: the picture's down is the push).
AnimationClip PushClip() {
    // The clip takes its time from the booster, so the push starts as kShowSeconds runs out. That
    // value must stay above 0.3, when the hand has landed. The hand then moves from 0.45 to -0.3
    // within 0.3 s.
    const float swap = BoosterSwitch::kShowSeconds;
    AnimationClip clip("Push");
    clip.Position("Picture",
                  {{0, Vec3(0, 1.0f, 0)},
                   {0.3f, Vec3(0, 0.45f, 0)},
                   {swap, Vec3(0, 0.45f, 0)},
                   {swap + 0.3f, Vec3(0, -0.3f, 0)},
                   {swap + 0.5f, Vec3(0, -0.2f, 0)}},
                  Interpolation::Smooth);
    clip.Alpha("Picture", {{0, 0}, {0.2f, 1}, {swap + 0.35f, 1}, {swap + 0.5f, 0}},
               Interpolation::Smooth);
    return clip;
}

// Sets the tag shared by the boosters and returns the same object, so a template can chain the
// call that adds the component.
GameObject* Booster(GameObject& o) {
    o.tag = IBoosterLogic::kTag;
    return &o;
}

// Shared by the two boosters that turn a chip special. The glow is ordered behind the finger.
// `change` is given by the template here, whereas the swing and push clips read their times from
// the booster classes.
void SpecialChipPieces(GameObject& o, SpecialChipBooster* booster, float change) {
    GameObject* piece = Piece(o, "Finger", PointClip(change));
    Sprite(*piece, "Glow", kBoosterGlowSprite, {1.4f, 1.4f}, 0);
    Sprite(*piece, "Picture", kFingerSprite, {1.0f, 1.0f}, 1);
    booster->finger = piece;
}

// The booster's particles draw in its layer, at `order` in it.
void DrawIn(GameObject& o, int order) {
    auto* sorting = o.AddComponent<SetSortingLayer>();
    sorting->type = SetSortingLayer::Type::Particle;
    sorting->sortingLayerName = kLayer;
    sorting->sortingOrder = order;
}

// A single burst of `count` particles at time 0, with speeds from 40 to 100 percent of `speed`.
// They shrink and fade to alpha 0 as they age, and the last is gone about 0.6 s after the burst.
engine::ParticleSystem* Sparks(GameObject& parent, const char* name, int count, float speed) {
    GameObject* o = parent.runtime().CreateObject(name, &parent);
    auto* p = o->AddComponent<engine::ParticleSystem>();
    DrawIn(*o, 0);
    p->startColor = engine::Color(1, 0.95f, 0.6f);
    p->endColor = engine::Color(1, 0.35f, 0.1f, 0);
    p->speedMin = speed * 0.4f;
    p->speedMax = speed;
    p->lifetimeMin = 0.3f;
    p->lifetimeMax = 0.6f;
    p->startSize = 0.16f;
    p->endSize = 0.03f;
    p->drag = 1.5f;
    p->bursts = {{0, count}};
    p->duration = 0.1f;
    // Its own numbers: effects never change the game's random sequence.
    p->seed = 0xb0057;
    return p;
}

// A rocket (or three side by side) with a flame trail and a trigger `width` wide.
void RocketRecipe(GameObject& o, const char* sprite, int rockets, float width) {
    const float gap = ProjectParameters::Values().slot_offset;
    for (int i = 0; i < rockets; ++i) {
        auto* r = Sprite(o, "Picture", sprite, {0.8f, 0.8f}, 2);
        // Spreads the rockets evenly about the object's centre, one slot apart: three get -gap, 0
        // and gap, a single one gets 0. Dividing by 2.0f keeps the half steps that an even number
        // would need.
        r->gameObject().localPosition = Vec3((i - (rockets - 1) / 2.0f) * gap, 0, 0);
    }
    auto* box = o.AddComponent<engine::BoxCollider2D>();
    box->isTrigger = true;
    box->size = {width, 0.5f};
    o.AddComponent<RocketControl>();
    GameObject* trail = o.runtime().CreateObject("Trail", &o);
    trail->localPosition = Vec3(0, -0.35f, 0);
    auto* p = trail->AddComponent<engine::ParticleSystem>();
    DrawIn(*trail, 1);
    p->startColor = engine::Color(1, 0.85f, 0.35f);
    p->endColor = engine::Color(1, 0.3f, 0.1f, 0);
    p->direction = 270;
    p->spread = 40;
    p->speedMin = 0.5f;
    p->speedMax = 1.5f;
    p->lifetimeMin = 0.2f;
    p->lifetimeMax = 0.45f;
    p->startSize = 0.22f * static_cast<float>(rockets > 1 ? 1.4f : 1.0f);
    p->endSize = 0.02f;
    // The trail is one emitter for all rockets, so it widens with the row: 0.05 for one rocket,
    // gap + 0.05 for three.
    p->emitRadius = (rockets - 1) * gap * 0.5f + 0.05f;
    p->rate = 70;
    p->loop = true;
    p->playOnAwake = true;
    p->seed = 0x50cce7;
}

}  // namespace

void RegisterBoosterTemplates() {
    // One template stands for the whole set, so a repeated call registers nothing twice.
    if (engine::Templates::Has(kBoosterBomb)) return;
    RegisterBoosterArt();
    engine::Templates::Register(kBoosterBomb, [](GameObject& o) {
        // The chip's change is set at 1 second here and at 1.5 for the finger below, which makes
        // the same tapping clip run slower there.
        SpecialChipPieces(*Booster(o), o.AddComponent<BoosterBomb>(), 1.0f);
    });
    engine::Templates::Register(kBoosterFinger, [](GameObject& o) {
        SpecialChipPieces(*Booster(o), o.AddComponent<BoosterFinger>(), 1.5f);
    });
    engine::Templates::Register(kBoosterCut, [](GameObject& o) {
        auto* cut = Booster(o)->AddComponent<BoosterCut>();
        GameObject* piece = Piece(o, "Spoon", SwingClip());
        Sprite(*piece, "Picture", kHammerSprite, {1.3f, 1.3f}, 1);
        auto* spark = Sprite(*piece, "Spark", kSparkSprite, {1.0f, 1.0f}, 2);
        // Starts at scale 0, like the clip's first key, so the spark doesn't show at full size
        // before the clip has set it.
        spark->gameObject().localScale = Vec3(0, 0, 1);
        cut->spoon = piece;
    });
    engine::Templates::Register(kBoosterSwitch, [](GameObject& o) {
        auto* sw = Booster(o)->AddComponent<BoosterSwitch>();
        GameObject* piece = Piece(o, "Hand", PushClip());
        Sprite(*piece, "Picture", kHandSprite, {1.0f, 1.0f}, 1);
        sw->hand = piece;
    });
    engine::Templates::Register(kBoosterRocket, [](GameObject& o) {
        auto* rocket = Booster(o)->AddComponent<BoosterRocket>();
        // Both names refer to templates registered further down; only the strings are stored here,
        // so the order of registration doesn't matter. `nameItem` is the same key as in the icon
        // table.
        rocket->rocketPrefad = "Rocket";
        rocket->targetPrefad = "RocketTarget";
        rocket->nameItem = "rocket";
        rocket->speed = 1.2f;
    });
    engine::Templates::Register(kBoosterXRocket, [](GameObject& o) {
        auto* rocket = Booster(o)->AddComponent<BoosterRocket>();
        rocket->rocketPrefad = "XRocket";
        rocket->targetPrefad = "RocketTarget";
        rocket->nameItem = "xrocket";
        rocket->speed = 1.4f;
    });
    engine::Templates::Register("Rocket",
                                [](GameObject& o) { RocketRecipe(o, kRocketSprite, 1, 0.3f); });
    engine::Templates::Register("XRocket", [](GameObject& o) {
        const float gap = ProjectParameters::Values().slot_offset;
        // The trigger reaches 0.15 beyond the centres of the two outer rockets, the same margin
        // that the single rocket has with its width of 0.3.
        RocketRecipe(o, kBigRocketSprite, 3, 2 * gap + 0.3f);
    });
    // The start-up boosters on the board: no picture of their own, their chips show.
    engine::Templates::Register("SUBoosterBombs",
                                [](GameObject& o) { o.AddComponent<SUBoosterBombs>(); });
    engine::Templates::Register("SUBoosterRainbow",
                                [](GameObject& o) { o.AddComponent<SUBoosterRainbow>(); });
    engine::Templates::Register("SUBoosterLadybird",
                                [](GameObject& o) { o.AddComponent<SUBoosterLadybird>(); });
    engine::Templates::Register("RocketTarget", [](GameObject& o) {
        // The sparks are a child of their own, while the target picture sits on the object itself,
        // so moving the object moves both.
        Sparks(o, "Burst", 24, 3.5f);
        auto* r = o.AddComponent<engine::SpriteRenderer>();
        r->sprite = kTargetSprite;
        r->size = {2.2f, 2.2f};
        r->sortingLayer = kLayer;
    });
}

}  // namespace content
