#pragma once
// The picture of the booster the player reached for last, on the booster page: the
// live word "BoosterSelectedName" names it, and the picture of that name is shown.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class UIImage;
}

class SelectedBoosterIcon : public engine::Component {
  public:
    engine::Handle<engine::UIImage> image;  // found on the same object when it wakes
    std::vector<std::string> icons;         // sprites, one per name
    std::vector<std::string> names;

  protected:
    void Awake() override;
    void OnEnable() override;
};
