#pragma once
// Plays a script (Script.h) in the running game: the driver steps the frames at the
// fixed 1/60 s and feeds the game's input the way a player's hand would, through the
// backend, so the page manager's buttons and the board's ControlAssistant see
// ordinary presses, drags and keys. Same script, seed and data: the same game. While
// a web download is on its way, the frames keep to real time (no faster than 1/60 s).
//
// Like a player, a step waits for the screen to be still first: a tap or key until no
// page transition plays (at most 10 s), a drag until the board is calm and the level
// is being played (at most 30 s). A step that cannot act (nothing by that name, a
// hidden element, a page that never comes, a drag the board does not take) ends the
// run with kExitStepFailed and a message naming its line.
//
//   ScriptHooks hooks;
//   hooks.quitRequested = [&] { return quit || runtime.backend().QuitRequested(); };
//   const ScriptResult r = RunScript(runtime, *script, hooks);
//   if (r.status != 0) std::cerr << r.message << "\n";
#include <functional>
#include <string>

#include "engine/Input.h"
#include "sim/Script.h"

namespace engine {
class Runtime;
}

namespace sim {

constexpr int kExitStepFailed = 4;

// What only the program around the game can do.
struct ScriptHooks {
    // True once the game or the window asked to quit: the run ends there (status 0).
    std::function<bool()> quitRequested;
    // Asks the window for a PNG of the next drawn frame, and tells whether it was
    // written. Unset without a window (a shot step then fails).
    std::function<void(const std::string& path)> requestShot;
    std::function<bool()> shotWritten;
    // The window's own answer to a key (F11 toggles full screen), on its press.
    std::function<void(engine::Key)> keyPressed;
    // Steps one frame of the game in place of the runtime's own step (a recording asks
    // for the player's swap between frames, where the simulator asks). Unset: the step.
    std::function<void()> stepFrame;
    // Why the game cannot go on (its data is missing, the level asked for does not
    // exist); asked after every frame, and anything but "" ends the run with status 2.
    std::function<std::string()> refusal;
};

struct ScriptResult {
    int status = 0;       // 0, kExitStepFailed, or 2 when the game refused to go on
    std::string message;  // "play.txt line 4 (tap Play): ..." when a step failed
    bool quit = false;    // the game quit before the last line
};

ScriptResult RunScript(engine::Runtime& runtime, const Script& script, const ScriptHooks& hooks);

}  // namespace sim
