/*
 * Builds the special chips, the merge effects and the lightning object out of recipes stored with
 * the engine by template name. RegisterSpecialTemplates first registers the animation clips and
 * the sprites, then adds the recipes that refer to them by name. Each recipe receives an object
 * and fills it through small shared helpers for the chip, its picture, its arrows or its sparks.
 * The names are also collected in one list, which marks registration as done and supplies the
 * content assistant's items.
 */
#include "content/SpecialTemplates.h"

#include <string>
#include <vector>

#include "board/Chip.h"
#include "content/BoardTemplates.h"
#include "content/SpecialArt.h"
#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/LineRenderer.h"
#include "engine/Object.h"
#include "engine/ParticleSystem.h"
#include "engine/Runtime.h"
#include "engine/Sprite.h"
#include "screens/ParticleEffect.h"
#include "services/ReduceFlashing.h"
#include "specials/BigBomb.h"
#include "specials/ColorBomb.h"
#include "specials/CrossBomb.h"
#include "specials/Ladybird.h"
#include "specials/Lightning.h"
#include "specials/SimpleBomb.h"

namespace content {
namespace {

// Function-local static, so the list exists from the first call, whatever the order of static
// initialisation. An empty list means that nothing has been registered yet.
std::vector<std::string>& Names() {
    static std::vector<std::string> names;
    return names;
}

// Templates go through here rather than straight to the engine, because a name missing from the
// list would not reach SpecialContentItems.
void Add(const std::string& name, engine::Templates::Recipe recipe) {
    engine::Templates::Register(name, std::move(recipe));
    Names().push_back(name);
}

// The clips every special chip's template carries, beside the kind's own.
std::vector<Chip::Clip> SpecialClips(std::initializer_list<Chip::Clip> own) {
    // Defaults first, then the kind's own clips: a clip with a known name replaces the default in
    // its place, a new name goes to the end. BigBomb's own "Destroying" of 0.4 leaves four clips
    // with the 0.3 replaced; Ladybird's "Flying" makes five.
    std::vector<Chip::Clip> clips = {{"Awake", 0.3f, false},
                                     {"Hit", 0.2f, false},
                                     {"Flashing", 0.8f, true},
                                     {"Destroying", 0.3f, false}};
    for (const Chip::Clip& c : own) {
        bool replaced = false;
        // The comma joins both assignments into one statement, so the flag is set only when a name
        // matched.
        for (Chip::Clip& existing : clips)
            if (existing.name == c.name) existing = c, replaced = true;
        if (!replaced) clips.push_back(c);
    }
    return clips;
}

// The id is a colour 0..5, or one of Chip's two special ids for the chips without a single colour.
Chip* AddChip(engine::GameObject& o, int id, std::initializer_list<Chip::Clip> own = {}) {
    AddChipCollider(o);
    Chip* chip = o.AddComponent<Chip>();
    chip->id = id;
    chip->clips_serialized = SpecialClips(own);
    return chip;
}

// The name matters: clip tracks, FindChild and SpecialChipView::picture refer to children by it.
engine::GameObject* Child(engine::GameObject& o, const std::string& name) {
    return o.runtime().CreateObject(name, &o);
}

// The renderer goes on the object itself; pass a Child to keep the picture apart from its owner.
// It is returned so that the caller can set a size.
engine::SpriteRenderer* Sprite(engine::GameObject& o, const std::string& sprite,
                               const char* layer = "Chips", int order = 0) {
    auto* r = o.AddComponent<engine::SpriteRenderer>();
    r->sprite = sprite;
    r->sortingLayer = layer;
    r->sortingOrder = order;
    return r;
}

// The chip's picture as the child "Picture", posed by its clips.
void Picture(engine::GameObject& o, const std::string& kind, int id, bool burst = false,
             const char* child = "Picture") {
    // The picture sits on a child while the view sits on the chip, so posing the picture leaves
    // the chip's own transform alone. The phase differs by colour: id 0 starts at 0, id 3 at 3.9.
    Sprite(*Child(o, child), SpecialSprite(kind, id), "Chips", 1);
    auto* view = o.AddComponent<SpecialChipView>();
    view->picture = child;
    view->burst = burst;
    view->idlePhase = static_cast<float>(id) * 1.3f;
}

// Degrees, counted from an arrow that points right: Side::Right takes the default, 0.
float ArrowAngle(Side s) {
    switch (s) {
        case Side::Left:
            return 180;
        case Side::Top:
            return 90;
        case Side::Bottom:
            return 270;
        default:
            return 0;
    }
}

// A one-shot effect: plays its clip and removes itself at the end.
void EffectRecipe(engine::GameObject& o, const std::string& clip,
                  const std::vector<std::string>& children) {
    for (const std::string& c : children) Child(o, c);
    // AddClip takes the library key, such as "CrossMixEffect.Play", while the clip field takes the
    // short name given to AnimationClip. Removal comes from the clip's DestroySelf event, so the
    // object also needs EffectSelfRemoval.
    auto* anim = o.AddComponent<engine::Animation>();
    anim->AddClip(clip);
    anim->clip = "Play";
}

void RegisterClips() {
    using engine::AnimationClip;
    using engine::AnimationLibrary;
    // The merge effects grow from the bomb and vanish; their last frame removes them.
    AnimationLibrary::Register("SimpleMixEffect.Play",
                               AnimationClip("Play", 0.6f)
                                   .Scale("", {{0.0f, 0.2f}, {0.35f, 3.5f}, {0.6f, 4.0f}})
                                   .Alpha("", {{0.0f, 1.0f}, {0.6f, 0.0f}})
                                   .Event(0.6f, "DestroySelf"));
    AnimationLibrary::Register("CrossMixEffect.Play",
                               AnimationClip("Play", 0.6f)
                                   .Scale("", {{0.0f, 0.5f}, {0.6f, 3.0f}})
                                   .Rotation("", {{0.0f, 0.0f}, {0.6f, 45.0f}})
                                   .Alpha("", {{0.0f, 1.0f}, {0.6f, 0.0f}})
                                   .Event(0.6f, "DestroySelf"));
    // An empty track name means the object itself; here the tracks name the four children. Each
    // wave travels from 0.35 to 7.7 in 0.55, starts fading at 0.45 and is gone at 0.7, so the fade
    // outlasts the movement by 0.15.
    AnimationLibrary::Register(
        "SimpleCrossMixEffect.Play",
        AnimationClip("Play", 0.7f)
            .Position("WaveRight", {{0.0f, {0.35f, 0, 0}}, {0.55f, {7.7f, 0, 0}}})
            .Position("WaveLeft", {{0.0f, {-0.35f, 0, 0}}, {0.55f, {-7.7f, 0, 0}}})
            .Position("WaveTop", {{0.0f, {0, 0.35f, 0}}, {0.55f, {0, 7.7f, 0}}})
            .Position("WaveBottom", {{0.0f, {0, -0.35f, 0}}, {0.55f, {0, -7.7f, 0}}})
            .Alpha("WaveRight", {{0.0f, 1.0f}, {0.45f, 1.0f}, {0.7f, 0.0f}})
            .Alpha("WaveLeft", {{0.0f, 1.0f}, {0.45f, 1.0f}, {0.7f, 0.0f}})
            .Alpha("WaveTop", {{0.0f, 1.0f}, {0.45f, 1.0f}, {0.7f, 0.0f}})
            .Alpha("WaveBottom", {{0.0f, 1.0f}, {0.45f, 1.0f}, {0.7f, 0.0f}})
            .Event(0.7f, "DestroySelf"));
    // No DestroySelf event here: this clip fades the bolt but does not remove it.
    AnimationLibrary::Register(
        "Lightning.LightningFadeOut",
        AnimationClip("LightningFadeOut", 0.15f).Alpha("", {{0.0f, 1.0f}, {0.15f, 0.0f}}));
}

// A burst of sparks from the effect's centre.
void Sparks(engine::GameObject& o, int count, float speed) {
    auto* p = o.AddComponent<engine::ParticleSystem>();
    // The particles get their sorting layer through this component, not through a field of the
    // particle system.
    auto* order = o.AddComponent<SetSortingLayer>();
    order->type = SetSortingLayer::Type::Particle;
    order->sortingLayerName = "Effects";
    p->startColor = engine::Color(1, 0.95f, 0.6f);
    p->endColor = engine::Color(1, 0.4f, 0.1f, 0);
    // Speeds spread between 40 percent and the full value: a speed of 5 gives sparks between 2 and
    // 5.
    p->speedMin = speed * 0.4f;
    p->speedMax = speed;
    p->lifetimeMin = 0.3f;
    p->lifetimeMax = 0.7f;
    p->startSize = 0.18f;
    p->endSize = 0.03f;
    p->drag = 1.5f;
    p->bursts = {{0, count}};
    p->duration = 0.1f;
    p->playOnAwake = true;
    // Made before its effect is moved where it goes off: the sparks go with the effect.
    p->useWorldSpace = false;
}

// Removes the object when a clip event asks for it.
class EffectSelfRemoval : public engine::Component {
  protected:
    void Awake() override {
        // The message name must match the event name in the clips of RegisterClips; the event's
        // argument is ignored.
        ExposeMessage("DestroySelf", [this](const std::any&) { gameObject().Destroy(); });
    }
};

}  // namespace

void RegisterSpecialTemplates() {
    // SpecialContentItems calls this too, so a second call must not add the names again.
    if (!Names().empty()) return;
    RegisterClips();
    RegisterSpecialArt();

    for (int id = 0; id < 6; ++id) {
        const std::string color = Chip::chipTypes[id];
        // The recipe outlives this pass of the loop, so it captures the id by value.
        Add("SimpleBomb" + color, [id](engine::GameObject& o) {
            AddChip(o, id);
            o.AddComponent<SimpleBomb>();
            Picture(o, "SimpleBomb", id, true);
        });
        struct Line {
            ChipKind kind;
            std::vector<Side> sides;
        };
        // The cross and the two line bombs are one component; only the kind and the list of sides
        // differ. The kind also gives the template name and the sprite name.
        for (const Line& line :
             {Line{ChipKind::CrossBomb, {Side::Left, Side::Right, Side::Top, Side::Bottom}},
              Line{ChipKind::HLineBomb, {Side::Left, Side::Right}},
              Line{ChipKind::VLineBomb, {Side::Top, Side::Bottom}}}) {
            Add(ChipKindName(line.kind) + color, [id, line](engine::GameObject& o) {
                AddChip(o, id);
                auto* bomb = o.AddComponent<CrossBomb>();
                bomb->type = line.kind;
                bomb->sides = line.sides;
                Picture(o, ChipKindName(line.kind), id);
                for (Side s : line.sides) {
                    engine::GameObject* arrow = Child(o, CrossBomb::ArrowName(s));
                    arrow->localRotation = ArrowAngle(s);
                    // Order 2 puts the arrows above the picture, which has order 1.
                    Sprite(*arrow, kArrowSprite, "Chips", 2)->size = {0.22f, 0.22f};
                }
            });
        }
        Add("ColorBomb" + color, [id](engine::GameObject& o) {
            AddChip(o, id);
            o.AddComponent<ColorBomb>()->color = Chip::colors[static_cast<size_t>(id)];
            Picture(o, "ColorBomb", id);
        });
        Add("BigBomb" + color, [id](engine::GameObject& o) {
            AddChip(o, id, {{"Destroying", 0.4f, false}});
            o.AddComponent<BigBomb>();
            Picture(o, "BigBomb", id, true);
        });
        Add("Ladybird" + color, [id](engine::GameObject& o) {
            AddChip(o, id, {{"Flying", 0.2f, true}, {"Destroying", 0.4f, false}});
            auto* bird = o.AddComponent<Ladybird>();
            Picture(o, "Ladybird", id, false, "LadybirdBody");
            // Must follow Picture, which creates the "LadybirdBody" child looked up here.
            bird->directionSprite = o.FindChild("LadybirdBody")->handle();
        });
    }
    Add("UltraColorBomb", [](engine::GameObject& o) {
        AddChip(o, Chip::uncoloredId, {{"Hit", 0.3f, false}, {"Destroying", 0.4f, false}});
        o.AddComponent<UltraColorBomb>();
        Picture(o, "UltraColorBomb", 0);
    });
    // A heart is matchable: it takes the universal colour, which matches every colour.
    Add("RainbowHeart", [](engine::GameObject& o) {
        AddChip(o, Chip::universalColorId, {{"Match", 0.3f, false}, {"Destroying", 0.4f, false}});
        o.AddComponent<RainbowHeart>();
        Picture(o, "RainbowHeart", 0);
    });

    Add("SimpleMixEffect", [](engine::GameObject& o) {
        o.AddComponent<EffectSelfRemoval>();
        Sprite(o, kRingSprite, "Effects")->size = {1.4f, 1.4f};
        Sparks(o, 60, 5);
        EffectRecipe(o, "SimpleMixEffect.Play", {});
    });
    Add("CrossMixEffect", [](engine::GameObject& o) {
        o.AddComponent<EffectSelfRemoval>();
        // The beams cross the whole board: a player who asked for fewer flashes sees
        // the sparks only.
        const bool beams = !ReduceFlashing::On();
        // Four beams at 0, 45, 90 and 135 degrees. The setting is read when the recipe runs, so a
        // change applies to effects built afterwards.
        for (int i = 0; i < 4 && beams; ++i) {
            engine::GameObject* ray = Child(o, "Ray" + std::to_string(i));
            ray->localRotation = 45.0f * static_cast<float>(i);
            Sprite(*ray, kRaySprite, "Effects")->size = {6, 0.35f};
        }
        Sparks(o, 40, 4);
        EffectRecipe(o, "CrossMixEffect.Play", {});
    });
    Add("SimpleCrossMixEffect", [](engine::GameObject& o) {
        o.AddComponent<EffectSelfRemoval>();
        // Creates the wave children, so it has to run before the loop below looks them up. They
        // exist even when they get no sprite, and the clip still runs to its removal event.
        EffectRecipe(o, "SimpleCrossMixEffect.Play",
                     {"WaveLeft", "WaveRight", "WaveTop", "WaveBottom"});
        const struct {
            const char* name;
            float angle;
        } waves[] = {{"WaveRight", 0}, {"WaveTop", 90}, {"WaveLeft", 180}, {"WaveBottom", 270}};
        for (const auto& w : waves) {
            engine::GameObject* wave = o.FindChild(w.name);
            wave->localRotation = w.angle;
            // The waves sweep the board: left out for a player who asked for fewer flashes.
            if (!ReduceFlashing::On()) Sprite(*wave, kWaveSprite, "Effects")->size = {0.5f, 2.1f};
        }
    });
    Add("Lightning", [](engine::GameObject& o) {
        o.AddComponent<Lightning>();
        auto* glow = o.AddComponent<engine::LineRenderer>();
        // The wide glow is what flashes: thin for a player who asked for fewer flashes.
        glow->width = ReduceFlashing::On() ? 0.05f : 0.12f;
        glow->sortingLayer = "Effects";
        // The core is narrower than the glow and has order 1 on the same layer, so it shows as a
        // bright line inside it.
        auto* core = o.AddComponent<engine::LineRenderer>();
        core->width = 0.04f;
        core->sortingLayer = "Effects";
        core->sortingOrder = 1;
        auto* anim = o.AddComponent<engine::Animation>();
        anim->AddClip("Lightning.LightningFadeOut");
    });
}

// Registers first, so the list is complete whichever function is called first. Items come in order
// of registration: seven templates for each of six colours, then two colourless chips, three merge
// effects and the lightning, 48 in all.
std::vector<ContentAssistantItem> SpecialContentItems() {
    RegisterSpecialTemplates();
    std::vector<ContentAssistantItem> items;
    for (const std::string& n : Names()) items.push_back({n, "Specials"});
    return items;
}

}  // namespace content
