#pragma once
// The main menu: the hub of the game until the level map exists. It remembers the
// chosen mode, counts the stars the player has to spend on challenges, and opens the
// story's current level through the level's start popup.
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PerGame.h"

// A character of the game: a duel opponent, an avatar, a rival on a level's ranking.
struct BotPlayer {
    std::string name;
    std::string image;  // sprite name of its picture
    int score = 0;
};

// One challenge level: its number, its unlock key and its star price.
struct Challange {
    int id = 0;
    std::string name;
    int star = 0;
};

class MainMenuManager : public engine::Component {
  public:
    static engine::PerGamePtr<engine::Handle<MainMenuManager>> instane;
    static inline engine::PerGame<int> totalStar{0};
    // Closes the app; the program that owns the window installs it.
    static inline engine::PerGame<std::function<void()>> quitApp;

    std::vector<Challange> listChallange;
    // Authored: the characters; the player's own entry is named "user".
    std::vector<BotPlayer> listBot;

    // Stars of the story levels up to the current one, less the price of every
    // challenge already unlocked.
    void getTotalStar();
    // The big play button: the story's current level, through its start popup.
    void onPlayClick();
    void onQuit();
    void BannerShow();
    void BannerHide();

    // The story level the player has reached (1 before the record is loaded).
    static int CurrentLevel();
    // The level Play opens: the one reached, or the last level there is when the
    // record reaches past it (all levels unlocked, a save from a longer game).
    static int PlayLevel();
    // A challenge level of the list (false without a menu).
    static bool isLevelChallange(int id);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

// Stars of a level from the best score in the player's record.
class ScoreStarFromMemory {
  public:
    // 0 when the level is not registered; otherwise how many of the three star scores
    // the stored best score exceeds.
    static int HowManyStars(int level);
};
