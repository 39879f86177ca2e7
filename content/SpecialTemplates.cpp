#include "content/SpecialTemplates.h"

#include <string>
#include <vector>

#include "board/Chip.h"
#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "specials/BigBomb.h"
#include "specials/ColorBomb.h"
#include "specials/CrossBomb.h"
#include "specials/Ladybird.h"
#include "specials/Lightning.h"
#include "specials/SimpleBomb.h"

namespace content {
namespace {

std::vector<std::string>& Names() {
    static std::vector<std::string> names;
    return names;
}

void Add(const std::string& name, engine::Templates::Recipe recipe) {
    engine::Templates::Register(name, std::move(recipe));
    Names().push_back(name);
}

// The clips every special chip's template carries, beside the kind's own.
std::vector<Chip::Clip> SpecialClips(std::initializer_list<Chip::Clip> own) {
    std::vector<Chip::Clip> clips = {{"Awake", 0.3f, false},
                                     {"Hit", 0.2f, false},
                                     {"Flashing", 0.8f, true},
                                     {"Destroying", 0.3f, false}};
    for (const Chip::Clip& c : own) {
        bool replaced = false;
        for (Chip::Clip& existing : clips)
            if (existing.name == c.name) existing = c, replaced = true;
        if (!replaced) clips.push_back(c);
    }
    return clips;
}

Chip* AddChip(engine::GameObject& o, int id, std::initializer_list<Chip::Clip> own = {}) {
    Chip* chip = o.AddComponent<Chip>();
    chip->id = id;
    chip->clips_serialized = SpecialClips(own);
    return chip;
}

engine::GameObject* Child(engine::GameObject& o, const std::string& name) {
    return o.runtime().CreateObject(name, &o);
}

// A one-shot effect: plays its clip and removes itself at the end.
void EffectRecipe(engine::GameObject& o, const std::string& clip,
                  const std::vector<std::string>& children) {
    for (const std::string& c : children) Child(o, c);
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
    AnimationLibrary::Register("SimpleCrossMixEffect.Play",
                               AnimationClip("Play", 0.7f)
                                   .Alpha("", {{0.0f, 1.0f}, {0.7f, 0.0f}})
                                   .Event(0.7f, "DestroySelf"));
    AnimationLibrary::Register(
        "Lightning.LightningFadeOut",
        AnimationClip("LightningFadeOut", 0.15f).Alpha("", {{0.0f, 1.0f}, {0.15f, 0.0f}}));
}

// Removes the object when a clip event asks for it.
class EffectSelfRemoval : public engine::Component {
  protected:
    void Awake() override {
        ExposeMessage("DestroySelf", [this](const std::any&) { gameObject().Destroy(); });
    }
};

}  // namespace

void RegisterSpecialTemplates() {
    if (!Names().empty()) return;
    RegisterClips();

    for (int id = 0; id < 6; ++id) {
        const std::string color = Chip::chipTypes[id];
        Add("SimpleBomb" + color, [id](engine::GameObject& o) {
            AddChip(o, id);
            o.AddComponent<SimpleBomb>();
        });
        struct Line {
            const char* kind;
            std::vector<Side> sides;
        };
        for (const Line& line :
             {Line{"CrossBomb", {Side::Left, Side::Right, Side::Top, Side::Bottom}},
              Line{"HLineBomb", {Side::Left, Side::Right}},
              Line{"VLineBomb", {Side::Top, Side::Bottom}}}) {
            Add(line.kind + color, [id, line](engine::GameObject& o) {
                AddChip(o, id);
                auto* bomb = o.AddComponent<CrossBomb>();
                bomb->type = line.kind;
                bomb->sides = line.sides;
                for (Side s : line.sides) Child(o, CrossBomb::ArrowName(s));
            });
        }
        Add("ColorBomb" + color, [id](engine::GameObject& o) {
            AddChip(o, id);
            o.AddComponent<ColorBomb>()->color = Chip::colors[static_cast<size_t>(id)];
        });
        Add("BigBomb" + color, [id](engine::GameObject& o) {
            AddChip(o, id, {{"Destroying", 0.4f, false}});
            o.AddComponent<BigBomb>();
        });
        Add("Ladybird" + color, [id](engine::GameObject& o) {
            AddChip(o, id, {{"Flying", 0.2f, true}, {"Destroying", 0.4f, false}});
            auto* bird = o.AddComponent<Ladybird>();
            bird->directionSprite = Child(o, "LadybirdBody")->handle();
        });
    }
    Add("UltraColorBomb", [](engine::GameObject& o) {
        AddChip(o, Chip::uncoloredId, {{"Hit", 0.3f, false}, {"Destroying", 0.4f, false}});
        o.AddComponent<UltraColorBomb>();
    });
    Add("RainbowHeart", [](engine::GameObject& o) {
        AddChip(o, Chip::uncoloredId, {{"Match", 0.3f, false}, {"Destroying", 0.4f, false}});
        o.AddComponent<RainbowHeart>();
    });

    Add("SimpleMixEffect", [](engine::GameObject& o) {
        o.AddComponent<EffectSelfRemoval>();
        EffectRecipe(o, "SimpleMixEffect.Play", {});
    });
    Add("CrossMixEffect", [](engine::GameObject& o) {
        o.AddComponent<EffectSelfRemoval>();
        EffectRecipe(o, "CrossMixEffect.Play", {});
    });
    Add("SimpleCrossMixEffect", [](engine::GameObject& o) {
        o.AddComponent<EffectSelfRemoval>();
        EffectRecipe(o, "SimpleCrossMixEffect.Play",
                     {"WaveLeft", "WaveRight", "WaveTop", "WaveBottom"});
    });
    Add("Lightning", [](engine::GameObject& o) {
        o.AddComponent<Lightning>();
        auto* anim = o.AddComponent<engine::Animation>();
        anim->AddClip("Lightning.LightningFadeOut");
    });
}

std::vector<ContentAssistantItem> SpecialContentItems() {
    RegisterSpecialTemplates();
    std::vector<ContentAssistantItem> items;
    for (const std::string& n : Names()) items.push_back({n, "Specials"});
    return items;
}

}  // namespace content
