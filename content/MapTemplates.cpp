/*
 * Fills the template registry with recipes for the story map: one for a level button and one for
 * each stretch of the map. RegisterMapLocations turns a level count into locations and registers a
 * recipe for each under the name MapLocationTemplate gives. A location's recipe stacks the painted
 * bands, sets the two connectors and leaves empty slot objects along the path; it puts no buttons
 * in them. The button is a template of its own, registered by MapContentItems. Both recipes call
 * RegisterMapArt first, as they refer to its pictures by sprite name.
 */
#include "content/MapTemplates.h"

#include <algorithm>

#include "board/Level.h"
#include "content/MapArt.h"
#include "engine/Animation.h"
#include "engine/Object.h"
#include "engine/Physics2D.h"
#include "engine/Runtime.h"
#include "engine/Sprite.h"
#include "engine/TextRenderer.h"
#include "screens/LevelButton.h"
#include "screens/LevelMap.h"
#include "screens/MainMenuManager.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

constexpr float kUnit = 100;  // map pixels per world unit
// In world units. The click circle and the glow follow from it: radius 0.625, glow 2.0 across.
constexpr float kButtonSize = 1.25f;

// Adds a child object of `parent` that carries one sprite, and returns the renderer, so the caller
// can go on to set its colour or reach the object through gameObject().
engine::SpriteRenderer* Sprite(GameObject& parent, const std::string& name,
                               const std::string& sprite, Vec2 size, Vec3 at, int order,
                               const char* layer = "Default") {
    GameObject* o = parent.runtime().CreateObject(name, &parent);
    o->localPosition = at;
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    r->sprite = sprite;
    r->size = size;
    r->sortingLayer = layer;
    r->sortingOrder = order;
    return r;
}

// The button's pulse while it is the player's level.
std::shared_ptr<const engine::AnimationClip> CurrentClip() {
    // The tracks find their targets by the child names "BG" and "Glow" that BuildLevelButton
    // gives, so the names must change together. First and last keys are equal, so the loop has no
    // jump at 1.2 s.
    engine::AnimationClip clip("LevelButton.Current", 1.2f, engine::WrapMode::Loop);
    clip.Scale("BG", {{0.0f, 1.0f}, {0.6f, 1.12f}, {1.2f, 1.0f}}, engine::Interpolation::Smooth);
    clip.Alpha("Glow", {{0.0f, 0.45f}, {0.6f, 0.9f}, {1.2f, 0.45f}}, engine::Interpolation::Smooth);
    clip.Finish();
    return std::make_shared<const engine::AnimationClip>(std::move(clip));
}

void BuildLevelButton(GameObject& o) {
    RegisterMapArt();
    o.name = "LevelButton";
    o.tag = LevelButton::kTag;
    o.layer = LevelMap::kLayer;
    auto* button = o.AddComponent<LevelButton>();
    o.AddComponent<engine::CircleCollider2D>()->radius = kButtonSize * 0.5f;
    auto* glow = Sprite(o, "Glow", kLevelButtonGlowSprite, {kButtonSize * 1.6f, kButtonSize * 1.6f},
                        {0, 0, 0}, 0);
    // Starts fully transparent; the Current clip swings its alpha between 0.45 and 0.9.
    glow->color = engine::Color::White().WithAlpha(0);
    auto* bg = Sprite(o, "BG", kLevelButtonSprite, {kButtonSize, kButtonSize}, {0, 0, 0}, 1);
    button->background = bg;
    button->locked_sprite = kLevelButtonLockedSprite;
    button->sprites = {kLevelButtonSprite, kLevelButtonLockedSprite};

    GameObject* number = o.runtime().CreateObject("Number", &o);
    number->localPosition = {0, 0.04f, 0};
    auto* text = number->AddComponent<engine::TextRenderer>();
    text->fontSize = 0.5f;
    text->bold = true;
    text->color = engine::Color::White();
    text->outlineColor = engine::Color::Hex(0x6a1036, 0.9f);
    text->outlineWidth = 0.05f;
    text->sortingLayer = "Default";
    text->sortingOrder = 3;
    button->level_number = text;

    auto* stars = Sprite(o, "Stars", "", {1.2f, 0.48f}, {0, -0.78f, 0}, 4);
    // Sits on the stars' own object, beside the renderer, and holds the picture name for each of
    // the three ratings.
    auto* memory = stars->gameObject().AddComponent<ScoreStarFromMemory>();
    memory->oneStar = MapStarsSprite(1);
    memory->twoStar = MapStarsSprite(2);
    memory->threeStar = MapStarsSprite(3);
    button->stars = memory;

    // Over every button of the map: the player's pin is never hidden by a neighbour.
    auto* frame = Sprite(o, "AvatarPanel", kAvatarFrameSprite, {1.1f, 1.32f}, {-0.05f, 1.25f, 0}, 0,
                         "Foreground");
    // A child of the frame, so its offset counts from the frame's centre and it is hidden along
    // with it. Order 1 draws it over the frame's 0 in the same layer.
    auto* avatar =
        Sprite(frame->gameObject(), "Avatar", "", {0.8f, 0.8f}, {0, 0.12f, 0}, 1, "Foreground");
    button->AvatarPanel = &frame->gameObject();
    button->Avatar = avatar;
    frame->gameObject().SetActive(false);
    // A bare object with no renderer, kept inactive, for the button's field to refer to.
    GameObject* fb = o.runtime().CreateObject("AvatarPanelFB", &o);
    fb->SetActive(false);
    button->AvatarPanelFB = fb;

    // Order 7 keeps the badge above the number (3) and the stars (4), which it may overlap.
    auto* bonus = Sprite(o, "Bonus", kBonusSprite, {0.46f, 0.46f}, {0.5f, 0.48f, 0}, 7);
    bonus->gameObject().SetActive(false);
    button->iconBonus = &bonus->gameObject();

    auto* anim = o.AddComponent<engine::Animation>();
    // The name given here must be the one set as `clip` below, since the player looks its clip up
    // by name.
    anim->AddClip(CurrentClip(), "Current");
    anim->clip = "Current";
}

// Location `index`: theme index % 8, mirrored every other round of themes; `levels`
// slots along its path.
engine::Templates::Recipe LocationRecipe(int index, int levels) {
    // Both numbers are captured by value, because the recipe runs long after LocationRecipe has
    // returned.
    return [index, levels](GameObject& o) {
        RegisterMapArt();
        const int themes = static_cast<int>(MapThemes().size());
        const int theme = index % themes;
        // With eight themes, index 11 gives theme 3 in round 1, so mirrored; index 19 gives theme
        // 3 again in round 2, not mirrored.
        const bool mirrored = (index / themes) % 2 == 1;
        const std::string name = MapLocationTemplate(index);
        o.name = name;
        o.layer = LevelMap::kLayer;
        auto* location = o.AddComponent<MapLocation>();
        location->templateName = name;
        location->background = BoardBackgroundSprite(theme);
        // 10.24 by 20.48 units, which makes each of the four bands 5.12 high.
        const float width = kLocationWidth / kUnit, height = kLocationHeight / kUnit;
        const float band = height / kSceneryTiles;
        // The object's origin is the bottom centre of the location, while a sprite is placed by
        // its centre, hence the half band: band 0 sits at y 2.56, band 3 at 17.92.
        for (int k = 0; k < kSceneryTiles; ++k)
            Sprite(o, "Scenery_" + std::to_string(k), SceneryTileSprite(theme, k, mirrored),
                   {width, band}, {0, band * (k + 0.5f), 0}, 0, "Background");
        GameObject* previous = o.runtime().CreateObject("Previous", &o);
        GameObject* next = o.runtime().CreateObject("Next", &o);
        // One full height above "Previous", which stays at the origin. A location whose "Previous"
        // is laid on this point starts just where this scenery ends.
        next->localPosition = {0, height, 0};
        location->previousLocationConnector = previous;
        location->nextLocationConnector = next;
        GameObject* buttons = o.runtime().CreateObject("Buttons", &o);
        for (int s = 0; s < levels; ++s) {
            // MapSlot answers in map pixels, so the division brings the slot to world units. Only
            // location 0 asks for the raised start.
            const Vec2 at = MapSlot(theme, s, index == 0) / kUnit;
            GameObject* slot = o.runtime().CreateObject("Slot_" + std::to_string(s), buttons);
            // The slot must flip with the picture, or it would lie off the painted path.
            slot->localPosition = {mirrored ? -at.x : at.x, at.y, 0};
        }
    };
}

}  // namespace

std::string MapLocationTemplate(int index) {
    return "MapLocation_" + std::to_string(index);
}

int StoryLevelCount() {
    return MainMenuManager::LastStoryLevel();
}

std::vector<std::string> RegisterMapLocations(int storyLevels) {
    // Rounds up to whole locations: 25 levels give (25 + 9) / 10 = 3, with 10, 10 and 5 slots, and
    // 30 also give 3, the last one full. With 0 levels one location remains, with no slots.
    const int count = std::max(1, (storyLevels + kLocationLevels - 1) / kLocationLevels);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        // The last location has a slot for each level left.
        const int levels = i + 1 < count ? kLocationLevels
                                         : std::max(0, storyLevels - (count - 1) * kLocationLevels);
        engine::Templates::Register(MapLocationTemplate(i), LocationRecipe(i, levels));
        names.push_back(MapLocationTemplate(i));
    }
    return names;
}

std::vector<ContentAssistantItem> MapContentItems() {
    // Registered here as a side effect, so the item returned below already has its template. The
    // two names must match.
    engine::Templates::Register("LevelButton", BuildLevelButton);
    return {{"LevelButton", "Map"}};
}

}  // namespace content
