#pragma once
// Jelly under a cell's chip: destroying chips on it peels one layer at a time.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class Animation;
class SpriteRenderer;
}  // namespace engine

class Jelly : public engine::Component {
  public:
    int level = 1;                     // layers left
    std::vector<std::string> sprites;  // picture by layer (index = level - 1)
    engine::Handle<engine::SpriteRenderer> sr;
    engine::Handle<engine::Animation> anim;
    std::string crush_effect = "JellyCrush";
    // The last layer is going: later hits change nothing.
    bool removing = false;

    void JellyCrush();

  protected:
    void Start() override;

  private:
    void ShowLevel();
    engine::Routine RemoveRoutine();
};
