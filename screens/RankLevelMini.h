#pragma once
// A small ranking on a level's start card: the player among the game's characters,
// whose scores are made up from the level's star scores so the order differs from
// level to level. The player's row (green) shows their best score, once they have one.
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "screens/MainMenuManager.h"
#include "services/LocalizationAssistant.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

class RankLevelMini : public engine::Component, public INeedLocalization {
  public:
    static constexpr int kBots = 18;

    std::vector<BotPlayer> listBot;
    BotPlayer bot1, bot2, bot3, bot4;
    engine::Handle<engine::RectTransform> grid;  // the rows' container
    // Makes one row under the grid, with the children "Score", "Rank", "Name" (texts)
    // and "FBAvata" (a picture).
    std::function<engine::GameObject*(engine::GameObject& grid)> item;

    // 1 for an even level; otherwise 2 when divisible by 3, 3 when divisible by 5, else 4.
    int getTypeLevel() const;
    static int TypeOfLevel(int level);
    // The entries with their made-up scores for `level`, the player's best score on
    // the "user" entry, highest first; the player is left out without a best score.
    static std::vector<BotPlayer> Rank(std::vector<BotPlayer> bots, int level, int first, int third,
                                       int playerBest);
    void Refresh();
    // One row per entry under `container`, made by `item`; the player's row in green.
    static void Fill(engine::GameObject& container,
                     const std::function<engine::GameObject*(engine::GameObject& grid)>& item,
                     const std::vector<BotPlayer>& ranked);
    std::vector<std::string> RequriedLocalizationKeys() const override { return {"rank_me"}; }

  protected:
    void OnEnable() override;
};
