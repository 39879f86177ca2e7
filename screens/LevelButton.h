#pragma once
// The numbered buttons of the story map and what they show: the stars the best score
// earned, a lock on the levels not reached yet, and the player's avatar on the level
// they are at. A tap (the map turns short presses into "OnClick") opens the level.
#include <string>
#include <vector>

#include "board/LevelProfile.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class Animation;
class GameObject;
class SpriteRenderer;
class TextRenderer;
class UIImage;
}  // namespace engine

// The stars of a level from the best score in the player's record, on a picture of
// the interface or a sprite of the world (whichever its object has).
class ScoreStarFromMemory : public engine::Component {
  public:
    engine::Handle<engine::UIImage> image;
    engine::Handle<engine::SpriteRenderer> srenderer;
    std::string oneStar, twoStar, threeStar;
    int level = 0;

    // 0 when the level is not registered; otherwise how many of the three star scores
    // the stored best score exceeds.
    static int HowManyStars(int level);
    int HowManyStars() const { return HowManyStars(level); }
    // Shows the picture for the stars earned (none for 0).
    void Resresh();

  protected:
    void Awake() override;
    void OnEnable() override { Resresh(); }
};

class LevelButton : public engine::Component {
  public:
    static constexpr const char* kTag = "LevelButton";

    int level = 0;
    engine::Handle<ScoreStarFromMemory> stars;
    engine::Handle<engine::TextRenderer> level_number;
    engine::Handle<engine::SpriteRenderer> background;
    std::vector<FieldTarget> targets;
    std::string locked_sprite;
    std::vector<std::string> sprites;
    engine::Handle<engine::GameObject> AvatarPanel;
    engine::Handle<engine::SpriteRenderer> Avatar;
    engine::Handle<engine::GameObject> AvatarPanelFB;
    engine::Handle<engine::SpriteRenderer> AvatarFB;
    engine::Handle<engine::GameObject> iconBonus;
    engine::Handle<engine::Animation> anim;

    // Stars, lock, number and the avatar, from the record as it is now.
    void Initialize();
    bool IsLocked() const;
    void Lock();
    void Unlock();
    void OnClick();

    // The level reached in the player's record (1 before it is loaded).
    static int CurrentLevel();

  protected:
    void Awake() override;

  private:
    std::string openSprite_;  // the background of a level that can be played
};
