#pragma once
// The avatar picker: the characters in rows of three; the one tapped becomes the
// player's own picture (the last entry of the menu's characters, named "user") and
// leaves the opponents. Made from the resource "DialogPickPlayer" under "UI".
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {
class GameObject;
class UIImage;
class UILabel;
}  // namespace engine

class DialogPickPlayer : public engine::Component {
  public:
    static constexpr int kPerRow = 3;
    static constexpr float kCloseDelay = 1;
    static constexpr float kDestroyDelay = 0.5f;

    std::function<void()> callbackYes;
    // Builds one character tile in a row; it needs a button and a child "Icon".
    std::function<engine::GameObject*(engine::GameObject& row)> ItemPrelad;
    engine::Handle<engine::GameObject> grid;
    // Builds one row under the grid.
    std::function<engine::GameObject*(engine::GameObject& grid)> rowPrelab;

    void setAction(std::function<void()> yes) { callbackYes = std::move(yes); }
    // A tile was tapped: `position` is its icon's centre on the screen.
    void onItemClick(const std::string& name, const std::string& image, int score,
                     engine::Vec3 position);
    void onConfirmPostYes();
    bool picked() const { return picked_; }

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine CloseRoutine();
    bool picked_ = false;
};

// The player's avatar on a picture of the interface.
class AvataField : public engine::Component {
  public:
    engine::Handle<engine::GameObject> nameUser;

    // Shows the player's picture as the list holds it now.
    void Refresh();

  protected:
    void OnEnable() override { Refresh(); }
};
