#pragma once
// The heart on the level popup: the popup's own clip calls ShowLiveIcon (a clip event)
// and the heart appears with its clip only while lives are spent on level start.
#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class GameObject;
}

class LiveIconLevelPopup : public engine::Component {
  public:
    // An object with a clip player; its default clip is played.
    engine::Handle<engine::GameObject> liveIcon;

    void ShowLiveIcon();

  protected:
    void Awake() override;
};
