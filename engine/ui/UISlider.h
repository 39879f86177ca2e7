#pragma once
// A value picked along a track: volume, a progress bar the player can drag. The
// slider takes the pointer on its whole rectangle; pressing or dragging puts the
// value under the pointer. Its look is two children it moves: a fill stretched from
// the start of the track to the value, and a handle placed at the value.
//
//   auto* slider = obj->AddComponent<UISlider>();
//   slider->minValue = 0; slider->maxValue = 10; slider->wholeNumbers = true;
//   slider->fillRect = fill->GetComponent<RectTransform>();
//   slider->handleRect = knob->GetComponent<RectTransform>();
//   slider->onValueChanged.Add([](float v) { SetVolume(v); });
//   slider->SetValue(7);
//
// The value always lies in [minValue, maxValue]; with `step` > 0 it is minValue plus
// a whole number of steps (the top of the range is always reachable).
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/ui/UIElement.h"

namespace engine {

class UISlider : public UIElement {
  public:
    enum class Direction { LeftToRight, BottomToTop };

    UISlider() { color = Color::Clear(); }  // draws nothing itself

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;  // the same as step 1
    float step = 0;             // 0: any value
    bool interactable = true;
    Direction direction = Direction::LeftToRight;
    Handle<RectTransform> fillRect;    // stretched from the track start to the value
    Handle<RectTransform> handleRect;  // centred on the value

    // Raised with the new value whenever it changes, by the player or by SetValue.
    Event<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    // The value `v` would become: clamped to the range and snapped to the steps.
    float Constrain(float v) const;

    bool IsInteractable() const { return interactable && GroupsInteractable(); }
    bool HandlesPointer() const override { return IsInteractable(); }
    bool HandlesDrag() const override { return IsInteractable(); }
    void OnPointerDown(const PointerEvent& e) override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

  protected:
    void Start() override;

  private:
    void Set(float v, bool notify);
    void SetFromScreen(Vec2 screen);
    void UpdateVisuals();
    float value_ = 0;
};

}  // namespace engine
