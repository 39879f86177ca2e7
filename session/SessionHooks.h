#pragma once
// The session's calls into parts of the game that are built in other rooms: the
// challenge list, level gifts, the level map, the leaderboard, the menu's
// star count and the duel panel. Each starts as what that part does when it has
// nothing to do (not a challenge, no gift, no location, no leaderboard); the game
// scene installs the parts it has, and Missing() names the rest.
#include <functional>
#include <string>
#include <vector>

#include "engine/PerGame.h"

struct SessionHooks {
    // The number of cells of the board that hold jam of `type`.
    static int CountJam(const std::string& type);

    // What each hook does before its part installs its own.
    static bool NoChallenge(int) { return false; }
    static bool NoBonus(int) { return false; }
    static void AcceptAtOnce(const std::function<void()>& onYes) {
        if (onYes) onYes();
    }
    static void Nothing() {}
    static void NoLocation(int) {}
    static void NoLeaderboard(int) {}
    static int PlayerJamOnBoard() { return CountJam("Jam A"); }
    static int RivalJamOnBoard() { return CountJam("Jam B"); }

    // ChallengeManager.isLevelChallange
    static inline engine::PerGame<std::function<bool(int level)>> isLevelChallange{NoChallenge};
    // LevelBonus: whether the level has a gift, and the gift dialog with its yes action.
    static inline engine::PerGame<std::function<bool(int level)>> hasLevelBonus{NoBonus};
    static inline engine::PerGame<std::function<void(std::function<void()> onYes)>> showDialogBonus{
        AcceptAtOnce};
    // The level map's location for `level` applies its background.
    static inline engine::PerGame<std::function<void(int level)>> applyMapLocation{NoLocation};
    // The leaderboard report of a story win.
    static inline engine::PerGame<std::function<void(int score)>> reportScore{NoLeaderboard};
    // MainMenuManager.getTotalStar: the menu recounts its stars.
    static inline engine::PerGame<std::function<void()>> getTotalStar{Nothing};

    // DuelTargetPanel statics: whose turn it is and how many cells each jam covers.
    // Without the panel the counts are read from the board.
    static inline engine::PerGame<bool> duelPlayerTurn{true};
    static inline engine::PerGame<std::function<int()>> duelJamAcount{PlayerJamOnBoard};
    static inline engine::PerGame<std::function<int()>> duelJamBcount{RivalJamOnBoard};

    // The names of the hooks still doing what they do before their part is built (or
    // emptied), in the order above.
    static std::vector<std::string> Missing();
};
