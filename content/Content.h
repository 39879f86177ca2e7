#pragma once
// The game's content as one registration step: scenes, templates, sprites and the
// command-line options content code understands. Both programs call
// RegisterContent() once, before they parse their command line. A room adds its own
// registration call in Content.cpp (static initialisers in a library are not linked).
#include <string>

namespace content {

void RegisterContent();

// Why the game cannot go on as the command line asks: the faults of the data folder or
// a refused option, as a message for the player; "" while nothing is wrong. The
// programs end with status 2 when it is not empty.
std::string StartupRefusal();

}  // namespace content
