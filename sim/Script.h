#pragma once
// A script for the real game (`match3 --script FILE`): one step per line, played
// through the game's own input as a player would. Steps:
//   tap NAME | tap A/B | tap X,Y     press and release on an element or at a point
//   drag X1,Y1:X2,Y2                 a swap of two board cells by mouse drag
//   key NAME                         Escape, F11, Return, Space, Up, Down, Left, Right ...
//   wait S                           S seconds at the fixed step
//   until-page NAME [S]              until that page is shown (at most S s, default 30)
//   dump FILE                        the game's state as one JSON object
//   shot FILE.png                    a screenshot (window only)
//   # ...                            a comment (so is an empty line)
// Parsing checks only the form of each line; whether a step can act is found when it
// runs (ScriptDriver.h).
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"
#include "sim/SimTypes.h"

namespace sim {

struct ScriptStep {
    enum class Kind { Tap, Drag, Key, Wheel, Wait, UntilPage, UntilShown, UntilCalm, Dump, Shot };
    Kind kind = Kind::Wait;
    int line = 0;      // 1-based line of the file
    std::string text;  // the line as written, trimmed (for messages)
    // Tap, until-shown: the names from the outermost element in; one name for a plain
    // "tap NAME".
    std::vector<std::string> path;
    std::optional<engine::Vec2> point;  // tap X,Y: canvas units from the bottom-left
    CellSwap cells;                     // drag
    engine::Key key = engine::Key::Escape;
    float wheel = 0;     // notches of the vertical wheel, + away from the player
    std::string name;    // until-page: the page; dump, shot: the file
    double seconds = 0;  // wait; until-page and until-calm: at most
};

struct Script {
    std::string name;  // the file, for messages ("" when parsed from text)
    std::vector<ScriptStep> steps;
};

// A file larger than this is refused before it is read.
constexpr size_t kMaxScriptBytes = 1 << 20;
// The longest a wait or until-page may ask for, in seconds.
constexpr double kMaxScriptWait = 3600;
constexpr double kDefaultPageWait = 30;
// The most wheel notches one step turns, either way.
constexpr double kMaxWheelNotches = 20;

// nullopt and `error` ("line 3: ...") when a line is not a step.
std::optional<Script> ParseScript(const std::string& text, std::string* error);
// Reads and parses a script file; nullopt and `error` (naming the file and the line)
// when it cannot be read, is too large or has a line that is not a step.
std::optional<Script> ReadScriptFile(const std::string& path, std::string& error);
// The key of a key step's name ("Return" and "Enter" are the same key).
std::optional<engine::Key> ParseKeyName(const std::string& name);

}  // namespace sim
