#pragma once
// Base of everything that draws: a colour (tint and alpha) and a place in the
// drawing order. World drawables sort by sorting layer, then order; UI drawables
// draw in tree order on their canvas, after the world.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Graphic : public Component {
  public:
    Color color = Color::White();
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
};

}  // namespace engine
