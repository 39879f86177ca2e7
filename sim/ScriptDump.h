#pragma once
// A script's dump: what the game shows and holds right now, as one JSON object with
// the keys page, history, dialogs, buttons, texts, session, board, map, sounds,
// profile and inventory, in that order. `board` is what `match3-sim dump --json` writes
// (null before a level is chosen), `session` what the level's pages show (null
// likewise), `map` the story map while it is shown (its loaded locations, camera and
// the level buttons on the screen), `profile` every key of the settings store with its
// stored value.
#include <string>
#include <vector>

namespace sim {

// `sounds`: the names of the sounds played since the last dump.
std::string FormatScriptDump(const std::vector<std::string>& sounds);

}  // namespace sim
