#pragma once
// The game's name as the menus show it: "Match 3", each letter a candy colour,
// bobbing one after another in real time.
#include "engine/Math.h"

namespace engine {
class GameObject;
}

// A box of 640 x 220 canvas units at `position` (centre anchored) of `parent`.
engine::GameObject* CandyTitle(engine::GameObject* parent, engine::Vec2 position);
