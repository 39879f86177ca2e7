#pragma once
// A pressable element: tints its target graphic for hover, press and disabled
// states, shrinks a little while pressed, and raises onClick when a press ends on
// it. Put it on an object with a UIImage (the default target graphic) and a
// RectTransform; the hit area is the rectangle.
//
//   auto* button = obj->AddComponent<UIButton>();
//   button->onClick.Add([] { UIAssistant::main->ShowPage("Store"); });
//   button->interactable = false;   // greyed, ignores the pointer
//
// UIButton::clickSound is called on every click (the audio layer sets it).
#include <functional>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/PerGame.h"
#include "engine/ui/UIElement.h"

namespace engine {

class UIButton : public UIElement {
  public:
    UIButton() { color = Color::Clear(); }  // draws nothing itself

    Event<> onClick;
    bool interactable = true;
    Color normalColor = Color::White();
    Color highlightedColor{0.92f, 0.92f, 0.92f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.6f};
    float pressScale = 0.94f;
    Handle<UIElement> targetGraphic;  // empty: the UIImage of the same object

    static PerGame<std::function<void()>> clickSound;

    bool isPressed() const { return pressed_; }
    bool isHovered() const { return hovered_; }
    bool IsInteractable() const { return interactable && GroupsInteractable(); }
    // Raises onClick (and the click sound) as if the player had clicked.
    void Click();

    bool HandlesPointer() const override { return IsInteractable(); }
    void OnPointerEnter(const PointerEvent&) override;
    void OnPointerExit(const PointerEvent&) override;
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerClick(const PointerEvent&) override;

  protected:
    void Start() override;
    void LateUpdate() override;
    bool IsIdle() const override;
    void OnDisable() override;

  private:
    void ApplyState();
    bool pressed_ = false;
    bool hovered_ = false;
};

}  // namespace engine
