#pragma once
// What the pages around a level show and what their buttons do. The session and
// the profile fill the hooks when they exist; until then the pages show the level
// description's numbers (or a sample level) and their buttons only change pages.
#include <array>
#include <functional>
#include <string>

#include "engine/PerGame.h"

class LevelProfile;

// One look at the running level, taken by the pages every frame.
struct LevelPageState {
    int level = 1;
    int score = 0;
    int bestScore = 0;  // stored best score of this level before this play
    int firstStarScore = 1000;
    int secondStarScore = 2000;
    int thirdStarScore = 3000;
    int stars = 0;
    bool timed = false;  // the limit is seconds, not moves
    int limit = 20;      // moves or seconds at the start
    int movesLeft = 20;
    float timeLeft = 0;
    // The goal kind by name ("None", "Jelly", "Block", "Color", "SugarDrop",
    // "HoneyDrop", "LuckyDrop", "Jam", "Duel") and how much of it is left; for "None"
    // goalLeft is the score still missing to the first star.
    std::string goal = "None";
    int goalLeft = 1000;
    int goalTotal = 1000;
    // A colour goal: the chips still wanted of each colour, by colour id ("Red" = 0):
    // the play's colours once it runs, the description's before.
    std::array<int, 6> colorLeft{};
    // A duel: the cells each side's jam covers (the player's "Jam A", the rival's
    // "Jam B").
    int duelMine = 0;
    int duelRival = 0;
    // Inventory items that buy more of the limit on the offer page.
    int moveItems = 0;
    int timeItems = 0;
    bool operator==(const LevelPageState&) const = default;
};

class LevelPageLink {
  public:
    // The running level; unset: the level description or a sample level.
    static engine::PerGame<std::function<LevelPageState()>> state;

    // The offer of more moves or seconds (the session's AddExtraMoves, AddExtraTime
    // and Continue). Declining must reach `continueLevel`, or the level waits forever.
    static engine::PerGame<std::function<void()>> addExtraMoves;
    static engine::PerGame<std::function<void()>> addExtraTime;
    static engine::PerGame<std::function<void()>> continueLevel;

    // Page buttons: the session's RestartLevel, PlayNextLevel and Quit. Unset `quitLevel`
    // and `backToList` show "LevelList".
    static engine::PerGame<std::function<void()>> restartLevel;
    static engine::PerGame<std::function<void()>> playNextLevel;
    static engine::PerGame<std::function<void()>> quitLevel;
    static engine::PerGame<std::function<void()>> backToList;

    // Sound switches of the pause page; unset: the audio service's volumes.
    static engine::PerGame<std::function<bool()>> musicOn;
    static engine::PerGame<std::function<void(bool)>> setMusicOn;
    static engine::PerGame<std::function<bool()>> soundOn;
    static engine::PerGame<std::function<void(bool)>> setSoundOn;

    // `state()` when set; otherwise the current level description at its start.
    static LevelPageState Current();
    static LevelPageState FromDescription(const LevelProfile& level);

    // Calls `hook` when set, otherwise shows `fallbackPage`.
    static void Run(const std::function<void()>& hook, const std::string& fallbackPage);
};
