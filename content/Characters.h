#pragma once
// The game's characters: the rivals on a level's ranking (and, later, the duel
// opponents and the avatars to pick from). Until the avatars are drawn each has a
// simple round face of its own colour; the last entry, "user", is the player.
#include <vector>

#include "screens/MainMenuManager.h"

namespace content {

const std::vector<BotPlayer>& Characters();
// Paints the faces (safe to call more than once).
void RegisterCharacterArt();

}  // namespace content
