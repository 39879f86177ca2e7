#pragma once
// Lets animation clips fade a whole subtree. A clip's Alpha (or Color) track writes
// the colour of the Graphics on its target object; this Graphic draws nothing and
// hands its alpha to the UICanvasGroup beside it, which fades everything below.
//
//   card->AddComponent<UIFader>();                  // adds the UICanvasGroup
//   clip.Alpha("Card", {{0, 0}, {0.2f, 1}});        // the card and all it holds
//
// Keep other Graphics off the fader's object, or they fade twice.
#include "engine/Graphic.h"

namespace engine {

class UICanvasGroup;

class UIFader : public Graphic {
  public:
    // Copies the alpha to the group now (clips call nothing; LateUpdate does it too).
    void Apply();

  protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

  private:
    UICanvasGroup* group_ = nullptr;
};

}  // namespace engine
