#pragma once
// Points every item counter and item mask under an object at one item and shows them
// at once: a button that stands for an item (a booster on the shelf or the start card)
// is built once and told its item afterwards.
#include <string>

namespace engine {
class GameObject;
}

void ShowItemViews(engine::GameObject& object, const std::string& itemId);
