#pragma once
// Constants and switches shared by the menus, the session and the economy: the game
// modes, the coin rewards, the score number format and the life spending switch.
#include "engine/PerGame.h"

struct Common {
    static constexpr int MODE_MAINMENU = 0;
    static constexpr int MODE_STORY = 1;
    static constexpr int MODE_CHALLENGE = 2;
    static constexpr int MODE_ENDLESS = 3;
    static constexpr const char* KEYMODEGAME = "MODEGAME";
    static constexpr const char* FORMATNUMBER = "#,#";
    static constexpr int BONUS_WIN_FRIST = 20;
    static constexpr int BONUS_WIN_SECOND = 10;
    static constexpr int COINS_REWARD = 40;

    // A confirmation dialog is open: the back key does nothing meanwhile.
    static inline engine::PerGame<bool> isShowingDialogConfirm{false};
    // Lives are spent on level start and given back on a win. Off in this game: the
    // refill still runs, so the count sits at the limit.
    static inline engine::PerGame<bool> isUseHeart{false};
    // Wall pieces along the whole outer border of the board; off, the border gets them
    // only around cells that carry a wall.
    static inline bool isWallBorder = false;
};
