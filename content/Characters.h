#pragma once
// The game's characters: the avatars to pick from, the duel opponents and the rivals
// on a level's ranking. Each has a name and a face of its own, painted by code; the
// player's pick becomes the entry "user" at the end of the menu's list.
#include <vector>

#include "screens/MainMenuManager.h"

namespace content {

const std::vector<BotPlayer>& Characters();
// The picture of a player who has not picked a face yet.
constexpr const char* kUnknownAvatar = "avatar/unknown";
// Paints the faces (safe to call more than once).
void RegisterCharacterArt();

}  // namespace content
