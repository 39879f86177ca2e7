#pragma once
// The game's content as one registration step: scenes, templates, sprites and the
// command-line options content code understands. Both programs call
// RegisterContent() once, before they parse their command line. A room adds its own
// registration call in Content.cpp (static initialisers in a library are not linked).

namespace content {

void RegisterContent();

}  // namespace content
