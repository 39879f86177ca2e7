#pragma once
// The duel's panel over the board: the player's and the opponent's faces on either side
// of a bar that shows how much of the jammed board is the player's. It counts the jam
// every 0.3 s, and those counts are what the duel's win and loss are decided on.
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PerGame.h"
#include "engine/Routine.h"

namespace engine {
class GameObject;
class UIImage;
}  // namespace engine

class DuelTargetPanel : public engine::Component {
  public:
    // Faces of the two sides, and the bar filled with the player's share.
    engine::Handle<engine::UIImage> playerHead;
    engine::Handle<engine::UIImage> aiHead;
    engine::Handle<engine::UIImage> progressBar;
    std::string playerAngry, playerNeutral, playerHappy;
    std::string aiAngry, aiNeutral, aiHappy, aiSad;
    // The player's picture before an avatar is picked.
    std::string noAvatar;

    // Cells under the player's and under the opponent's jam, as last counted. Whose turn
    // it is lives with the session (SessionHooks::duelPlayerTurn).
    static inline engine::PerGame<int> jamAcount{0};
    static inline engine::PerGame<int> jamBcount{0};

    // The counts the duel is decided on: the panel's while it counts for this play,
    // the board's before it has.
    static int JamAcount();
    static int JamBcount();

    // The player's share of the jammed cells; half while there is none.
    static float Fill(int a, int b);

    // The characters of a play: the player's avatar (the list's "user" entry) and an
    // opponent drawn from the other characters. Their pictures plus FaceSuffix name the
    // faces.
    static std::string FaceOf(const std::string& image, const char* mood) {
        return image + "/" + mood;
    }
    // The opponent's name and picture for this play ("" when the list is empty).
    const std::string& opponentName() const { return opponentName_; }
    const std::string& opponentImage() const { return opponentImage_; }

    engine::Routine Refresh();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    // Picks the faces when a new board stands (a new play), not on each return from
    // the pause page.
    void ChooseFaces();
    void Show(const std::string& player, const std::string& ai);

    engine::Handle<engine::GameObject> board_;
    std::string opponentName_, opponentImage_;
    // Plays counted so far in this game: each draws its opponent anew.
    static inline engine::PerGame<int> plays_{0};
    static inline engine::PerGame<bool> counting_{false};
};
