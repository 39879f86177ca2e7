#pragma once
// Pieces the hub pages share: the dark counter pods at the top (stars, coins) and the
// round avatar of the player.
#include "content/UiStyle.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
class UIImage;
class UILabel;
}  // namespace engine

// A dark pill with an icon and a number; returns the number's label.
engine::UILabel* CounterPod(engine::GameObject* parent, const char* name, Icon icon,
                            engine::Vec2 anchor, engine::Vec2 at);
// The player's avatar (AvataField), a question mark until one is picked.
engine::UIImage* AvatarBadge(engine::GameObject* parent, const char* name, float size);
