#pragma once
// The session's calls into parts of the game that are built in other rooms: the
// challenge list, level gifts, the level map, the banner, the leaderboard, the menu's
// star count and the duel panel. Each starts as what that part does when it has
// nothing to do (not a challenge, no gift, no location, no banner, no leaderboard);
// the part installs its own when it is built.
#include <functional>
#include <string>

struct SessionHooks {
    // The number of cells of the board that hold jam of `type`.
    static int CountJam(const std::string& type);

    // The number of cells of the board that hold jam of `type`.

    // ChallengeManager.isLevelChallange
    static inline std::function<bool(int level)> isLevelChallange = [](int) { return false; };
    // LevelBonus: whether the level has a gift, and the gift dialog with its yes action.
    static inline std::function<bool(int level)> hasLevelBonus = [](int) { return false; };
    static inline std::function<void(std::function<void()> onYes)> showDialogBonus =
        [](std::function<void()> onYes) {
            if (onYes) onYes();
        };
    // MainMenuManager.BannerShow
    static inline std::function<void()> bannerShow = [] {};
    // The level map's location for `level` applies its background.
    static inline std::function<void(int level)> applyMapLocation = [](int) {};
    // The leaderboard report of a story win.
    static inline std::function<void(int score)> reportScore = [](int) {};
    // MainMenuManager.getTotalStar: the menu recounts its stars.
    static inline std::function<void()> getTotalStar = [] {};

    // DuelTargetPanel statics: whose turn it is and how many cells each jam covers.
    // Without the panel the counts are read from the board.
    static inline bool duelPlayerTurn = true;
    static inline std::function<int()> duelJamAcount = [] { return CountJam("Jam A"); };
    static inline std::function<int()> duelJamBcount = [] { return CountJam("Jam B"); };
};
