#pragma once
// Jelly under a cell's chip: destroying chips on it peels one layer at a time.
#include "engine/Component.h"

class Jelly : public engine::Component {
  public:
    int level = 1;  // layers left
    bool removing = false;

    void JellyCrush();

  private:
    engine::Routine RemoveRoutine();
};
