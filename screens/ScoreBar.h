#pragma once
// The score as the level's bar and the result pages show it: a progress bar that
// rolls towards the score with a notch and a star for each star score, a rolling
// number, and the three stars of a result card. They read the running session and
// the current level; none of them changes the game.
//
// The session counts its stars from the score itself (the same in the window and in
// the simulator, whatever the frame rate); the bar raises `onStarGet` as the rolling
// value it shows passes each star score, which is what the stars on it answer to.
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/PerGame.h"

namespace engine {
class Animation;
class GameObject;
class RectTransform;
class UIImage;
class UILabel;
}  // namespace engine

class LevelProfile;

enum class StarType { First = 0, Second = 1, Third = 2 };

// The star score of `star` in `level`.
int StarScore(const LevelProfile& level, StarType star);

// The bar of the level's score. A full bar takes at least 3.33 s; it runs in real time,
// so it keeps moving on a paused page.
class ScoreBar : public engine::Component {
  public:
    // Raised with First, Second and Third as the bar passes each star score.
    static engine::PerGame<engine::Event<StarType>> onStarGet;

    engine::Handle<engine::UIImage> slider;  // its fill shows current / third star score
    float target = 0;
    float current = 0;   // the score shown
    int starsShown = 0;  // stars the bar has passed

    // Share of the third star score the bar moves per second.
    static constexpr float kSpeed = 0.3f;

  protected:
    void OnEnable() override;
    void Update() override;
    bool IsIdle() const override;

  private:
    void Show(float thirdStarScore);
};

// A mark on the bar at one star score, placed when it is enabled.
class ScoreBarNotch : public engine::Component {
  public:
    engine::Handle<engine::RectTransform> rect;  // its own (found on waking)
    StarType star = StarType::First;
    engine::Handle<engine::RectTransform> score;  // the bar's score marker
    int type = 0;

  protected:
    void Awake() override;
    void OnEnable() override;
};

// A star icon on the bar: filled once the bar passes its star score.
class ScoreBarStar : public engine::Component {
  public:
    bool filled = false;
    StarType starType = StarType::First;
    engine::Handle<engine::Animation> anim;  // found on waking
    std::string state;                       // the clip it plays when lit
    engine::Handle<engine::UIImage> image;   // the lit star (found on waking)
    int type = 0;
    engine::Handle<engine::RectTransform> score;  // the score marker
    engine::Handle<engine::GameObject> star2;     // the second and third star icons
    engine::Handle<engine::GameObject> star3;

    void OnStarGet(StarType star);
    void Refresh();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    int subscription_ = 0;
};

// The score as a number rolling towards the session's score at the bar's speed.
class ScoreCounter : public engine::Component {
  public:
    engine::Handle<engine::UILabel> label;  // found on waking
    float target = 0;
    float current = 0;
    // Result cards count up from nothing instead of starting at the score.
    bool countFromZero = false;
    float speed = ScoreBar::kSpeed;  // share of the third star score per second

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    void Write();
};

// A star of a result card or a level's card: fills once its star score is reached by
// the session's score (or by the best score).
class ScoreStar : public engine::Component {
  public:
    engine::Handle<engine::UIImage> image;   // found on waking
    engine::Handle<engine::Animation> anim;  // its pop, played once it fills
    float lastUpdate = 0;
    bool filled = false;
    std::string fullStar;
    std::string emptyStar;  // "": the image is hidden until filled
    StarType starType = StarType::First;
    bool fromCurrentScore = true;  // false: the profile's best score of the level
    // Real seconds after it is enabled before the first test, so a card's stars
    // light one after another.
    float firstTestAfter = 0;

    static constexpr float kInterval = 0.5f;

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    float enabledAt_ = 0;
};
