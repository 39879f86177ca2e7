#pragma once
// The page manager of the game scene and every page a level needs.
//
//   engine::GameObject* ui = content::CreatePages(runtime);   // in the Game scene
//
// `match3 --page NAME` shows page NAME at once instead of the default page; with
// `--level N` the page shows level N.
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace content {

// The names of the pages CreatePages builds, in building order.
const std::vector<std::string>& LevelPageNames();

// Creates "UI": the canvas, the page manager with its pages and the back keys.
engine::GameObject* CreatePages(engine::Runtime& runtime);

// Registers --page (call before the command line is parsed).
void RegisterPageOptions();
// The pages that show the board under them ("Field", "Pause", "TargetIsReached",
// "NoMoreMoves"): opened from the command line they play a level behind.
bool PageShowsTheBoard(const std::string& page);
// Whether the command line opens a level: --level without --page, or a page that
// shows the board (with --level's level or the first one).
bool CommandLineOpensALevel();
// The page the game opens on: --page's, "Field" for --level, else "MainMenu".
std::string CommandLinePage();
// `page` is the current page and no page is moving; under a page that shows the
// board, the board is calm.
bool PageIsShown(const std::string& page);

}  // namespace content
