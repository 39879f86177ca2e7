#pragma once
// First-time help. The first level that brings a goal, a limit, a blocker or a chip
// the player has not met opens with a card for each (a picture and one sentence) over
// the board, which waits meanwhile; each card shows once in a profile. What a level
// brings is read from the level itself, so the cards stay right when levels move.
// On the first level an animated hand shows a swap until the player makes one.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PerGame.h"
#include "services/LocalizationAssistant.h"

namespace engine {
class GameObject;
class UIImage;
}  // namespace engine
class DinaLabel;
class LevelProfile;

struct HelpTopic {
    std::string name;    // "Goal_Jelly", "Limit_Time", "Blocker_Weed", "Chip_Stone", ...
    std::string sprite;  // the card's picture
    std::string phrase;  // the card's sentence
};

class HelpCards : public engine::Component, public INeedLocalization {
  public:
    static engine::PerGamePtr<engine::Handle<HelpCards>> main;
    static constexpr const char* kPage = "HelpCard";
    // The settings key that remembers a card (or the hand) was seen: "HelpSeen_" + name.
    static constexpr const char* kSeenPrefix = "HelpSeen_";
    static constexpr const char* kHand = "Hand";

    std::vector<HelpTopic> topics;  // the topics that have a card (authored)
    engine::Handle<engine::UIImage> picture;
    engine::Handle<DinaLabel> sentence;
    engine::Handle<engine::GameObject> hand;  // a world sprite moved over the board
    // Off for plays the command line opens (--level, --page): developers' shortcuts.
    bool enabledForThisRun = true;
    // Whether this game offers the help at all: the program match3 does (in its
    // window and on scripts); games built in-process by tests and the simulator's do
    // not, unless they ask.
    static engine::PerGame<bool> offered;

    // What a level brings, in the order its cards come: its goal (unless the score),
    // its limit (unless moves), each kind of blocker (but the goal's own), each chip
    // kind other than the plain one; stones mixed in by `stonePortion` count too.
    static std::vector<std::string> TopicsOf(const LevelProfile& level);
    static bool Seen(const std::string& name);
    static void MarkSeen(const std::string& name);
    // The authored topics of `level` the player has not seen yet, in order.
    std::vector<const HelpTopic*> Unseen(const LevelProfile& level) const;

    // The topic of the card shown now, "" when none; whether the hand shows.
    const std::string& shownTopic() const { return shown_; }
    bool handShown() const;
    // The card's button: this card is seen; the next one, or the board.
    void OnOk();

    std::vector<std::string> RequriedLocalizationKeys() const override;

  protected:
    void Awake() override;
    void Update() override;
    bool IsIdle() const override;
    void OnDestroy() override;

  private:
    void OnPage(const std::string& page);
    void CheckLevel();
    void ShowCard(const HelpTopic& topic);
    void UpdateHand();

    bool checkPending_ = false;
    std::vector<const HelpTopic*> queue_;
    std::string shown_;
    int pageSubscription_ = 0;
    // The hand: the swap it shows, the player's swaps when it appeared, its clock.
    bool handOn_ = false;
    int handFromX_ = 0, handFromY_ = 0, handToX_ = 0, handToY_ = 0;
    int swapsAtHand_ = 0;
    float handTime_ = 0;
};
