#pragma once
// A settings slider that shows what is stored: each time its page opens, the slider
// takes the float under `key` in the settings store (0 when missing), without raising
// its change event, so opening the page never writes the value back.
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class UISlider;
}

class SliderValueFromMemory : public engine::Component {
  public:
    std::string key;
    engine::Handle<engine::UISlider> slider;  // found on waking

  protected:
    void Awake() override;
    void OnEnable() override;
};
