#pragma once
// An on/off switch (music, sound, notifications). A click flips it; its look is a
// graphic shown while on, an optional graphic shown while off, and an optional knob
// that slides between two spots of the track. Toggles sharing a UIToggleGroup act as
// radio buttons: turning one on turns the others off.
//
//   auto* music = obj->AddComponent<UIToggle>();
//   music->onGraphic = onFill->handle();
//   music->knob = knobObject->GetComponent<RectTransform>();
//   music->SetIsOn(true);
//   music->onValueChanged.Add([](bool on) { SetMusic(on); });
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/ui/UIButton.h"

namespace engine {

class GameObject;
class UIToggle;

class UIToggleGroup : public Component {
  public:
    // False: the toggle that is on cannot be switched off by clicking it again.
    bool allowSwitchOff = false;
    // The first toggle of the group that is on, or nullptr.
    UIToggle* ActiveToggle() const;

  private:
    friend class UIToggle;
    void NotifyOn(UIToggle* toggle);
    std::vector<Handle<UIToggle>> members_;
};

class UIToggle : public UIButton {
  public:
    Handle<GameObject> onGraphic;   // active while on
    Handle<GameObject> offGraphic;  // active while off
    Handle<RectTransform> knob;     // slides from knobOffX to knobOnX (anchor fractions)
    float knobOffX = 0.25f, knobOnX = 0.75f;
    float knobSeconds = 0.12f;  // real time, so switches move on a paused game too

    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void Toggle() { SetIsOn(!isOn_); }

    Handle<UIToggleGroup> group() const { return group_; }
    void SetGroup(UIToggleGroup* group);

  protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void Set(bool on, bool notify);
    void UpdateGraphics();
    bool isOn_ = false;
    float knobT_ = 0;  // 0 off .. 1 on, eased towards the state
    bool placed_ = false;
    Handle<UIToggleGroup> group_;
};

}  // namespace engine
