#pragma once
// Menus and dialogs without a pointer: the first Tab or arrow puts a visible focus on
// the button nearest the middle of the screen (a dialog's own), then Tab moves it to
// the next button a press could reach (in reading order), the arrows to the nearest
// one that way, and Return or Space presses it. Escape stays the back key. The focus
// hides as soon as the pointer moves, and pages that use the keys themselves (the
// board is played with them, the map scrolls with them) keep them until Tab has put
// the focus on one of their buttons.
#include <set>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/PerGame.h"

namespace engine {
class GameObject;
class Input;
class UIButton;
}  // namespace engine

class KeyboardFocus : public engine::Component {
  public:
    static engine::PerGamePtr<engine::Handle<KeyboardFocus>> main;
    static constexpr const char* kInputHandler = "UiKeys";

    std::set<std::string> pagesWithOwnKeys;  // e.g. "Field", "LevelList"
    engine::Handle<engine::UIButton> focused;

    // The buttons a press could reach now, in reading order (top row first, left to
    // right): active, interactable, on the screen and not covered by another element.
    static std::vector<engine::UIButton*> ReachableButtons();
    // The nearest of `buttons` from `from` towards `direction`, nullptr when none.
    static engine::UIButton* Nearest(const std::vector<engine::UIButton*>& buttons,
                                     const engine::UIButton& from, engine::Vec2 direction);
    void HandleKeys(engine::Input& input);

  protected:
    void Awake() override;
    void LateUpdate() override;
    bool IsIdle() const override;
    void OnDestroy() override;

  private:
    void BuildRing();
    engine::Handle<engine::GameObject> ring_;
    engine::Vec2 lastPointer_;
    int pageSubscription_ = 0;
};
