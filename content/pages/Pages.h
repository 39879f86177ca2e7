#pragma once
// The page files: each builds its panel(s) and page(s) with the kit. The order of the
// calls in LevelPages.cpp is the drawing order (later panels lie on top).
class PageKit;
namespace engine {
class GameObject;
}

// The in-game booster shelf on the level's bottom bar.
void BuildBoosterShelf(engine::GameObject* bar);
// The start-up booster buttons of a level's start card, in a row at height `y` from
// the top of `body`.
void BuildStartBoosters(engine::GameObject* body, float y);

void BuildLoadingPage(PageKit& kit);          // "Loading" (the default page)
void BuildFieldPage(PageKit& kit);            // "Field": the level's bar, pause button, board area
void BuildPausePage(PageKit& kit);            // "Pause"
void BuildHelpCardPage(PageKit& kit);         // "HelpCard": first-time help over the board
void BuildTargetIsReachedPage(PageKit& kit);  // "TargetIsReached"
void BuildNoMoreMovesPage(PageKit& kit);      // "NoMoreMoves"
void BuildResultBackdrop(PageKit& kit);       // the sky behind the result pages
void BuildYouWinPage(PageKit& kit);           // "YouWin"
void BuildYouWinBestScorePage(PageKit& kit);  // "YouWinBestScore"
void BuildYouLosePage(PageKit& kit);          // "YouLose"
void BuildMainMenuPage(PageKit& kit);         // "MainMenu": the hub, and "Exit" over it
void BuildLevelSelectedPopupPage(PageKit& kit);     // "LevelSelectedPopup": a level's start card
void BuildSettingsPage(PageKit& kit);               // "Settings": the language and other choices
void BuildBoosterPage(PageKit& kit);                // "Booster": a booster waits for its target
void BuildAdsDialogPage(PageKit& kit);              // "AdsDialog": the promoted apps, over the hub
void BuildStorePage(PageKit& kit);                  // "Store": items for coins
void BuildNotEnoughCoinPage(PageKit& kit);          // "NotEnoughCoin": over the page that asked
void BuildLevelListPage(PageKit& kit);              // "LevelList": the story map
void BuildChallengePanelPage(PageKit& kit);         // "ChallengePanel": the challenge list
void BuildLevelSelectedChallagePage(PageKit& kit);  // "LevelSelectedChallage": its card
void BuildNotEnoughLifesPage(PageKit& kit);         // "NotEnoughLifes": over the page below
void BuildRateItPage(PageKit& kit);                 // "RateIt": the request to rate, over the map
void BuildNewVersionPage(PageKit& kit);             // "NewVersion": an update to download
void BuildRankPage(PageKit& kit);                   // "Rank": the player among the characters
void BuildQuestionPanel(PageKit& kit);              // "Question": a question and its answers
void BuildSpinWheelPage(PageKit& kit);  // "SpinWheel" and "SpinWheelReward": the reward wheel

// Resources made on demand under "UI".
void RegisterTouchEffects();  // "TouchMagic", "Touch1", "Touch2" and the flying "Star"
