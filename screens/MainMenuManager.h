#pragma once
// The main menu: the hub of the game. Its buttons lead to every mode: the story map
// (after the player has picked an avatar), the endless level and the challenge list.
// It remembers the chosen mode, counts the stars the player has to spend on
// challenges, and spawns the little bursts that mark a tap on a gift.
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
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
    // The avatar picked, as its index in the characters before the pick; -1: none.
    static inline engine::PerGame<int> avataid{-1};
    // Closes the app; the program that owns the window installs it.
    static inline engine::PerGame<std::function<void()>> quitApp;

    std::vector<Challange> listChallange;
    // Authored: the characters; the player's own entry is named "user".
    std::vector<BotPlayer> listBot;

    // Stars of the story levels up to the current one, less the price of every
    // challenge already unlocked.
    void getTotalStar();
    // The story: the avatar picker the first time, then the map.
    void onStoryClick();
    void onDialogPickPlayerYes();
    // The endless level, at once.
    void onEndlessClick();
    void onChallengeClick() {}
    void showLeaderBoard();
    void onQuit();
    void BannerShow();
    void BannerHide();

    // Bursts at a point of the screen (pixels from the bottom-left): "TouchMagic" when
    // a gift is collected, "Touch1" and "Touch2" for lesser taps.
    static void TouchMagic(engine::Vec3 position);
    static void Touch(engine::Vec3 position);
    static void Touch2(engine::Vec3 position);
    static void Spawn(const std::string& effect, engine::Vec3 position);

    // Whether the endless level exists to be played.
    static bool HasEndlessLevel();

    // The story level the player has reached (1 before the record is loaded).
    static int CurrentLevel();
    // The level Play opens: the one reached, or the last story level when the record
    // reaches past it (all levels unlocked, a save from a longer game).
    static int PlayLevel();
    // The end of the unbroken run of story levels from 1: the levels the map shows (a
    // far level such as the endless one stands apart, beyond a gap); 0 for none.
    static int LastStoryLevel();
    // A challenge level of the list (false without a menu).
    static bool isLevelChallange(int id);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    // Moves the character the save names as picked to the player's own "user" entry,
    // once.
    void TakeSavedAvatar();
};
